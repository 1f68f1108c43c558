// Two line segments in space: a crossing, a touching, or a shared stretch.
#include "intersect.h"

namespace arxdb {

namespace {

// Distance from p to the line piece (or its infinite line).
double distanceToLine(const AcGePoint3d& p, const Piece& line, bool extend) {
  return p.distanceTo(line.pointAt(line.closestFraction(p, extend)));
}

// A piece that is shorter than the tolerance meets the other where its start lies on it.
Meet pointOnLine(const AcGePoint3d& p, const Piece& line, bool extend, double tol) {
  Meet m;
  if (distanceToLine(p, line, extend) <= tol) m.add(p, tol);
  m.classify();
  return m;
}

Meet collinear(const Piece& a, bool extendA, const Piece& b, bool extendB, double tol) {
  const double kFar = 1e300;
  AcGeVector3d u = (a.end - a.start).normal();
  // Both pieces in a's coordinate along u.
  double aLo = extendA ? -kFar : 0.0, aHi = extendA ? kFar : a.length();
  double b0 = (b.start - a.start).dotProduct(u), b1 = (b.end - a.start).dotProduct(u);
  double bLo = extendB ? -kFar : std::min(b0, b1), bHi = extendB ? kFar : std::max(b0, b1);
  Meet m;
  double lo = std::max(aLo, bLo), hi = std::min(aHi, bHi);
  if (hi < lo - tol) return m;  // on one line, apart
  auto within = [&](double t, double from, double to) { return t >= from - tol && t <= to + tol; };
  if (!extendA) {
    if (within(0.0, bLo, bHi)) m.add(a.start, tol);
    if (within(aHi, bLo, bHi)) m.add(a.end, tol);
  }
  if (!extendB) {
    if (within(b0, aLo, aHi)) m.add(b.start, tol);
    if (within(b1, aLo, aHi)) m.add(b.end, tol);
  }
  if (hi - lo > tol) {
    m.kind = MeetKind::kOverlap;
  } else {
    m.classify();
  }
  return m;
}

}  // namespace

Meet intersectLineLine(const Piece& a, bool extendA, const Piece& b, bool extendB) {
  double tol = meetTolerance(a, b);
  AcGeVector3d da = a.end - a.start, db = b.end - b.start;
  double la = da.length(), lb = db.length();
  if (la <= tol) return pointOnLine(a.start, b, extendB, tol);
  if (lb <= tol) return pointOnLine(b.start, a, extendA, tol);

  AcGeVector3d c = da.crossProduct(db);
  double sine = c.length() / (la * lb);
  // Parallel when the directions part by less than the tolerance over the longer piece.
  if (sine * std::max(la, lb) <= tol) {
    if (distanceToLine(b.start, a, true) > tol) return Meet();
    return collinear(a, extendA, b, extendB, tol);
  }
  AcGeVector3d w = b.start - a.start;
  double denom = c.lengthSqrd();
  double t = w.crossProduct(db).dotProduct(c) / denom;
  double s = w.crossProduct(da).dotProduct(c) / denom;
  AcGePoint3d pa = a.start + da * t, pb = b.start + db * s;
  Meet m;
  if (pa.distanceTo(pb) <= tol && onLine(a, extendA, t, tol) && onLine(b, extendB, s, tol))
    m.add(snapToEnds(pa, a, b, tol), tol);
  m.classify();
  return m;
}

}  // namespace arxdb
