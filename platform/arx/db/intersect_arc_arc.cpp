// Two circular arcs in space: crossings, a touching, or a shared stretch of one circle.
#include "intersect.h"

namespace arxdb {

namespace {

void addIfOnBoth(Meet& m, const AcGePoint3d& p, const Piece& a, bool extendA, const Piece& b, bool extendB,
                 double tol) {
  if (std::fabs(p.distanceTo(a.center) - a.radius) > tol) return;
  if (std::fabs(p.distanceTo(b.center) - b.radius) > tol) return;
  if (!onArc(a, extendA, p, tol) || !onArc(b, extendB, p, tol)) return;
  m.add(snapToEnds(p, a, b, tol), tol);
}

// Both arcs on one circle: the ends of each that lie on the other.
Meet sameCircle(const Piece& a, bool extendA, const Piece& b, bool extendB, double tol) {
  Meet m;
  bool wholeA = extendA || a.isFullCircle(), wholeB = extendB || b.isFullCircle();
  if (!wholeA) {
    if (onArc(b, extendB, a.start, tol)) m.add(a.start, tol);
    if (onArc(b, extendB, a.end, tol)) m.add(a.end, tol);
  }
  if (!wholeB) {
    if (onArc(a, extendA, b.start, tol)) m.add(b.start, tol);
    if (onArc(a, extendA, b.end, tol)) m.add(b.end, tol);
  }
  // A shared stretch exists unless the arcs only touch at ends: test a point inside each.
  bool stretch = wholeA || wholeB || onArc(b, false, a.pointAt(0.5), tol) || onArc(a, false, b.pointAt(0.5), tol);
  if (!stretch) {
    // Two arcs whose ends meet without overlap: one or two touching points.
    m.classify();
  } else {
    m.kind = MeetKind::kOverlap;
  }
  return m;
}

Meet coplanar(const Piece& a, bool extendA, const Piece& b, bool extendB, double tol) {
  AcGeVector3d w = b.center - a.center;
  double x2 = w.dotProduct(a.xAxis), y2 = w.dotProduct(a.yAxis);
  double d = std::sqrt(x2 * x2 + y2 * y2);
  double r1 = a.radius, r2 = b.radius;
  Meet m;
  if (d <= tol) {
    if (std::fabs(r1 - r2) <= tol) return sameCircle(a, extendA, b, extendB, tol);
    return m;  // concentric, apart
  }
  if (d > r1 + r2 + tol || d < std::fabs(r1 - r2) - tol) return m;
  AcGeVector3d u = (a.xAxis * x2 + a.yAxis * y2) / d;  // towards b's centre, in a's plane
  AcGeVector3d v = a.normal.crossProduct(u);
  double along = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
  double h2 = r1 * r1 - along * along;
  bool touching = std::fabs(d - (r1 + r2)) <= tol || std::fabs(d - std::fabs(r1 - r2)) <= tol || h2 <= 0.0;
  if (touching) {
    // The touching point lies on the line of centres, on the side of b's centre unless b
    // holds a inside it.
    double side = (r2 > r1 && d < r2) ? -1.0 : 1.0;
    addIfOnBoth(m, a.center + u * (side * r1), a, extendA, b, extendB, tol);
  } else {
    double h = std::sqrt(h2);
    addIfOnBoth(m, a.center + u * along + v * h, a, extendA, b, extendB, tol);
    addIfOnBoth(m, a.center + u * along - v * h, a, extendA, b, extendB, tol);
  }
  m.classify();
  return m;
}

// Arcs in planes that cross: the points of a's circle on b's plane, tested against b.
Meet crossingPlanes(const Piece& a, bool extendA, const Piece& b, bool extendB, double tol) {
  double ca = a.xAxis.dotProduct(b.normal), cb = a.yAxis.dotProduct(b.normal);
  double c = (a.center - b.center).dotProduct(b.normal);
  double rr = std::sqrt(ca * ca + cb * cb);
  Meet m;
  if (a.radius * rr <= 0.0) return m;
  // r (ca cos t + cb sin t) = -c.
  double k = -c / (a.radius * rr);
  double kTol = tol / (a.radius * rr);
  if (std::fabs(k) > 1.0 + kTol) return m;
  double phi = std::atan2(cb, ca);
  if (std::fabs(k) >= 1.0 - kTol) {
    addIfOnBoth(m, a.pointAtAngle(k > 0.0 ? phi : phi + kPi), a, extendA, b, extendB, tol);
  } else {
    double off = std::acos(k);
    addIfOnBoth(m, a.pointAtAngle(phi + off), a, extendA, b, extendB, tol);
    addIfOnBoth(m, a.pointAtAngle(phi - off), a, extendA, b, extendB, tol);
  }
  m.classify();
  return m;
}

}  // namespace

Meet intersectArcArc(const Piece& a, bool extendA, const Piece& b, bool extendB) {
  double tol = meetTolerance(a, b);
  double sine = a.normal.crossProduct(b.normal).length();
  if (sine * std::max(a.radius, b.radius) <= tol) {
    if (std::fabs((b.center - a.center).dotProduct(a.normal)) > tol) return Meet();  // parallel planes
    return coplanar(a, extendA, b, extendB, tol);
  }
  return crossingPlanes(a, extendA, b, extendB, tol);
}

}  // namespace arxdb
