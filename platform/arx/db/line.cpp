// Lines. The parameter is the distance from the start point, from 0 to the length.
#include "db_internal.h"
#include "dbents.h"
#include "entity_geom.h"

using arxdb::Piece;

namespace {
double onCurveTol(const Piece& p) { return arxdb::relTol(arxdb::kOnCurveRelTol, p.size()); }
}  // namespace

ACRX_CONS_DEFINE_MEMBERS(AcDbLine, AcDbCurve, 0)

AcDbLine::AcDbLine() : m_normal(AcGeVector3d::kZAxis), m_thickness(0.0) {}

AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : AcDbLine() {
  setStartPoint(start);
  setEndPoint(end);
}

AcDbLine::~AcDbLine() = default;

AcGePoint3d AcDbLine::startPoint() const { return m_start; }
AcGePoint3d AcDbLine::endPoint() const { return m_end; }
AcGeVector3d AcDbLine::normal() const { return m_normal; }
double AcDbLine::thickness() const { return m_thickness; }

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& point) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(point)) return Acad::eInvalidInput;
  m_start = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& point) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(point)) return Acad::eInvalidInput;
  m_end = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& normal) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isUsableNormal(normal)) return Acad::eInvalidInput;
  m_normal = normal.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setThickness(double thickness) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(thickness)) return Acad::eInvalidInput;
  m_thickness = thickness;
  return Acad::eOk;
}

bool AcDbLine::isClosed() const { return false; }
bool AcDbLine::isPeriodic() const { return false; }

Acad::ErrorStatus AcDbLine::getStartParam(double& param) const {
  param = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndParam(double& param) const {
  param = m_start.distanceTo(m_end);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getStartPoint(AcGePoint3d& point) const {
  point = m_start;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndPoint(AcGePoint3d& point) const {
  point = m_end;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getPointAtParam(double param, AcGePoint3d& point) const {
  Piece p = Piece::line(m_start, m_end);
  double len = p.length(), tol = onCurveTol(p);
  if (!arxdb::isFinite(param) || param < -tol || param > len + tol) return Acad::eInvalidInput;
  point = len > 0.0 ? p.pointAt(std::max(0.0, std::min(1.0, param / len))) : m_start;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  Piece p = Piece::line(m_start, m_end);
  double f = p.closestFraction(point);
  if (p.pointAt(f).distanceTo(point) > onCurveTol(p)) return Acad::eInvalidInput;
  param = f * p.length();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getDistAtParam(double param, double& dist) const {
  Piece p = Piece::line(m_start, m_end);
  double len = p.length(), tol = onCurveTol(p);
  if (!arxdb::isFinite(param) || param < -tol || param > len + tol) return Acad::eInvalidInput;
  dist = std::max(0.0, std::min(len, param));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getParamAtDist(double dist, double& param) const {
  return getDistAtParam(dist, param);  // distance and parameter are one here
}

Acad::ErrorStatus AcDbLine::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  AcGePoint3d unused;
  Acad::ErrorStatus es = getPointAtParam(param, unused);
  if (es != Acad::eOk) return es;
  if (m_start.isEqualTo(m_end)) return Acad::eDegenerateGeometry;
  firstDeriv = (m_end - m_start).normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getSecondDeriv(double param, AcGeVector3d& secDeriv) const {
  AcGePoint3d unused;
  Acad::ErrorStatus es = getPointAtParam(param, unused);
  if (es != Acad::eOk) return es;
  secDeriv = AcGeVector3d::kIdentity;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                              bool extend) const {
  if (!arxdb::isFinite(givenPoint)) return Acad::eInvalidInput;
  Piece p = Piece::line(m_start, m_end);
  pointOnCurve = extend && p.length() > 0.0 ? m_start + (m_end - m_start) * p.closestFraction(givenPoint, true)
                                            : p.pointAt(p.closestFraction(givenPoint));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
  if (params.isEmpty()) return Acad::eInvalidInput;
  Piece p = Piece::line(m_start, m_end);
  double len = p.length(), tol = onCurveTol(p);
  std::vector<double> fractions;
  for (double t : params) {
    if (!arxdb::isFinite(t) || t < -tol || t > len + tol) return Acad::eInvalidInput;
    if (len > 0.0) fractions.push_back(t / len);
  }
  std::vector<double> cuts = arxdb::innerCuts(fractions, len > 0.0 ? arxdb::relTol(arxdb::kCutRelTol, p.size()) / len : 1.0);
  cuts.push_back(1.0);
  double from = 0.0;
  for (double f : cuts) {
    AcDbLine* piece = static_cast<AcDbLine*>(clone());
    piece->m_start = p.pointAt(from);
    piece->m_end = p.pointAt(f);
    curveSegments.append(piece);
    from = f;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getArea(double& area) const {
  area = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::reverseCurve() {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  std::swap(m_start, m_end);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& xform) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  AcGePoint3d s = xform * m_start, e = xform * m_end;
  if (!arxdb::isFinite(s) || !arxdb::isFinite(e)) return Acad::eInvalidInput;
  m_start = s;
  m_end = e;
  AcGeVector3d n = xform * m_normal;
  if (arxdb::isUsableNormal(n)) m_normal = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  // A line lies in many planes: the one of its normal when that holds it, else one
  // through its direction.
  planarity = AcDb::kLinear;
  AcGeVector3d dir = m_end - m_start;
  if (dir.isZeroLength() || std::fabs(dir.normal().dotProduct(m_normal)) <= 1e-10) {
    plane.set(m_start, m_normal);
  } else {
    AcGeVector3d x, y;
    acgeArbitraryAxis(dir, x, y);
    plane.set(m_start, x);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getGeomExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
  bool empty = true;
  Piece::line(m_start, m_end).addExtents(minPoint, maxPoint, empty);
  return Acad::eOk;
}

AcRxObject* AcDbLine::clone() const {
  AcDbLine* c = new AcDbLine();
  c->m_start = m_start;
  c->m_end = m_end;
  c->m_normal = m_normal;
  c->m_thickness = m_thickness;
  copyEntityPropertiesTo(c);
  return c;
}
