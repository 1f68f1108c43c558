// Circles. The parameter is the angle in the arbitrary-axis frame of the normal, from 0
// to 2 pi; start and end point are the point at angle 0.
#include "db_internal.h"
#include "dbents.h"
#include "entity_geom.h"

using arxdb::Piece;

namespace {
double onCurveTol(const Piece& p) { return arxdb::relTol(arxdb::kOnCurveRelTol, p.size()); }
}  // namespace

ACRX_CONS_DEFINE_MEMBERS(AcDbCircle, AcDbCurve, 0)

AcDbCircle::AcDbCircle() : m_normal(AcGeVector3d::kZAxis), m_radius(0.0), m_thickness(0.0) {}

AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius) : AcDbCircle() {
  setCenter(center);
  setNormal(normal);
  setRadius(radius);
}

AcDbCircle::~AcDbCircle() = default;

AcGePoint3d AcDbCircle::center() const { return m_center; }
double AcDbCircle::radius() const { return m_radius; }
AcGeVector3d AcDbCircle::normal() const { return m_normal; }
double AcDbCircle::thickness() const { return m_thickness; }

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& center) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(center)) return Acad::eInvalidInput;
  m_center = center;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setRadius(double radius) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(radius) || radius <= 0.0) return Acad::eInvalidInput;
  m_radius = radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& normal) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isUsableNormal(normal)) return Acad::eInvalidInput;
  m_normal = normal.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setThickness(double thickness) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(thickness)) return Acad::eInvalidInput;
  m_thickness = thickness;
  return Acad::eOk;
}

bool AcDbCircle::isClosed() const { return true; }
bool AcDbCircle::isPeriodic() const { return true; }

Acad::ErrorStatus AcDbCircle::getStartParam(double& param) const {
  param = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getEndParam(double& param) const {
  param = arxdb::kTwoPi;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getStartPoint(AcGePoint3d& point) const {
  if (m_radius <= 0.0) return Acad::eDegenerateGeometry;
  point = Piece::arc(m_center, m_normal, m_radius, 0.0, arxdb::kTwoPi).start;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getEndPoint(AcGePoint3d& point) const { return getStartPoint(point); }

Acad::ErrorStatus AcDbCircle::getPointAtParam(double param, AcGePoint3d& point) const {
  if (m_radius <= 0.0) return Acad::eDegenerateGeometry;
  Piece p = Piece::arc(m_center, m_normal, m_radius, 0.0, arxdb::kTwoPi);
  double tolAngle = onCurveTol(p) / m_radius;
  if (!arxdb::isFinite(param) || param < -tolAngle || param > arxdb::kTwoPi + tolAngle) return Acad::eInvalidInput;
  point = (param <= 0.0 || param >= arxdb::kTwoPi) ? p.start : p.pointAtAngle(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  if (m_radius <= 0.0) return Acad::eDegenerateGeometry;
  Piece p = Piece::arc(m_center, m_normal, m_radius, 0.0, arxdb::kTwoPi);
  double f = p.closestFraction(point);
  if (p.pointAt(f).distanceTo(point) > onCurveTol(p)) return Acad::eInvalidInput;
  // A point at the seam has the start parameter.
  param = (1.0 - f) * arxdb::kTwoPi * m_radius <= onCurveTol(p) ? 0.0 : f * arxdb::kTwoPi;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getDistAtParam(double param, double& dist) const {
  if (m_radius <= 0.0) return Acad::eDegenerateGeometry;
  double tolAngle = onCurveTol(Piece::arc(m_center, m_normal, m_radius, 0.0, arxdb::kTwoPi)) / m_radius;
  if (!arxdb::isFinite(param) || param < -tolAngle || param > arxdb::kTwoPi + tolAngle) return Acad::eInvalidInput;
  dist = m_radius * std::max(0.0, std::min(arxdb::kTwoPi, param));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getParamAtDist(double dist, double& param) const {
  if (m_radius <= 0.0) return Acad::eDegenerateGeometry;
  double len = arxdb::kTwoPi * m_radius;
  double tol = onCurveTol(Piece::arc(m_center, m_normal, m_radius, 0.0, arxdb::kTwoPi));
  if (!arxdb::isFinite(dist) || dist < -tol || dist > len + tol) return Acad::eInvalidInput;
  param = std::max(0.0, std::min(len, dist)) / m_radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  AcGePoint3d unused;
  Acad::ErrorStatus es = getPointAtParam(param, unused);
  if (es != Acad::eOk) return es;
  firstDeriv = Piece::arc(m_center, m_normal, m_radius, param, 1.0).derivAt(0.0);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getSecondDeriv(double param, AcGeVector3d& secDeriv) const {
  AcGePoint3d unused;
  Acad::ErrorStatus es = getPointAtParam(param, unused);
  if (es != Acad::eOk) return es;
  secDeriv = Piece::arc(m_center, m_normal, m_radius, param, 1.0).secondDerivAt(0.0);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                                bool extend) const {
  (void)extend;
  if (m_radius <= 0.0) return Acad::eDegenerateGeometry;
  if (!arxdb::isFinite(givenPoint)) return Acad::eInvalidInput;
  Piece p = Piece::arc(m_center, m_normal, m_radius, 0.0, arxdb::kTwoPi);
  pointOnCurve = p.pointAt(p.closestFraction(givenPoint));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
  if (m_radius <= 0.0) return Acad::eDegenerateGeometry;
  if (params.isEmpty()) return Acad::eInvalidInput;
  Piece p = Piece::arc(m_center, m_normal, m_radius, 0.0, arxdb::kTwoPi);
  double tolAngle = onCurveTol(p) / m_radius;
  std::vector<double> angles;
  for (double t : params) {
    if (!arxdb::isFinite(t) || t < -tolAngle || t > arxdb::kTwoPi + tolAngle) return Acad::eInvalidInput;
    angles.push_back(arxdb::normalizeAngle(t));
  }
  std::sort(angles.begin(), angles.end());
  // Cuts closer than the cut tolerance (across the seam too) are one cut.
  double cutAngle = arxdb::relTol(arxdb::kCutRelTol, p.size()) / m_radius;
  std::vector<double> cuts;
  for (double a : angles)
    if (cuts.empty() || a - cuts.back() > cutAngle) cuts.push_back(a);
  if (cuts.size() > 1 && cuts.front() + arxdb::kTwoPi - cuts.back() <= cutAngle) cuts.pop_back();
  // k cuts make k arcs, the last one back to the first cut.
  for (std::size_t k = 0; k < cuts.size(); ++k) {
    double to = k + 1 < cuts.size() ? cuts[k + 1] : cuts.front();
    AcDbArc* arc = new AcDbArc(m_center, m_normal, m_radius, cuts[k], to);
    arc->setThickness(m_thickness);
    copyEntityPropertiesTo(arc);
    curveSegments.append(arc);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getArea(double& area) const {
  area = arxdb::kPi * m_radius * m_radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::reverseCurve() {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  m_normal = -m_normal;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& xform) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!xform.isUniScaledOrtho()) return Acad::eCannotScaleNonUniformly;
  AcGeVector3d x, y;
  acgeArbitraryAxis(m_normal, x, y);
  AcGeVector3d n = xform * m_normal;
  AcGePoint3d c = xform * m_center;
  double r = m_radius * (xform * x).length();
  if (!arxdb::isUsableNormal(n) || !arxdb::isFinite(c) || !arxdb::isFinite(r)) return Acad::eInvalidInput;
  m_center = c;
  m_normal = n.normal();
  if (r > 0.0) m_radius = r;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane.set(m_center, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getGeomExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
  bool empty = true;
  Piece::arc(m_center, m_normal, m_radius, 0.0, arxdb::kTwoPi).addExtents(minPoint, maxPoint, empty);
  return Acad::eOk;
}

AcRxObject* AcDbCircle::clone() const {
  AcDbCircle* c = new AcDbCircle();
  c->m_center = m_center;
  c->m_normal = m_normal;
  c->m_radius = m_radius;
  c->m_thickness = m_thickness;
  copyEntityPropertiesTo(c);
  return c;
}
