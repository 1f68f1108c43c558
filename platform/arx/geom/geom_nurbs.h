#pragma once
// A NURBS curve in space: degree, knots, control points and optional weights (rational when
// weights are given). Parameters run over the knot domain [knot(degree), knot(count)];
// pieces made by splitting keep the parameters of the curve they came from.
//
// Knot layouts accepted by build():
//   - standard: knots = control points + degree + 1 (clamped or not; periodic flag recorded);
//   - periodic with knots = control points + 1 (the wrap is implicit), or periodic with
//     knots = control points and the last control point equal to the first.
// Periodic input is stored expanded into the standard layout, which data() returns; that
// layout builds the same curve again.
#include <vector>

#include "gemat3d.h"
#include "geom_box.h"
#include "geom_math.h"
#include "geom_status.h"
#include "geplane.h"
#include "gepnt3d.h"
#include "gevec3d.h"

namespace arxgeom {

struct NurbsData {
  int degree = 0;
  std::vector<double> knots;
  std::vector<AcGePoint3d> controlPoints;
  std::vector<double> weights;  // empty: polynomial; else one positive weight per point
  bool closed = false;          // recorded only; closure is a property of the geometry
  bool periodic = false;
};

class NurbsCurve {
 public:
  NurbsCurve() = default;  // the null curve: no geometry, every query answers a default

  // Checks everything (counts, order of knots, finite numbers, positive weights) and builds
  // into out; on any failure out is left as it was.
  static Status build(const NurbsData& data, NurbsCurve& out);

  bool isNull() const { return mPoints.empty(); }
  int degree() const { return mDegree; }
  bool isRational() const { return !mWeights.empty(); }
  bool isPeriodic() const { return mPeriodic; }
  bool closedFlag() const { return mClosedFlag; }
  const std::vector<double>& knots() const { return mKnots; }
  const std::vector<AcGePoint3d>& controlPoints() const { return mPoints; }
  const std::vector<double>& weights() const { return mWeights; }
  NurbsData data() const;

  double startParam() const { return isNull() ? 0.0 : mKnots[mDegree]; }
  double endParam() const { return isNull() ? 0.0 : mKnots[mPoints.size()]; }
  AcGePoint3d startPoint() const { return pointAt(startParam()); }
  AcGePoint3d endPoint() const { return pointAt(endParam()); }
  // True when the ends meet (within rounding).
  bool isClosed() const;
  // Parameter within kParamRelTol of the domain.
  bool inRange(double t) const;
  double paramTol() const;
  // Distance tolerance for "on the curve": kOnCurveRelTol of the extent.
  double pointTol() const;

  // The point at t (clamped to the domain).
  AcGePoint3d pointAt(double t) const;
  // ders[0] the point (as a vector from the origin), ders[k] the k-th derivative, k <= order.
  void evaluate(double t, int order, AcGeVector3d* ders) const;

  double length() const { return mCumLength.empty() ? 0.0 : mCumLength.back(); }
  // Length from the start to t (clamped to the domain).
  double distAtParam(double t) const;
  // Parameter at the length dist from the start; kOutOfRange beyond the curve.
  Status paramAtDist(double dist, double& t) const;

  // Parameter of the point of the curve nearest to p (the curve is not extended).
  double closestParam(const AcGePoint3d& p) const;
  // kNotOnCurve when p is farther than tol from the curve (tol < 0: pointTol()).
  Status paramAtPoint(const AcGePoint3d& p, double& t, double tol = -1.0) const;

  // The piece between t0 and t1. For t0 < t1 within the domain an ordinary piece; for a
  // closed curve and t1 <= t0 the piece from t0 across the seam to t1, parameterised on
  // [t0, t1 + period] (period = endParam - startParam).
  Status extract(double t0, double t1, NurbsCurve& piece) const;
  // Cuts at the parameters (any order; duplicates and ones outside the domain are ignored).
  // Open curve: pieces from the start to the first cut, ..., the last cut to the end; cuts
  // at the ends are ignored. Closed curve: piece i runs from cut i to cut i + 1, the last
  // from the last cut across the seam to the first; a single cut gives one piece that
  // starts and ends there. The caller owns the pieces, in order.
  Status split(const std::vector<double>& params, std::vector<NurbsCurve>& pieces) const;

  // Affine transforms only (control points move, weights stay); anything else kInvalidInput.
  Status transformBy(const AcGeMatrix3d& xform);

  // From the control points, so exact: a curve is planar exactly when its control points are.
  Planarity planarity(AcGePlane& plane, const AcGeTol& tol = AcGeContext::gTol) const;
  // Whether the plane holds the curve, to the tolerance of planarity().
  bool liesIn(const AcGePlane& plane, const AcGeTol& tol = AcGeContext::gTol) const;

  // Box of the control polygon: contains the curve.
  Box3 hullBox() const;

  // Knot spans of positive length within the domain: span i covers [spanStart(i), spanEnd(i)].
  int spanCount() const { return static_cast<int>(mSpans.size()); }
  double spanStart(int i) const { return mKnots[mSpans[i]]; }
  double spanEnd(int i) const { return mKnots[mSpans[i] + 1]; }
  // Box of the control points that carry span i: contains that stretch of the curve.
  Box3 spanBox(int i) const;
  // Index of the span holding t.
  int spanOf(double t) const;
  // Bezier form of span i: degree + 1 control points and their weights (all 1 for a
  // polynomial curve), from the span's own points and knots only.
  void bezierSpan(int i, std::vector<AcGePoint3d>& points, std::vector<double>& weights) const;

 private:
  void finish();  // spans, lengths
  int findKnotSpan(double t) const;
  double speed(double t) const;
  // Inserts t until its multiplicity reaches target (no-op when already there).
  void insertKnot(double t, int target);
  int multiplicity(double t) const;

  int mDegree = 0;
  std::vector<double> mKnots;
  std::vector<AcGePoint3d> mPoints;
  std::vector<double> mWeights;
  bool mClosedFlag = false;
  bool mPeriodic = false;
  std::vector<int> mSpans;          // knot index k of each non-empty span [k, k + 1]
  std::vector<double> mCumLength;   // length up to the start of each span, and the total
  std::vector<Box3> mSpanBoxes;     // spanBox(i), kept for the closest-point search
};

}  // namespace arxgeom
