// Arcs. Angles are kept in [0, 2 pi) in the arbitrary-axis frame of the normal; the arc
// runs counter-clockwise about its normal from the start angle to the end angle, and an
// end angle equal to the start angle makes a full turn. The parameter is the angle, from
// the start angle to the end angle (made greater than the start by adding 2 pi).
#include "db_internal.h"
#include "dbents.h"
#include "entity_geom.h"

using arxdb::Piece;

namespace {

double sweepOf(double start, double end) {
  double s = end - start;
  return s <= 0.0 ? s + arxdb::kTwoPi : s;
}

double onCurveTol(const Piece& p) { return arxdb::relTol(arxdb::kOnCurveRelTol, p.size()); }

// The parameter brought into [start, start + sweep] within tol, trying whole turns too.
bool inArcRange(double& t, double start, double sweep, double tolAngle) {
  if (!arxdb::isFinite(t)) return false;
  for (double shift : {0.0, arxdb::kTwoPi, -arxdb::kTwoPi}) {
    double u = t + shift;
    if (u >= start - tolAngle && u <= start + sweep + tolAngle) {
      t = std::max(start, std::min(start + sweep, u));
      return true;
    }
  }
  return false;
}

}  // namespace

ACRX_CONS_DEFINE_MEMBERS(AcDbArc, AcDbCurve, 0)

AcDbArc::AcDbArc()
    : m_normal(AcGeVector3d::kZAxis), m_radius(0.0), m_startAngle(0.0), m_endAngle(0.0), m_thickness(0.0) {}

AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
    : AcDbArc(center, AcGeVector3d::kZAxis, radius, startAngle, endAngle) {}

AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : AcDbArc() {
  setCenter(center);
  setNormal(normal);
  setRadius(radius);
  setStartAngle(startAngle);
  setEndAngle(endAngle);
}

AcDbArc::~AcDbArc() = default;

AcGePoint3d AcDbArc::center() const { return m_center; }
double AcDbArc::radius() const { return m_radius; }
double AcDbArc::startAngle() const { return m_startAngle; }
double AcDbArc::endAngle() const { return m_endAngle; }
AcGeVector3d AcDbArc::normal() const { return m_normal; }
double AcDbArc::thickness() const { return m_thickness; }

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& center) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(center)) return Acad::eInvalidInput;
  m_center = center;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setRadius(double radius) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(radius) || radius <= 0.0) return Acad::eInvalidInput;
  m_radius = radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setStartAngle(double angle) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(angle)) return Acad::eInvalidInput;
  m_startAngle = arxdb::normalizeAngle(angle);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setEndAngle(double angle) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(angle)) return Acad::eInvalidInput;
  m_endAngle = arxdb::normalizeAngle(angle);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& normal) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isUsableNormal(normal)) return Acad::eInvalidInput;
  m_normal = normal.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setThickness(double thickness) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(thickness)) return Acad::eInvalidInput;
  m_thickness = thickness;
  return Acad::eOk;
}

bool AcDbArc::isClosed() const { return false; }
bool AcDbArc::isPeriodic() const { return false; }

Acad::ErrorStatus AcDbArc::getStartParam(double& param) const {
  param = m_startAngle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getEndParam(double& param) const {
  param = m_startAngle + sweepOf(m_startAngle, m_endAngle);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getStartPoint(AcGePoint3d& point) const {
  if (m_radius <= 0.0) return Acad::eDegenerateGeometry;
  point = Piece::arcEndPoint(m_center, m_normal, m_radius, m_startAngle, sweepOf(m_startAngle, m_endAngle), false);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getEndPoint(AcGePoint3d& point) const {
  if (m_radius <= 0.0) return Acad::eDegenerateGeometry;
  point = Piece::arcEndPoint(m_center, m_normal, m_radius, m_startAngle, sweepOf(m_startAngle, m_endAngle), true);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getPointAtParam(double param, AcGePoint3d& point) const {
  if (m_radius <= 0.0) return Acad::eDegenerateGeometry;
  double sweep = sweepOf(m_startAngle, m_endAngle);
  // The tolerance depends on the centre and radius only: no piece is made for it.
  Piece frame;
  frame.kind = Piece::Kind::kArc;
  frame.center = m_center;
  frame.radius = m_radius;
  if (!inArcRange(param, m_startAngle, sweep, onCurveTol(frame) / m_radius)) return Acad::eInvalidInput;
  point = Piece::arcPointAt(m_center, m_normal, m_radius, m_startAngle, sweep, (param - m_startAngle) / sweep);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  if (m_radius <= 0.0) return Acad::eDegenerateGeometry;
  double sweep = sweepOf(m_startAngle, m_endAngle);
  Piece p = Piece::arc(m_center, m_normal, m_radius, m_startAngle, sweep);
  double f = p.closestFraction(point);
  if (p.pointAt(f).distanceTo(point) > onCurveTol(p)) return Acad::eInvalidInput;
  param = m_startAngle + f * sweep;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getDistAtParam(double param, double& dist) const {
  if (m_radius <= 0.0) return Acad::eDegenerateGeometry;
  double sweep = sweepOf(m_startAngle, m_endAngle);
  Piece p = Piece::arc(m_center, m_normal, m_radius, m_startAngle, sweep);
  if (!inArcRange(param, m_startAngle, sweep, onCurveTol(p) / m_radius)) return Acad::eInvalidInput;
  dist = m_radius * (param - m_startAngle);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getParamAtDist(double dist, double& param) const {
  if (m_radius <= 0.0) return Acad::eDegenerateGeometry;
  double sweep = sweepOf(m_startAngle, m_endAngle);
  double len = m_radius * sweep;
  double tol = onCurveTol(Piece::arc(m_center, m_normal, m_radius, m_startAngle, sweep));
  if (!arxdb::isFinite(dist) || dist < -tol || dist > len + tol) return Acad::eInvalidInput;
  param = m_startAngle + std::max(0.0, std::min(len, dist)) / m_radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  AcGePoint3d unused;
  Acad::ErrorStatus es = getPointAtParam(param, unused);
  if (es != Acad::eOk) return es;
  // By the angle: the parameter is the angle itself.
  Piece p = Piece::arc(m_center, m_normal, m_radius, param, 1.0);
  firstDeriv = p.derivAt(0.0);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getSecondDeriv(double param, AcGeVector3d& secDeriv) const {
  AcGePoint3d unused;
  Acad::ErrorStatus es = getPointAtParam(param, unused);
  if (es != Acad::eOk) return es;
  Piece p = Piece::arc(m_center, m_normal, m_radius, param, 1.0);
  secDeriv = p.secondDerivAt(0.0);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                             bool extend) const {
  if (m_radius <= 0.0) return Acad::eDegenerateGeometry;
  if (!arxdb::isFinite(givenPoint)) return Acad::eInvalidInput;
  Piece p = Piece::arc(m_center, m_normal, m_radius, m_startAngle, extend ? arxdb::kTwoPi
                                                                          : sweepOf(m_startAngle, m_endAngle));
  pointOnCurve = p.pointAt(p.closestFraction(givenPoint));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
  if (m_radius <= 0.0) return Acad::eDegenerateGeometry;
  if (params.isEmpty()) return Acad::eInvalidInput;
  double sweep = sweepOf(m_startAngle, m_endAngle);
  Piece p = Piece::arc(m_center, m_normal, m_radius, m_startAngle, sweep);
  double tolAngle = onCurveTol(p) / m_radius;
  std::vector<double> fractions;
  for (double t : params) {
    if (!inArcRange(t, m_startAngle, sweep, tolAngle)) return Acad::eInvalidInput;
    fractions.push_back((t - m_startAngle) / sweep);
  }
  double cutTol = arxdb::relTol(arxdb::kCutRelTol, p.size()) / p.length();
  std::vector<double> cuts = arxdb::innerCuts(fractions, cutTol);
  cuts.push_back(1.0);
  double from = 0.0;
  for (double f : cuts) {
    AcDbArc* piece = static_cast<AcDbArc*>(clone());
    piece->m_startAngle = arxdb::normalizeAngle(m_startAngle + from * sweep);
    piece->m_endAngle = f == 1.0 ? m_endAngle : arxdb::normalizeAngle(m_startAngle + f * sweep);
    curveSegments.append(piece);
    from = f;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getArea(double& area) const {
  // The region between the arc and its chord.
  double s = sweepOf(m_startAngle, m_endAngle);
  area = 0.5 * m_radius * m_radius * (s - std::sin(s));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::reverseCurve() {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (m_radius <= 0.0) return Acad::eDegenerateGeometry;
  // Counter-clockwise about the opposite normal is the same arc walked backwards.
  double sweep = sweepOf(m_startAngle, m_endAngle);
  Piece old = Piece::arc(m_center, m_normal, m_radius, m_startAngle, sweep);
  Piece flipped = Piece::arc(m_center, -m_normal, m_radius, 0.0, arxdb::kTwoPi);
  m_normal = -m_normal;
  m_startAngle = flipped.angleOf(old.end);
  m_endAngle = arxdb::normalizeAngle(m_startAngle + sweep);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& xform) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!xform.isUniScaledOrtho()) return Acad::eCannotScaleNonUniformly;
  double sweep = sweepOf(m_startAngle, m_endAngle);
  Piece old = Piece::arc(m_center, m_normal, m_radius, m_startAngle, sweep);
  AcGeVector3d n = xform * m_normal;
  AcGePoint3d c = xform * m_center;
  double r = m_radius * (xform * old.xAxis).length();
  if (!arxdb::isUsableNormal(n) || !arxdb::isFinite(c) || !(r > 0.0) || !arxdb::isFinite(r))
    return Acad::eInvalidInput;
  n.normalize();
  // A mirror turns the arc round: it then runs from the image of its end.
  bool kept = (xform * old.xAxis).crossProduct(xform * old.yAxis).dotProduct(n) > 0.0;
  Piece frame = Piece::arc(c, n, r, 0.0, arxdb::kTwoPi);
  AcGePoint3d from = xform * (kept ? old.start : old.end);
  m_center = c;
  m_normal = n;
  m_radius = r;
  m_startAngle = frame.angleOf(from);
  m_endAngle = arxdb::normalizeAngle(m_startAngle + sweep);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane.set(m_center, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getGeomExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
  bool empty = true;
  Piece::arc(m_center, m_normal, m_radius, m_startAngle, sweepOf(m_startAngle, m_endAngle))
      .addExtents(minPoint, maxPoint, empty);
  return Acad::eOk;
}

AcRxObject* AcDbArc::clone() const {
  AcDbArc* c = new AcDbArc();
  c->m_center = m_center;
  c->m_normal = m_normal;
  c->m_radius = m_radius;
  c->m_startAngle = m_startAngle;
  c->m_endAngle = m_endAngle;
  c->m_thickness = m_thickness;
  copyEntityPropertiesTo(c);
  return c;
}
