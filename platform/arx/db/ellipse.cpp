// Ellipses and elliptical arcs. The parameter is the eccentric angle t of
//   P(t) = center + majorAxis cos t + minorAxis sin t,
// running counter-clockwise about the normal from the start parameter, in [0, 2 pi), to the
// end parameter, at most a turn further; a full turn is the closed ellipse. Angles (the
// constructor, startAngle, endAngle) are polar angles from the major axis.
#include <algorithm>
#include <cmath>

#include "db_internal.h"
#include "entity_geom.h"
#include "geom_status.h"
#include "nurbs_entities.h"

using arxgeom::EllipseArc;
using arxgeom::Status;

class AcDbEllipse::Impl {
 public:
  EllipseArc e;  // null when the ellipse was never given valid data
};

namespace {

const bool kIntersectorRegistered =
    (arxdb::registerIntersector(AcDbEllipse::desc(), &arxdb::intersectGeomEntity), true);

// t brought into the arc's range within its tolerance, trying whole turns too (a caller may
// hand in t - 2 pi for a point past the seam).
bool inEllipseRange(const EllipseArc& e, double& t) {
  if (!arxgeom::isFinite(t)) return false;
  for (double shift : {0.0, arxdb::kTwoPi, -arxdb::kTwoPi}) {
    double u = t + shift;
    if (e.inRange(u)) {
      t = std::max(e.startParam(), std::min(e.endParam(), u));
      return true;
    }
  }
  return false;
}

// The same axes as a whole turn.
EllipseArc fullEllipse(const EllipseArc& e) {
  EllipseArc full = e;
  EllipseArc::build(e.center(), e.normal(), e.majorAxis(), e.radiusRatio(), 0.0, arxdb::kTwoPi, full);
  return full;
}

}  // namespace

ACRX_CONS_DEFINE_MEMBERS(AcDbEllipse, AcDbCurve, 0)

const EllipseArc& AcDbCurveGeomAccess::ellipse(const AcDbEllipse* e) { return e->m_impl->e; }

AcDbEllipse::AcDbEllipse() : m_impl(new Impl) { (void)kIntersectorRegistered; }

AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                         double radiusRatio, double startAngle, double endAngle)
    : AcDbEllipse() {
  // Bad data leaves the null ellipse, which every query reports as degenerate.
  EllipseArc::buildFromAngles(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle, m_impl->e);
}

AcDbEllipse::~AcDbEllipse() { delete m_impl; }

AcGePoint3d AcDbEllipse::center() const { return m_impl->e.center(); }
AcGeVector3d AcDbEllipse::normal() const { return m_impl->e.normal(); }
AcGeVector3d AcDbEllipse::majorAxis() const { return m_impl->e.majorAxis(); }
AcGeVector3d AcDbEllipse::minorAxis() const { return m_impl->e.minorAxis(); }
double AcDbEllipse::radiusRatio() const { return m_impl->e.radiusRatio(); }
double AcDbEllipse::startAngle() const { return m_impl->e.startAngle(); }
double AcDbEllipse::endAngle() const { return m_impl->e.endAngle(); }

double AcDbEllipse::paramAtAngle(double angle) const {
  return EllipseArc::paramAtAngle(angle, m_impl->e.radiusRatio());
}

double AcDbEllipse::angleAtParam(double param) const {
  return EllipseArc::angleAtParam(param, m_impl->e.radiusRatio());
}

Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                                   const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                                   double endAngle) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  EllipseArc e;
  Status st = EllipseArc::buildFromAngles(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle, e);
  if (!arxgeom::ok(st)) return arxgeom::toAcadStatus(st);
  m_impl->e = e;
  return Acad::eOk;
}

namespace {
// A changed copy of e from the same parameters, or a status and e untouched.
Acad::ErrorStatus rebuild(EllipseArc& e, const AcGePoint3d& center, double ratio, double startParam,
                          double endParam) {
  if (e.isNull()) return Acad::eDegenerateGeometry;
  EllipseArc out;
  Status st = EllipseArc::build(center, e.normal(), e.majorAxis(), ratio, startParam, endParam, out);
  if (!arxgeom::ok(st)) return arxgeom::toAcadStatus(st);
  e = out;
  return Acad::eOk;
}
}  // namespace

Acad::ErrorStatus AcDbEllipse::setCenter(const AcGePoint3d& center) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  const EllipseArc& e = m_impl->e;
  return rebuild(m_impl->e, center, e.radiusRatio(), e.startParam(), e.endParam());
}

Acad::ErrorStatus AcDbEllipse::setRadiusRatio(double ratio) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // The parameters stay; the angles follow the new ratio.
  const EllipseArc& e = m_impl->e;
  return rebuild(m_impl->e, e.center(), ratio, e.startParam(), e.endParam());
}

Acad::ErrorStatus AcDbEllipse::setStartAngle(double angle) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxgeom::isFinite(angle)) return Acad::eInvalidInput;
  const EllipseArc& e = m_impl->e;
  return rebuild(m_impl->e, e.center(), e.radiusRatio(), paramAtAngle(angle), e.endParam());
}

Acad::ErrorStatus AcDbEllipse::setEndAngle(double angle) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxgeom::isFinite(angle)) return Acad::eInvalidInput;
  const EllipseArc& e = m_impl->e;
  return rebuild(m_impl->e, e.center(), e.radiusRatio(), e.startParam(), paramAtAngle(angle));
}

bool AcDbEllipse::isClosed() const { return m_impl->e.isClosed(); }
bool AcDbEllipse::isPeriodic() const { return m_impl->e.isClosed(); }

Acad::ErrorStatus AcDbEllipse::getStartParam(double& param) const {
  if (m_impl->e.isNull()) return Acad::eDegenerateGeometry;
  param = m_impl->e.startParam();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getEndParam(double& param) const {
  if (m_impl->e.isNull()) return Acad::eDegenerateGeometry;
  param = m_impl->e.endParam();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getStartPoint(AcGePoint3d& point) const {
  if (m_impl->e.isNull()) return Acad::eDegenerateGeometry;
  point = m_impl->e.startPoint();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getEndPoint(AcGePoint3d& point) const {
  const EllipseArc& e = m_impl->e;
  if (e.isNull()) return Acad::eDegenerateGeometry;
  // A closed ellipse ends exactly where it starts.
  point = e.isClosed() ? e.startPoint() : e.endPoint();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPointAtParam(double param, AcGePoint3d& point) const {
  const EllipseArc& e = m_impl->e;
  if (e.isNull()) return Acad::eDegenerateGeometry;
  if (!inEllipseRange(e, param)) return Acad::eInvalidInput;
  point = e.pointAt(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  const EllipseArc& e = m_impl->e;
  if (e.isNull()) return Acad::eDegenerateGeometry;
  double t = 0.0;
  Status st = e.paramAtPoint(point, t);
  if (!arxgeom::ok(st)) return arxgeom::toAcadStatus(st);
  param = t;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getDistAtParam(double param, double& dist) const {
  const EllipseArc& e = m_impl->e;
  if (e.isNull()) return Acad::eDegenerateGeometry;
  if (!inEllipseRange(e, param)) return Acad::eInvalidInput;
  dist = e.distAtParam(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getParamAtDist(double dist, double& param) const {
  const EllipseArc& e = m_impl->e;
  if (e.isNull()) return Acad::eDegenerateGeometry;
  double t = 0.0;
  Status st = e.paramAtDist(dist, t);
  if (!arxgeom::ok(st)) return arxgeom::toAcadStatus(st);
  param = t;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  const EllipseArc& e = m_impl->e;
  if (e.isNull()) return Acad::eDegenerateGeometry;
  if (!inEllipseRange(e, param)) return Acad::eInvalidInput;
  AcGeVector3d d[2];
  e.evaluate(param, 1, d);
  firstDeriv = d[1];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getSecondDeriv(double param, AcGeVector3d& secDeriv) const {
  const EllipseArc& e = m_impl->e;
  if (e.isNull()) return Acad::eDegenerateGeometry;
  if (!inEllipseRange(e, param)) return Acad::eInvalidInput;
  AcGeVector3d d[3];
  e.evaluate(param, 2, d);
  secDeriv = d[2];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                                 bool extend) const {
  const EllipseArc& e = m_impl->e;
  if (e.isNull()) return Acad::eDegenerateGeometry;
  if (!arxgeom::isFinite(givenPoint)) return Acad::eInvalidInput;
  const EllipseArc use = extend && !e.isClosed() ? fullEllipse(e) : e;
  // A closed ellipse has no ends for the polish to stop at.
  const double lo = use.isClosed() ? -arxdb::kTwoPi : use.startParam();
  const double hi = use.isClosed() ? 3.0 * arxdb::kTwoPi : use.endParam();
  const double t = arxdb::polishClosestParam([&use](double u, AcGeVector3d* d) { use.evaluate(u, 2, d); },
                                             givenPoint, use.closestParam(givenPoint), lo, hi);
  pointOnCurve = use.pointAt(t);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
  const EllipseArc& e = m_impl->e;
  if (e.isNull()) return Acad::eDegenerateGeometry;
  if (params.isEmpty()) return Acad::eInvalidInput;
  std::vector<double> cuts;
  for (double t : params) {
    if (!inEllipseRange(e, t)) return Acad::eInvalidInput;
    cuts.push_back(t);
  }
  const double size = 2.0 * e.majorRadius() + 1e-3 * (e.center().asVector().length() + e.majorRadius());
  cuts = arxdb::keptCuts(cuts, [&e](double t) { return e.distAtParam(t); }, e.startParam(), e.length(),
                         e.isClosed(), arxdb::relTol(arxdb::kCutRelTol, size));
  std::vector<EllipseArc> pieces;
  Status st = e.split(cuts, pieces);
  if (!arxgeom::ok(st)) return arxgeom::toAcadStatus(st);
  for (const EllipseArc& piece : pieces) {
    AcDbEllipse* out = static_cast<AcDbEllipse*>(clone());
    out->m_impl->e = piece;
    curveSegments.append(out);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getArea(double& area) const {
  const EllipseArc& e = m_impl->e;
  if (e.isNull()) return Acad::eDegenerateGeometry;
  // The region between the arc and its chord: in the eccentric angle the sector from the
  // centre is a b sweep / 2, less the triangle of the centre and the two ends.
  const double ab = e.majorRadius() * e.minorRadius();
  const double sweep = e.endParam() - e.startParam();
  area = e.isClosed() ? arxdb::kPi * ab : 0.5 * ab * (sweep - std::sin(sweep));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::reverseCurve() {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  const EllipseArc& e = m_impl->e;
  if (e.isNull()) return Acad::eDegenerateGeometry;
  // About the opposite normal the minor axis turns round, so P'(s) = P(-s).
  EllipseArc out;
  Status st = EllipseArc::build(e.center(), -e.normal(), e.majorAxis(), e.radiusRatio(), -e.endParam(),
                                -e.startParam(), out);
  if (!arxgeom::ok(st)) return arxgeom::toAcadStatus(st);
  m_impl->e = out;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::transformBy(const AcGeMatrix3d& xform) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (m_impl->e.isNull()) return Acad::eDegenerateGeometry;
  EllipseArc e = m_impl->e;
  Status st = e.transformBy(xform);
  if (!arxgeom::ok(st)) return arxgeom::toAcadStatus(st);
  m_impl->e = e;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  const EllipseArc& e = m_impl->e;
  if (e.isNull()) {
    planarity = AcDb::kNonPlanar;
    return Acad::eDegenerateGeometry;
  }
  e.getPlane(plane);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getGeomExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
  const EllipseArc& e = m_impl->e;
  if (e.isNull()) return Acad::eInvalidExtents;
  arxgeom::Box3 box;
  double deviation = 0.0;
  e.bound(e.startParam(), e.endParam(), box, deviation);
  minPoint = box.lo;
  maxPoint = box.hi;
  return Acad::eOk;
}

AcRxObject* AcDbEllipse::clone() const {
  AcDbEllipse* c = new AcDbEllipse();
  c->m_impl->e = m_impl->e;
  copyEntityPropertiesTo(c);
  return c;
}
