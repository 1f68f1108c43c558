// A line segment and a circular arc in space: up to two crossings, or one touching.
#include "intersect.h"

namespace arxdb {

namespace {

// Adds the point of the line at t when it lies on both pieces.
void addIfOnBoth(Meet& m, const Piece& line, bool extendLine, const Piece& arc, bool extendArc, double t,
                 double tol) {
  if (!onLine(line, extendLine, t, tol)) return;
  AcGePoint3d p = line.start + (line.end - line.start) * t;
  if (std::fabs(p.distanceTo(arc.center) - arc.radius) > tol) return;
  if (!onArc(arc, extendArc, p, tol)) return;
  m.add(snapToEnds(p, line, arc, tol), tol);
}

}  // namespace

Meet intersectLineArc(const Piece& line, bool extendLine, const Piece& arc, bool extendArc) {
  double tol = meetTolerance(line, arc);
  Meet m;
  AcGeVector3d d = line.end - line.start;
  double len = d.length();
  if (len <= tol) {  // a point-like line
    addIfOnBoth(m, line, true, arc, extendArc, 0.0, tol);
    m.classify();
    return m;
  }
  double hs = (line.start - arc.center).dotProduct(arc.normal);
  double he = (line.end - arc.center).dotProduct(arc.normal);
  if (std::fabs(hs) <= tol && std::fabs(he) <= tol) {
    // In the arc's plane: the circle against the line, in the arc's frame.
    AcGeVector3d p = line.start - arc.center;
    double px = p.dotProduct(arc.xAxis), py = p.dotProduct(arc.yAxis);
    double dx = d.dotProduct(arc.xAxis), dy = d.dotProduct(arc.yAxis);
    double dd = dx * dx + dy * dy;
    double t0 = -(px * dx + py * dy) / dd;  // foot of the perpendicular from the centre
    double fx = px + t0 * dx, fy = py + t0 * dy;
    double h = std::sqrt(fx * fx + fy * fy);
    if (h > arc.radius + tol) return m;
    if (std::fabs(h - arc.radius) <= tol) {
      addIfOnBoth(m, line, extendLine, arc, extendArc, t0, tol);  // touching: once
    } else {
      double dt = std::sqrt((arc.radius - h) * (arc.radius + h)) / std::sqrt(dd);
      addIfOnBoth(m, line, extendLine, arc, extendArc, t0 - dt, tol);
      addIfOnBoth(m, line, extendLine, arc, extendArc, t0 + dt, tol);
    }
  } else {
    // Through the plane: one candidate where the line pierces it.
    double dn = he - hs;
    if (std::fabs(dn) > 0.0) addIfOnBoth(m, line, extendLine, arc, extendArc, -hs / dn, tol);
  }
  m.classify();
  return m;
}

}  // namespace arxdb
