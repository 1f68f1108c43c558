// Splines: a NURBS curve, and optionally the fit data it was made from (then the curve is
// the cubic through the fit points with the given end tangents). Parameters are those of
// the knot domain. This file also holds the intersections of ellipses and splines with
// every other curve.
#include <algorithm>
#include <cmath>
#include <memory>

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include "arxhost.h"
#include "db_internal.h"
#include "entity_geom.h"
#include "geom_fit.h"
#include "geom_intersect.h"
#include "geom_param_curve.h"
#include "geom_status.h"
#include "nurbs_entities.h"

using arxgeom::NurbsCurve;
using arxgeom::NurbsData;
using arxgeom::Status;

class AcDbSpline::Impl {
 public:
  NurbsCurve curve;  // null when the spline was never given valid data
  bool hasFit = false;
  std::vector<AcGePoint3d> fitPoints;
  AcGeVector3d startTangent, endTangent;
  double fitTolerance = 0.0;
  double controlPtTol = 0.0, knotTol = 0.0;
  // The normal of a file's spline: the plane a straight spline lies in, when it holds it.
  AcGeVector3d normal = AcGeVector3d::kZAxis;

  void clearFit() {
    hasFit = false;
    fitPoints.clear();
    startTangent = endTangent = AcGeVector3d();
    fitTolerance = 0.0;
  }
};

namespace {

const bool kIntersectorRegistered =
    (arxdb::registerIntersector(AcDbSpline::desc(), &arxdb::intersectGeomEntity), true);

// The highest order the host accepts for a spline.
constexpr int kMaxOrder = arxgeom::kMaxDegree + 1;

std::vector<AcGePoint3d> toVector(const AcGePoint3dArray& a) { return std::vector<AcGePoint3d>(a.begin(), a.end()); }

// Fit data into impl (curve and fit record), or a status and impl untouched. Only cubic
// interpolation exists, so every accepted order gives the cubic through the points.
// (Templates, as the private Impl cannot be named here.)
template <class Impl>
Acad::ErrorStatus makeFit(Impl& impl, const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                          const AcGeVector3d& endTangent, int order, double fitTolerance) {
  if (order < 2 || order > kMaxOrder || !arxgeom::isFinite(fitTolerance) || fitTolerance < 0.0)
    return Acad::eInvalidInput;
  std::vector<AcGePoint3d> pts = toVector(fitPoints);
  NurbsCurve curve;
  Status st = arxgeom::interpolateFitPoints(pts, startTangent, endTangent, curve);
  if (!arxgeom::ok(st)) return arxgeom::toAcadStatus(st);
  impl.curve = std::move(curve);
  impl.hasFit = true;
  impl.fitPoints = std::move(pts);
  impl.startTangent = startTangent;
  impl.endTangent = endTangent;
  impl.fitTolerance = fitTolerance;
  return Acad::eOk;
}

template <class Impl>
Acad::ErrorStatus makeNurbs(Impl& impl, int degree, bool rational, bool closed, bool periodic,
                            const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                            const AcGeDoubleArray& weights, double controlPtTol, double knotTol) {
  if (!arxgeom::isFinite(controlPtTol) || !arxgeom::isFinite(knotTol) || controlPtTol < 0.0 || knotTol < 0.0)
    return Acad::eInvalidInput;
  NurbsData data;
  data.degree = degree;
  data.controlPoints = toVector(controlPoints);
  data.knots.assign(knots.begin(), knots.end());
  // A rational spline needs one weight per control point; a polynomial one ignores weights.
  if (rational) {
    if (weights.length() != controlPoints.length()) return Acad::eInvalidInput;
    data.weights.assign(weights.begin(), weights.end());
  }
  data.closed = closed;
  data.periodic = periodic;
  NurbsCurve curve;
  Status st = NurbsCurve::build(data, curve);
  if (!arxgeom::ok(st)) return arxgeom::toAcadStatus(st);
  impl.curve = std::move(curve);
  impl.clearFit();
  impl.controlPtTol = controlPtTol;
  impl.knotTol = knotTol;
  return Acad::eOk;
}

// t within the domain (its tolerance), clamped onto it.
bool inDomain(const NurbsCurve& c, double& t) {
  if (!arxgeom::isFinite(t) || !c.inRange(t)) return false;
  t = std::max(c.startParam(), std::min(c.endParam(), t));
  return true;
}

}  // namespace

ACRX_CONS_DEFINE_MEMBERS(AcDbSpline, AcDbCurve, 0)

const NurbsCurve& AcDbCurveGeomAccess::nurbs(const AcDbSpline* s) { return s->m_impl->curve; }
AcGeVector3d& AcDbCurveGeomAccess::splineNormal(AcDbSpline* s) { return s->m_impl->normal; }
const AcGeVector3d& AcDbCurveGeomAccess::splineNormal(const AcDbSpline* s) { return s->m_impl->normal; }

Acad::ErrorStatus arxHostSetSplineNormal(AcDbSpline* spline, const AcGeVector3d& normal) {
  if (spline == nullptr || !arxdb::isUsableNormal(normal)) return Acad::eInvalidInput;
  Acad::ErrorStatus es = spline->assertWriteEnabled();
  if (es != Acad::eOk) return es;
  AcDbCurveGeomAccess::splineNormal(spline) = normal.normal();
  return Acad::eOk;
}

AcGeVector3d arxHostSplineNormal(const AcDbSpline* spline) {
  return spline != nullptr ? AcDbCurveGeomAccess::splineNormal(spline) : AcGeVector3d::kZAxis;
}

AcDbSpline::AcDbSpline() : m_impl(new Impl) { (void)kIntersectorRegistered; }

// Bad data leaves the null spline (isNull true).
AcDbSpline::AcDbSpline(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                       const AcGeVector3d& endTangent, int order, double fitTolerance)
    : AcDbSpline() {
  makeFit(*m_impl, fitPoints, startTangent, endTangent, order, fitTolerance);
}

AcDbSpline::AcDbSpline(const AcGePoint3dArray& fitPoints, int order, double fitTolerance) : AcDbSpline() {
  makeFit(*m_impl, fitPoints, AcGeVector3d(), AcGeVector3d(), order, fitTolerance);
}

AcDbSpline::AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& controlPoints,
                       const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double controlPtTol,
                       double knotTol)
    : AcDbSpline() {
  makeNurbs(*m_impl, degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol, knotTol);
}

AcDbSpline::~AcDbSpline() { delete m_impl; }

bool AcDbSpline::isNull() const { return m_impl->curve.isNull(); }
bool AcDbSpline::isRational() const { return m_impl->curve.isRational(); }
int AcDbSpline::degree() const { return m_impl->curve.degree(); }
int AcDbSpline::numControlPoints() const { return static_cast<int>(m_impl->curve.controlPoints().size()); }
int AcDbSpline::numFitPoints() const { return static_cast<int>(m_impl->fitPoints.size()); }
bool AcDbSpline::hasFitData() const { return m_impl->hasFit; }

Acad::ErrorStatus AcDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                           AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots,
                                           AcGeDoubleArray& weights, double& controlPtTol, double& knotTol) const {
  const NurbsCurve& c = m_impl->curve;
  if (c.isNull()) return Acad::eDegenerateGeometry;
  degree = c.degree();
  rational = c.isRational();
  // A fit spline was given no flag: its geometry answers.
  closed = m_impl->hasFit ? c.isClosed() : c.closedFlag();
  periodic = c.isPeriodic();
  controlPoints.removeAll();
  for (const AcGePoint3d& p : c.controlPoints()) controlPoints.append(p);
  knots.removeAll();
  for (double k : c.knots()) knots.append(k);
  weights.removeAll();
  for (double w : c.weights()) weights.append(w);
  controlPtTol = m_impl->controlPtTol;
  knotTol = m_impl->knotTol;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                                           const AcGeDoubleArray& weights, double controlPtTol, double knotTol) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  return makeNurbs(*m_impl, degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol,
                   knotTol);
}

Acad::ErrorStatus AcDbSpline::getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance,
                                         bool& tangentsExist, AcGeVector3d& startTangent,
                                         AcGeVector3d& endTangent) const {
  if (!m_impl->hasFit) return Acad::eNotApplicable;
  fitPoints.removeAll();
  for (const AcGePoint3d& p : m_impl->fitPoints) fitPoints.append(p);
  degree = m_impl->curve.degree();
  fitTolerance = m_impl->fitTolerance;
  tangentsExist = !m_impl->startTangent.isZeroLength() || !m_impl->endTangent.isZeroLength();
  startTangent = m_impl->startTangent;
  endTangent = m_impl->endTangent;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                         const AcGeVector3d& startTangent, const AcGeVector3d& endTangent) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  return makeFit(*m_impl, fitPoints, startTangent, endTangent, degree + 1, fitTolerance);
}

Acad::ErrorStatus AcDbSpline::purgeFitData() {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  m_impl->clearFit();
  return Acad::eOk;
}

bool AcDbSpline::isClosed() const { return m_impl->curve.isClosed(); }
bool AcDbSpline::isPeriodic() const { return m_impl->curve.isPeriodic() && m_impl->curve.isClosed(); }

Acad::ErrorStatus AcDbSpline::getStartParam(double& param) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  param = m_impl->curve.startParam();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getEndParam(double& param) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  param = m_impl->curve.endParam();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getStartPoint(AcGePoint3d& point) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  point = m_impl->curve.startPoint();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getEndPoint(AcGePoint3d& point) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  point = m_impl->curve.endPoint();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getPointAtParam(double param, AcGePoint3d& point) const {
  const NurbsCurve& c = m_impl->curve;
  if (c.isNull()) return Acad::eDegenerateGeometry;
  if (!inDomain(c, param)) return Acad::eInvalidInput;
  point = c.pointAt(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  const NurbsCurve& c = m_impl->curve;
  if (c.isNull()) return Acad::eDegenerateGeometry;
  double t = 0.0;
  Status st = c.paramAtPoint(point, t);
  if (!arxgeom::ok(st)) return arxgeom::toAcadStatus(st);
  param = t;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getDistAtParam(double param, double& dist) const {
  const NurbsCurve& c = m_impl->curve;
  if (c.isNull()) return Acad::eDegenerateGeometry;
  if (!inDomain(c, param)) return Acad::eInvalidInput;
  dist = c.distAtParam(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getParamAtDist(double dist, double& param) const {
  const NurbsCurve& c = m_impl->curve;
  if (c.isNull()) return Acad::eDegenerateGeometry;
  double t = 0.0;
  Status st = c.paramAtDist(dist, t);
  if (!arxgeom::ok(st)) return arxgeom::toAcadStatus(st);
  param = t;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  const NurbsCurve& c = m_impl->curve;
  if (c.isNull()) return Acad::eDegenerateGeometry;
  if (!inDomain(c, param)) return Acad::eInvalidInput;
  AcGeVector3d d[2];
  c.evaluate(param, 1, d);
  firstDeriv = d[1];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getSecondDeriv(double param, AcGeVector3d& secDeriv) const {
  const NurbsCurve& c = m_impl->curve;
  if (c.isNull()) return Acad::eDegenerateGeometry;
  if (!inDomain(c, param)) return Acad::eInvalidInput;
  AcGeVector3d d[3];
  c.evaluate(param, 2, d);
  secDeriv = d[2];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                                bool extend) const {
  (void)extend;  // a spline has no natural extension: the curve itself answers
  const NurbsCurve& c = m_impl->curve;
  if (c.isNull()) return Acad::eDegenerateGeometry;
  if (!arxgeom::isFinite(givenPoint)) return Acad::eInvalidInput;
  const double t = arxdb::polishClosestParam([&c](double u, AcGeVector3d* d) { c.evaluate(u, 2, d); }, givenPoint,
                                             c.closestParam(givenPoint), c.startParam(), c.endParam());
  pointOnCurve = c.pointAt(t);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
  const NurbsCurve& c = m_impl->curve;
  if (c.isNull()) return Acad::eDegenerateGeometry;
  if (params.isEmpty()) return Acad::eInvalidInput;
  std::vector<double> cuts;
  for (double t : params) {
    if (!inDomain(c, t)) return Acad::eInvalidInput;
    cuts.push_back(t);
  }
  const arxgeom::Box3 box = c.hullBox();
  cuts = arxdb::keptCuts(cuts, [&c](double t) { return c.distAtParam(t); }, c.startParam(), c.length(),
                         c.isClosed(), arxdb::relTol(arxdb::kCutRelTol, box.diagonal() + 1e-3 * box.magnitude()));
  std::vector<NurbsCurve> pieces;
  Status st = c.split(cuts, pieces);
  if (!arxgeom::ok(st)) return arxgeom::toAcadStatus(st);
  for (NurbsCurve& piece : pieces) {
    // Pieces are plain NURBS splines: fit data describes only the whole curve.
    AcDbSpline* out = new AcDbSpline();
    out->m_impl->curve = std::move(piece);
    out->m_impl->controlPtTol = m_impl->controlPtTol;
    out->m_impl->knotTol = m_impl->knotTol;
    out->m_impl->normal = m_impl->normal;
    copyEntityPropertiesTo(out);
    curveSegments.append(out);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getArea(double& area) const {
  const NurbsCurve& c = m_impl->curve;
  if (c.isNull()) return Acad::eDegenerateGeometry;
  AcGePlane plane;
  arxgeom::Planarity pl = c.planarity(plane);
  if (pl == arxgeom::Planarity::kLinear) {
    area = 0.0;
    return Acad::eOk;
  }
  if (pl != arxgeom::Planarity::kPlanar) return Acad::eNotApplicable;
  // The region closed by the chord from the end back to the start (none for a closed
  // spline): half the integral of n . ((P - P0) x P').
  const AcGeVector3d n = plane.normal();
  const AcGePoint3d p0 = c.startPoint();
  auto f = [&](double t) {
    AcGeVector3d d[2];
    c.evaluate(t, 1, d);
    return n.dotProduct((d[0] - p0.asVector()).crossProduct(d[1]));
  };
  double sum = 0.0;
  for (int i = 0; i < c.spanCount(); ++i)
    sum += boost::math::quadrature::gauss_kronrod<double, 31>::integrate(f, c.spanStart(i), c.spanEnd(i), 10, 1e-12);
  area = 0.5 * std::fabs(sum);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::reverseCurve() {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  const NurbsCurve& c = m_impl->curve;
  if (c.isNull()) return Acad::eDegenerateGeometry;
  // Knots mirrored about the middle of the domain, so the domain stays where it was.
  NurbsData d = c.data();
  const double sum = c.startParam() + c.endParam();
  std::vector<double> knots(d.knots.rbegin(), d.knots.rend());
  for (double& k : knots) k = sum - k;
  d.knots.swap(knots);
  std::reverse(d.controlPoints.begin(), d.controlPoints.end());
  std::reverse(d.weights.begin(), d.weights.end());
  NurbsCurve out;
  Status st = NurbsCurve::build(d, out);
  if (!arxgeom::ok(st)) return arxgeom::toAcadStatus(st);
  m_impl->curve = std::move(out);
  if (m_impl->hasFit) {
    std::reverse(m_impl->fitPoints.begin(), m_impl->fitPoints.end());
    AcGeVector3d s = m_impl->startTangent;
    m_impl->startTangent = -m_impl->endTangent;
    m_impl->endTangent = -s;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::transformBy(const AcGeMatrix3d& xform) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (isNull()) return Acad::eDegenerateGeometry;
  NurbsCurve moved = m_impl->curve;
  Status st = moved.transformBy(xform);
  if (!arxgeom::ok(st)) return arxgeom::toAcadStatus(st);
  AcGeVector3d n = xform * m_impl->normal;
  if (arxdb::isUsableNormal(n)) m_impl->normal = n.normal();
  if (m_impl->hasFit) {
    // The curve stays the interpolant of its fit data: fit again through the moved points
    // (chord lengths change under a non-uniform scale). Where the moved points no longer
    // make a fit (a projection that merges them), the moved curve stands without fit data.
    std::vector<AcGePoint3d> pts = m_impl->fitPoints;
    for (AcGePoint3d& p : pts) p.transformBy(xform);
    AcGeVector3d s = m_impl->startTangent, e = m_impl->endTangent;
    if (!s.isZeroLength()) s.transformBy(xform);
    if (!e.isZeroLength()) e.transformBy(xform);
    NurbsCurve refit;
    if (arxgeom::ok(arxgeom::interpolateFitPoints(pts, s, e, refit))) {
      m_impl->curve = std::move(refit);
      m_impl->fitPoints.swap(pts);
      m_impl->startTangent = s;
      m_impl->endTangent = e;
      return Acad::eOk;
    }
    m_impl->clearFit();
  }
  m_impl->curve = std::move(moved);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  const NurbsCurve& c = m_impl->curve;
  if (c.isNull()) {
    planarity = AcDb::kNonPlanar;
    return Acad::eDegenerateGeometry;
  }
  switch (c.planarity(plane)) {
    case arxgeom::Planarity::kPlanar: planarity = AcDb::kPlanar; break;
    case arxgeom::Planarity::kLinear: {
      // A straight spline lies in many planes: the one of its normal when that holds it (as a
      // line's), else the one through the line.
      planarity = AcDb::kLinear;
      const AcGePlane own(c.startPoint(), m_impl->normal);
      if (c.liesIn(own)) plane = own;
      break;
    }
    default: planarity = AcDb::kNonPlanar; break;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getGeomExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
  const NurbsCurve& c = m_impl->curve;
  if (c.isNull()) return Acad::eInvalidExtents;
  // The ends and, in each span, the points where a coordinate's derivative changes sign.
  arxgeom::Box3 box;
  box.add(c.startPoint());
  box.add(c.endPoint());
  const int samples = std::max(8, 2 * (c.degree() + 1));
  for (int i = 0; i < c.spanCount(); ++i) {
    const double a = c.spanStart(i), b = c.spanEnd(i);
    std::vector<AcGeVector3d> d1(samples + 1);
    for (int j = 0; j <= samples; ++j) {
      AcGeVector3d d[2];
      c.evaluate(a + (b - a) * j / samples, 1, d);
      d1[j] = d[1];
      box.add(AcGePoint3d::kOrigin + d[0]);
    }
    for (unsigned k = 0; k < 3; ++k)
      for (int j = 0; j < samples; ++j) {
        if ((d1[j][k] > 0.0) == (d1[j + 1][k] > 0.0)) continue;
        double lo = a + (b - a) * j / samples, hi = a + (b - a) * (j + 1) / samples;
        const bool rising = d1[j][k] < d1[j + 1][k];
        for (int it = 0; it < 60; ++it) {
          const double mid = 0.5 * (lo + hi);
          AcGeVector3d d[2];
          c.evaluate(mid, 1, d);
          if ((d[1][k] < 0.0) == rising) lo = mid;
          else hi = mid;
        }
        box.add(c.pointAt(0.5 * (lo + hi)));
      }
  }
  minPoint = box.lo;
  maxPoint = box.hi;
  return Acad::eOk;
}

AcRxObject* AcDbSpline::clone() const {
  AcDbSpline* c = new AcDbSpline();
  *c->m_impl = *m_impl;
  copyEntityPropertiesTo(c);
  return c;
}

// ---- intersections of ellipses and splines with every curve

namespace arxdb {

namespace {

typedef std::vector<std::unique_ptr<arxgeom::ParamCurve>> CurveList;

// The curves an entity is made of, bounded; extendable tells whether the entity is a single
// line (grown later to cover the other entity) and fills extendedLine.
Acad::ErrorStatus curvesOf(const AcDbEntity* e, bool extend, CurveList& out, bool& isSingleLine,
                           Piece& singleLine) {
  isSingleLine = false;
  if (const AcDbEllipse* el = AcDbEllipse::cast(e)) {
    const arxgeom::EllipseArc& arc = AcDbCurveGeomAccess::ellipse(el);
    if (arc.isNull()) return Acad::eDegenerateGeometry;
    arxgeom::EllipseArc use = arc;
    if (extend && !arc.isClosed())
      arxgeom::EllipseArc::build(arc.center(), arc.normal(), arc.majorAxis(), arc.radiusRatio(), 0.0, kTwoPi, use);
    out.emplace_back(new arxgeom::EllipseAdapter(use));
    return Acad::eOk;
  }
  if (const AcDbSpline* sp = AcDbSpline::cast(e)) {
    const NurbsCurve& c = AcDbCurveGeomAccess::nurbs(sp);
    if (c.isNull()) return Acad::eDegenerateGeometry;
    out.emplace_back(new arxgeom::NurbsAdapter(c));
    return Acad::eOk;
  }
  std::vector<Piece> pieces;
  if (!entityPieces(e, pieces)) return Acad::eNotApplicable;
  extend = extend && pieces.size() == 1;
  for (const Piece& p : pieces) {
    if (p.isLine()) {
      if (extend) {
        isSingleLine = true;
        singleLine = p;
      }
      out.emplace_back(new arxgeom::LineAdapter(p.start, p.end));
      continue;
    }
    double a0 = p.sweep >= 0.0 ? p.startAngle : p.startAngle + p.sweep;
    double a1 = a0 + std::fabs(p.sweep);
    if (extend || p.isFullCircle()) a1 = a0;  // the whole circle
    out.emplace_back(new arxgeom::CircArcAdapter(p.center, p.normal, p.xAxis, p.radius, a0, a1));
  }
  return Acad::eOk;
}

arxgeom::Box3 boxOf(const CurveList& curves) {
  arxgeom::Box3 b;
  for (const auto& c : curves) b.add(c->box());
  return b;
}

// The line grown to its infinite line as far as the box (and its own ends) reach.
void growLine(CurveList& curves, const Piece& line, const arxgeom::Box3& box) {
  AcGeVector3d dir = line.end - line.start;
  if (dir.isZeroLength() || box.isEmpty()) return;
  dir.normalize();
  double lo = 0.0, hi = line.start.distanceTo(line.end);
  for (int k = 0; k < 8; ++k) {
    AcGePoint3d corner((k & 1) ? box.hi.x : box.lo.x, (k & 2) ? box.hi.y : box.lo.y, (k & 4) ? box.hi.z : box.lo.z);
    double s = (corner - line.start).dotProduct(dir);
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  const double margin = 1e-3 * (hi - lo) + 1.0;
  curves.clear();
  curves.emplace_back(new arxgeom::LineAdapter(line.start + dir * (lo - margin), line.start + dir * (hi + margin)));
}

}  // namespace

Acad::ErrorStatus intersectGeomEntity(const AcDbEntity* self, bool extendSelf, const AcDbEntity* other,
                                      bool extendOther, std::vector<AcGePoint3d>& points) {
  if (self == nullptr || other == nullptr) return Acad::eNullEntityPointer;
  CurveList a, b;
  bool lineA = false, lineB = false;
  Piece pa, pb;
  Acad::ErrorStatus es = curvesOf(self, extendSelf, a, lineA, pa);
  if (es != Acad::eOk) return es;
  es = curvesOf(other, extendOther, b, lineB, pb);
  if (es != Acad::eOk) return es;
  const arxgeom::Box3 boxA = boxOf(a), boxB = boxOf(b);
  if (lineA) growLine(a, pa, boxB);
  if (lineB) growLine(b, pb, boxA);

  arxgeom::Box3 all = boxA;
  all.add(boxB);
  const double size = all.diagonal() + 1e-3 * all.magnitude();
  const double mergeTol = arxgeom::relTol(arxgeom::kMergeRelTol, size);
  const double meetTol = arxgeom::relTol(arxgeom::kMeetRelTol, size);
  std::vector<AcGePoint3d> found;
  auto add = [&](const AcGePoint3d& p) {
    for (const AcGePoint3d& q : found)
      if (q.distanceTo(p) <= mergeTol) return;
    found.push_back(p);
  };
  for (const auto& ca : a)
    for (const auto& cb : b) {
      // A point-like piece meets the other curve where it lies on it.
      const arxgeom::ParamCurve* pieces[2] = {ca.get(), cb.get()};
      bool pointLike = false;
      for (int k = 0; k < 2; ++k) {
        const arxgeom::ParamCurve* c = pieces[k];
        if (c->kind() != arxgeom::CurveKind::kLine || c->endParam() > c->startParam()) continue;
        pointLike = true;
        const arxgeom::ParamCurve* o = pieces[1 - k];
        const AcGePoint3d p = c->pointAt(c->startParam());
        if (o->pointAt(o->closestParam(p)).distanceTo(p) <= meetTol) add(p);
        break;
      }
      if (pointLike) continue;
      arxgeom::IntersectResult r = arxgeom::intersectCurves(*ca, *cb);
      for (const arxgeom::Meeting& m : r.meetings) add(m.point);
    }
  points.insert(points.end(), found.begin(), found.end());
  return Acad::eOk;
}

}  // namespace arxdb
