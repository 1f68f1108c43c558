// NURBS curves: validation, evaluation with derivatives, length, closest point, transform.
#include "geom_nurbs.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "geom_nurbs_basis.h"
#include "geom_tol.h"

namespace arxgeom {

namespace {

bool knotsValid(const std::vector<double>& knots, int degree, int count) {
  for (double k : knots)
    if (!isFinite(k)) return false;
  for (size_t i = 1; i < knots.size(); ++i)
    if (knots[i] < knots[i - 1]) return false;
  const double lo = knots[degree], hi = knots[count];
  if (!(hi > lo)) return false;
  // A run longer than degree + 1 anywhere, or longer than degree inside the domain, would
  // break the curve apart.
  for (size_t i = 0; i < knots.size();) {
    size_t j = i;
    while (j < knots.size() && knots[j] == knots[i]) ++j;
    int run = static_cast<int>(j - i);
    if (run > degree + 1) return false;
    if (run > degree && knots[i] > lo && knots[i] < hi) return false;
    i = j;
  }
  return true;
}

// The periodic layout with knots = points + 1 into the standard one: the first degree
// points repeat at the end and the knot spacing wraps around.
void expandPeriodic(int degree, std::vector<double>& knots, std::vector<AcGePoint3d>& points,
                    std::vector<double>& weights) {
  const int n = static_cast<int>(points.size());
  const double period = knots.back() - knots.front();
  const int len = static_cast<int>(knots.size());  // n + 1
  std::vector<double> u;
  u.reserve(len + 2 * degree);
  for (int i = degree; i >= 1; --i) u.push_back(knots[len - 1 - i] - period);
  u.insert(u.end(), knots.begin(), knots.end());
  for (int i = 1; i <= degree; ++i) u.push_back(knots[i] + period);
  knots.swap(u);
  for (int i = 0; i < degree; ++i) points.push_back(points[i % n]);
  if (!weights.empty())
    for (int i = 0; i < degree; ++i) weights.push_back(weights[i % n]);
}

}  // namespace

Status NurbsCurve::build(const NurbsData& data, NurbsCurve& out) {
  const int p = data.degree;
  if (p < 1 || p > kMaxDegree) return Status::kInvalidInput;
  std::vector<AcGePoint3d> points = data.controlPoints;
  std::vector<double> weights = data.weights;
  std::vector<double> knots = data.knots;
  for (const AcGePoint3d& q : points)
    if (!isFinite(q)) return Status::kInvalidInput;
  if (!weights.empty()) {
    if (weights.size() != points.size()) return Status::kInvalidInput;
    for (double w : weights)
      if (!isFinite(w) || !(w > 0.0)) return Status::kInvalidInput;
  }
  if (static_cast<int>(points.size()) < p + 1) return Status::kInvalidInput;
  for (double k : knots)
    if (!isFinite(k)) return Status::kInvalidInput;
  for (size_t i = 1; i < knots.size(); ++i)
    if (knots[i] < knots[i - 1]) return Status::kInvalidInput;

  const size_t n = points.size();
  if (knots.size() != n + p + 1) {
    if (!data.periodic) return Status::kInvalidInput;
    if (knots.size() == n) {
      // The closing point is given twice: drop the repeat, keep its knot.
      const double tol = relTol(kRoundingRel, std::max(1.0, points.front().asVector().length()));
      if (points.front().distanceTo(points.back()) > tol) return Status::kInvalidInput;
      if (!weights.empty() && std::fabs(weights.front() - weights.back()) > kRoundingRel * weights.front())
        return Status::kInvalidInput;
      points.pop_back();
      if (!weights.empty()) weights.pop_back();
    } else if (knots.size() != n + 1) {
      return Status::kInvalidInput;
    }
    if (static_cast<int>(points.size()) < p || !(knots.back() > knots.front())) return Status::kInvalidInput;
    expandPeriodic(p, knots, points, weights);
  }
  if (!knotsValid(knots, p, static_cast<int>(points.size()))) return Status::kInvalidInput;

  NurbsCurve c;
  c.mDegree = p;
  c.mKnots = std::move(knots);
  c.mPoints = std::move(points);
  c.mWeights = std::move(weights);
  c.mClosedFlag = data.closed;
  c.mPeriodic = data.periodic;
  c.finish();
  if (!isFinite(c.length())) return Status::kInvalidInput;
  out = std::move(c);
  return Status::kOk;
}

NurbsData NurbsCurve::data() const {
  NurbsData d;
  d.degree = mDegree;
  d.knots = mKnots;
  d.controlPoints = mPoints;
  d.weights = mWeights;
  d.closed = mClosedFlag;
  d.periodic = mPeriodic;
  return d;
}

void NurbsCurve::finish() {
  mSpans.clear();
  mCumLength.clear();
  if (isNull()) return;
  const int count = static_cast<int>(mPoints.size());
  for (int k = mDegree; k < count; ++k)
    if (mKnots[k] < mKnots[k + 1]) mSpans.push_back(k);
  mSpanBoxes.clear();
  mSpanBoxes.reserve(mSpans.size());
  for (int k : mSpans) {
    Box3 box;
    for (int j = k - mDegree; j <= k; ++j) box.add(mPoints[j]);
    mSpanBoxes.push_back(box);
  }
  mCumLength.reserve(mSpans.size() + 1);
  mCumLength.push_back(0.0);
  auto f = [this](double t) { return speed(t); };
  for (int k : mSpans) mCumLength.push_back(mCumLength.back() + integrateSpeed(f, mKnots[k], mKnots[k + 1]));
}

int NurbsCurve::findKnotSpan(double t) const {
  return detail::findSpan(mKnots, mDegree, static_cast<int>(mPoints.size()), t);
}

double NurbsCurve::paramTol() const { return kParamRelTol * (endParam() - startParam()); }

double NurbsCurve::pointTol() const { return relTol(kOnCurveRelTol, hullBox().diagonal()); }

bool NurbsCurve::inRange(double t) const {
  double tol = paramTol();
  return t >= startParam() - tol && t <= endParam() + tol;
}

bool NurbsCurve::isClosed() const {
  if (isNull()) return false;
  // Geometry alone decides: a periodic flag on knots that do not wrap closes nothing. Only
  // rounding parts the ends of a closed curve.
  const Box3 box = hullBox();
  return startPoint().distanceTo(endPoint()) <= relTol(kRoundingRel, box.magnitude());
}

void NurbsCurve::evaluate(double t, int order, AcGeVector3d* ders) const {
  for (int i = 0; i <= order; ++i) ders[i] = AcGeVector3d();
  if (isNull()) return;
  t = std::min(std::max(t, startParam()), endParam());
  const int p = mDegree;
  const int k = findKnotSpan(t);
  const int nd = std::min(order, p);
  double basis[(kMaxDegree + 1) * (kMaxDegree + 1)];
  detail::basisDerivatives(mKnots, p, k, t, nd, basis);
  // Derivatives of the homogeneous numerator A and the weight function w, with the points taken
  // from the span's first one: far from the origin the sums would otherwise cancel away the
  // digits of the derivatives.
  const AcGeVector3d ref = mPoints[k - p].asVector();
  AcGeVector3d aDer[kMaxDegree + 1];
  double wDer[kMaxDegree + 1];
  const bool rational = isRational();
  for (int j = 0; j <= nd; ++j) {
    AcGeVector3d a;
    double w = 0.0;
    for (int i = 0; i <= p; ++i) {
      const int idx = k - p + i;
      const double nb = basis[j * (p + 1) + i];
      const double wi = rational ? mWeights[idx] : 1.0;
      a += (mPoints[idx].asVector() - ref) * (nb * wi);
      w += nb * wi;
    }
    aDer[j] = a;
    wDer[j] = w;
  }
  if (!rational) {
    for (int j = 0; j <= nd; ++j) ders[j] = aDer[j];
    ders[0] += ref;
    return;
  }
  // Quotient rule for C = A / w, one order at a time.
  for (int j = 0; j <= nd; ++j) {
    AcGeVector3d v = aDer[j];
    double binom = 1.0;
    for (int i = 1; i <= j; ++i) {
      binom = binom * (j - i + 1) / i;
      v -= ders[j - i] * (binom * wDer[i]);
    }
    ders[j] = v / wDer[0];
  }
  ders[0] += ref;
  // Rational curves have derivatives of every order; beyond the degree we leave them at 0,
  // which callers never ask for (they use order <= 2).
}

AcGePoint3d NurbsCurve::pointAt(double t) const {
  AcGeVector3d d[1];
  evaluate(t, 0, d);
  return AcGePoint3d::kOrigin + d[0];
}

double NurbsCurve::speed(double t) const {
  AcGeVector3d d[2];
  evaluate(t, 1, d);
  return d[1].length();
}

int NurbsCurve::spanOf(double t) const {
  if (mSpans.empty()) return 0;
  int lo = 0, hi = static_cast<int>(mSpans.size()) - 1;
  while (lo < hi) {
    int mid = (lo + hi + 1) / 2;
    if (mKnots[mSpans[mid]] <= t) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

double NurbsCurve::distAtParam(double t) const {
  if (isNull()) return 0.0;
  t = std::min(std::max(t, startParam()), endParam());
  const int i = spanOf(t);
  auto f = [this](double u) { return speed(u); };
  return mCumLength[i] + integrateSpeed(f, spanStart(i), t);
}

Status NurbsCurve::paramAtDist(double dist, double& t) const {
  if (isNull() || !isFinite(dist)) return Status::kInvalidInput;
  const double total = length();
  const double tol = relTol(kParamRelTol, total);
  if (dist < -tol || dist > total + tol) return Status::kOutOfRange;
  dist = std::min(std::max(dist, 0.0), total);
  if (dist <= 0.0 || dist >= total) {
    t = dist <= 0.0 ? startParam() : endParam();
    return Status::kOk;
  }
  // The span whose cumulative range holds dist.
  int i = static_cast<int>(std::upper_bound(mCumLength.begin(), mCumLength.end(), dist) - mCumLength.begin()) - 1;
  i = std::min(std::max(i, 0), spanCount() - 1);
  const double a = spanStart(i), b = spanEnd(i);
  const double want = dist - mCumLength[i];
  const double spanLen = mCumLength[i + 1] - mCumLength[i];
  auto sp = [this](double u) { return speed(u); };
  // Each step integrates only from the last point reached, so the steps near the root are cheap.
  double knownU = a, knownLen = 0.0;
  auto f = [&](double u) {
    const double len = u >= knownU ? knownLen + integrateSpeed(sp, knownU, u) : knownLen - integrateSpeed(sp, u, knownU);
    knownU = u;
    knownLen = len;
    return len - want;
  };
  double guess = spanLen > 0.0 ? a + (b - a) * want / spanLen : a;
  // Quadrature noise sits far below these: stop there instead of bisecting through it.
  t = solveIncreasing(f, sp, a, b, guess, (b - a) * 1e-14, total * 1e-14);
  return Status::kOk;
}

Box3 NurbsCurve::hullBox() const {
  Box3 box;
  for (const AcGePoint3d& q : mPoints) box.add(q);
  return box;
}

Box3 NurbsCurve::spanBox(int i) const { return mSpanBoxes[i]; }

double NurbsCurve::closestParam(const AcGePoint3d& p) const {
  if (isNull()) return 0.0;
  double bestT = startParam();
  double bestD = startPoint().distanceTo(p);
  {
    double d = endPoint().distanceTo(p);
    if (d < bestD) bestD = d, bestT = endParam();
  }
  const int spans = spanCount();
  std::vector<std::pair<double, int>> order;
  order.reserve(spans);
  for (int i = 0; i < spans; ++i) {
    const double lb = mSpanBoxes[i].distanceTo(p);
    if (lb <= bestD) order.emplace_back(lb, i);  // the ends already bound the answer
  }
  std::sort(order.begin(), order.end());
  const int samples = std::max(8, 2 * (mDegree + 1));
  std::vector<double> ts(samples + 1), ds(samples + 1);
  for (const auto& entry : order) {
    if (entry.first > bestD) break;  // no point of this span can be nearer
    const int i = entry.second;
    const double a = spanStart(i), b = spanEnd(i);
    for (int j = 0; j <= samples; ++j) {
      ts[j] = a + (b - a) * j / samples;
      ds[j] = pointAt(ts[j]).distanceTo(p);
    }
    for (int j = 0; j <= samples; ++j) {
      const bool leftOk = j == 0 || ds[j] <= ds[j - 1];
      const bool rightOk = j == samples || ds[j] <= ds[j + 1];
      if (!leftOk || !rightOk) continue;
      const double lo = ts[std::max(j - 1, 0)], hi = ts[std::min(j + 1, samples)];
      auto eval = [&](double u, AcGeVector3d* d) {
        evaluate(u, 2, d);
        d[0] -= p.asVector();
      };
      const double t = refineClosestParam(eval, ts[j], lo, hi);
      const double d = pointAt(t).distanceTo(p);
      if (d < bestD) bestD = d, bestT = t;
    }
  }
  return bestT;
}

Status NurbsCurve::paramAtPoint(const AcGePoint3d& p, double& t, double tol) const {
  if (isNull() || !isFinite(p)) return Status::kInvalidInput;
  if (tol < 0.0) tol = pointTol();
  const double u = closestParam(p);
  if (pointAt(u).distanceTo(p) > tol) return Status::kNotOnCurve;
  t = u;
  return Status::kOk;
}

Status NurbsCurve::transformBy(const AcGeMatrix3d& xform) {
  if (isNull()) return Status::kInvalidInput;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!isFinite(xform(r, c))) return Status::kInvalidInput;
  if (xform(3, 0) != 0.0 || xform(3, 1) != 0.0 || xform(3, 2) != 0.0 || xform(3, 3) != 1.0)
    return Status::kInvalidInput;
  for (AcGePoint3d& q : mPoints) q.transformBy(xform);
  finish();
  return Status::kOk;
}

Planarity NurbsCurve::planarity(AcGePlane& plane, const AcGeTol& tol) const {
  const Box3 box = hullBox();
  const double t = std::max(tol.equalPoint(), kRoundingRel * box.magnitude());
  return classifyPoints(mPoints, t, plane);
}

bool NurbsCurve::liesIn(const AcGePlane& plane, const AcGeTol& tol) const {
  const Box3 box = hullBox();
  const double t = std::max(tol.equalPoint(), kRoundingRel * box.magnitude());
  const AcGeVector3d n = plane.normal();
  const AcGePoint3d origin = plane.pointOnPlane();
  for (const AcGePoint3d& p : mPoints)
    if (std::fabs((p - origin).dotProduct(n)) > t) return false;
  return true;
}

}  // namespace arxgeom
