#pragma once
// Internal to the database library: the curve geometry behind ellipses and splines, and
// their part in AcDbEntity::intersectWith.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "dbents.h"
#include "geom_ellipse.h"
#include "geom_nurbs.h"

// The library's access to the geometry of the two classes.
class AcDbCurveGeomAccess {
 public:
  static const arxgeom::EllipseArc& ellipse(const AcDbEllipse* e);
  static const arxgeom::NurbsCurve& nurbs(const AcDbSpline* s);
  // The normal a spline carries (+Z until the host sets one).
  static AcGeVector3d& splineNormal(AcDbSpline* s);
  static const AcGeVector3d& splineNormal(const AcDbSpline* s);
};

namespace arxdb {

// The intersector registered for both classes (see entity_geom.h): self is an ellipse or a
// spline, other any entity made of pieces, an ellipse or a spline. An extended ellipse is
// its whole ellipse; a spline does not extend.
Acad::ErrorStatus intersectGeomEntity(const AcDbEntity* self, bool extendSelf, const AcDbEntity* other,
                                      bool extendOther, std::vector<AcGePoint3d>& points);

// The nearest point's parameter t polished by Newton steps on (C(t) - p) . C'(t) = 0. The
// kernel's search accepts a step only when the distance falls, which rounding hides once the
// step is below the square root of the precision; the slope still shows it. eval(t, d) fills
// d[0] = C(t) as a vector, d[1] = C'(t), d[2] = C''(t).
inline double polishClosestParam(const std::function<void(double, AcGeVector3d*)>& eval, const AcGePoint3d& p,
                                 double t, double lo, double hi) {
  AcGeVector3d d[3];
  eval(t, d);
  AcGeVector3d r = d[0] - p.asVector();
  double g = r.dotProduct(d[1]);
  const double dist = r.length();
  for (int iter = 0; iter < 4 && g != 0.0; ++iter) {
    const double h = d[1].lengthSqrd() + r.dotProduct(d[2]);
    if (!(h > 0.0)) break;
    const double next = std::min(std::max(t - g / h, lo), hi);
    AcGeVector3d nd[3];
    eval(next, nd);
    const AcGeVector3d nr = nd[0] - p.asVector();
    const double ng = nr.dotProduct(nd[1]);
    // Only steps that flatten the slope and keep the distance (to rounding) are taken.
    if (!(std::fabs(ng) < std::fabs(g)) || nr.length() > dist * (1.0 + 1e-12) + 1e-300) break;
    t = next;
    g = ng;
    r = nr;
    for (int i = 0; i < 3; ++i) d[i] = nd[i];
  }
  return t;
}

// The cuts that make pieces, sorted, judged by length along the curve as lines and arcs
// judge theirs: a cut within tol of an end of an open curve, or of the cut before it, makes
// no piece; on a closed curve the seam is one point, the start. distAt gives the length from
// the start.
inline std::vector<double> keptCuts(const std::vector<double>& params, const std::function<double(double)>& distAt,
                                    double startParam, double length, bool closed, double tol) {
  std::vector<std::pair<double, double>> byDist;  // (length from the start, parameter)
  for (double t : params) {
    double d = distAt(t);
    if (closed && (d <= tol || d >= length - tol)) {
      d = 0.0;
      t = startParam;
    }
    if (!closed && (d <= tol || d >= length - tol)) continue;
    byDist.emplace_back(d, t);
  }
  std::sort(byDist.begin(), byDist.end());
  std::vector<std::pair<double, double>> kept;
  for (const auto& c : byDist)
    if (kept.empty() || c.first - kept.back().first > tol) kept.push_back(c);
  if (closed && kept.size() > 1 && kept.front().first + length - kept.back().first <= tol) kept.pop_back();
  std::vector<double> out;
  for (const auto& c : kept) out.push_back(c.second);
  return out;
}

}  // namespace arxdb
