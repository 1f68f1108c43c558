// What the pair intersections share: the result, the tolerance, and the on-piece tests.
#include "intersect.h"

namespace arxdb {

void Meet::add(const AcGePoint3d& p, double tol) {
  for (int i = 0; i < count; ++i)
    if (points[i].distanceTo(p) <= tol) return;
  if (count < 4) points[count++] = p;
}

void Meet::classify() {
  kind = count == 0 ? MeetKind::kNone : (count == 1 ? MeetKind::kOnePoint : MeetKind::kTwoPoints);
}

double meetTolerance(const Piece& a, const Piece& b) { return relTol(kMeetRelTol, a.size() + b.size()); }

bool onLine(const Piece& line, bool extend, double t, double tol) {
  if (extend) return true;
  double len = line.length();
  if (len <= tol) return std::fabs(t) <= 1.0;  // a point-like line: the caller checked the distance
  return t >= -tol / len && t <= 1.0 + tol / len;
}

bool onArc(const Piece& arc, bool extend, const AcGePoint3d& p, double tol) {
  if (extend || arc.isFullCircle()) return true;
  if (p.distanceTo(arc.start) <= tol || p.distanceTo(arc.end) <= tol) return true;
  double f;
  return arc.fractionOfAngle(arc.angleOf(p), arc.radius > 0.0 ? tol / arc.radius : 0.0, f);
}

AcGePoint3d snapToEnds(const AcGePoint3d& p, const Piece& a, const Piece& b, double tol) {
  const Piece* pieces[] = {&a, &b};
  for (const Piece* pc : pieces) {
    if (pc->isFullCircle()) continue;
    if (p.distanceTo(pc->start) <= tol) return pc->start;
    if (p.distanceTo(pc->end) <= tol) return pc->end;
  }
  return p;
}

Meet intersectPieces(const Piece& a, bool extendA, const Piece& b, bool extendB) {
  if (a.isLine() && b.isLine()) return intersectLineLine(a, extendA, b, extendB);
  if (a.isLine()) return intersectLineArc(a, extendA, b, extendB);
  if (b.isLine()) return intersectLineArc(b, extendB, a, extendA);
  return intersectArcArc(a, extendA, b, extendB);
}

}  // namespace arxdb
