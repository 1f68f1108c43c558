// Lightweight polylines: 2D vertices in the frame of the normal at the elevation.
#include <vector>

#include "db_internal.h"
#include "dbents.h"
#include "dbpl.h"
#include "entity_geom.h"
#include "polyexplode.h"

using arxdb::Chain;
using arxdb::Piece;

class AcDbPolyline::Impl {
 public:
  struct Vertex {
    AcGePoint2d point;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    Adesk::Int32 identifier = 0;
  };
  std::vector<Vertex> vertices;
  bool closed = false;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  double elevation = 0.0;
  double thickness = 0.0;
  double constantWidth = 0.0;  // the width of vertices added with a negative width

  Chain chain() const {
    Chain c;
    c.closed = closed;
    c.setPlaneFrame(normal);
    c.vertices.reserve(vertices.size());
    for (const Vertex& v : vertices) {
      Chain::Vertex cv;
      cv.point.set(v.point.x, v.point.y, elevation);
      cv.bulge = v.bulge;
      cv.startWidth = v.startWidth;
      cv.endWidth = v.endWidth;
      c.vertices.push_back(cv);
    }
    return c;
  }
  void setFrom(const Chain& c) {
    vertices.resize(c.vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      vertices[i].point.set(c.vertices[i].point.x, c.vertices[i].point.y);
      vertices[i].bulge = c.vertices[i].bulge;
      vertices[i].startWidth = c.vertices[i].startWidth;
      vertices[i].endWidth = c.vertices[i].endWidth;
    }
    closed = c.closed;
    normal = c.normal;
  }
  bool validIndex(unsigned int index) const { return index < vertices.size(); }
};

void AcDbStubAccess::chainOf(const AcDbPolyline* pline, Chain& chain) { chain = pline->m_impl->chain(); }

ACRX_CONS_DEFINE_MEMBERS(AcDbPolyline, AcDbCurve, 0)

AcDbPolyline::AcDbPolyline() : m_impl(new Impl) {}

AcDbPolyline::AcDbPolyline(unsigned int numVerts) : m_impl(new Impl) {
  if (numVerts < 1u << 20) m_impl->vertices.reserve(numVerts);
}

AcDbPolyline::~AcDbPolyline() { delete m_impl; }

#if ARX_RELEASE <= 17
Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge,
                                            double startWidth, double endWidth) {
  const Adesk::Int32 vertexIdentifier = 0;
#else
Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge,
                                            double startWidth, double endWidth, Adesk::Int32 vertexIdentifier) {
#endif
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (index > m_impl->vertices.size()) return Acad::eInvalidIndex;
  if (!arxdb::isFinite(point) || !arxdb::isFinite(bulge) || std::isnan(startWidth) || std::isnan(endWidth) ||
      std::isinf(startWidth) || std::isinf(endWidth))
    return Acad::eInvalidInput;
  Impl::Vertex v;
  v.point = point;
  v.bulge = bulge;
  // A negative width asks for the polyline's own width.
  v.startWidth = startWidth < 0.0 ? m_impl->constantWidth : startWidth;
  v.endWidth = endWidth < 0.0 ? m_impl->constantWidth : endWidth;
  v.identifier = vertexIdentifier;
  m_impl->vertices.insert(m_impl->vertices.begin() + index, v);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!m_impl->validIndex(index)) return Acad::eInvalidIndex;
  m_impl->vertices.erase(m_impl->vertices.begin() + index);
  return Acad::eOk;
}

unsigned int AcDbPolyline::numVerts() const { return static_cast<unsigned int>(m_impl->vertices.size()); }

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& point) const {
  if (!m_impl->validIndex(index)) return Acad::eInvalidIndex;
  point = m_impl->vertices[index].point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& point) const {
  if (!m_impl->validIndex(index)) return Acad::eInvalidIndex;
  Chain c = m_impl->chain();
  point = c.toWorld(c.vertices[index].point);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int index, const AcGePoint2d& point) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!m_impl->validIndex(index)) return Acad::eInvalidIndex;
  if (!arxdb::isFinite(point)) return Acad::eInvalidInput;
  m_impl->vertices[index].point = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
  if (!m_impl->validIndex(index)) return Acad::eInvalidIndex;
  bulge = m_impl->vertices[index].bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int index, double bulge) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!m_impl->validIndex(index)) return Acad::eInvalidIndex;
  if (!arxdb::isFinite(bulge)) return Acad::eInvalidInput;
  m_impl->vertices[index].bulge = bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const {
  if (!m_impl->validIndex(index)) return Acad::eInvalidIndex;
  startWidth = m_impl->vertices[index].startWidth;
  endWidth = m_impl->vertices[index].endWidth;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!m_impl->validIndex(index)) return Acad::eInvalidIndex;
  if (!arxdb::isFinite(startWidth) || !arxdb::isFinite(endWidth) || startWidth < 0.0 || endWidth < 0.0)
    return Acad::eInvalidInput;
  m_impl->vertices[index].startWidth = startWidth;
  m_impl->vertices[index].endWidth = endWidth;
  return Acad::eOk;
}

AcDbPolyline::SegType AcDbPolyline::segType(unsigned int index) const {
  std::size_t n = m_impl->vertices.size();
  if (n == 0) return kEmpty;
  if (n == 1) return kPoint;
  std::size_t segments = m_impl->closed ? n : n - 1;
  if (index >= segments) return kEmpty;
  const Impl::Vertex& a = m_impl->vertices[index];
  const Impl::Vertex& b = m_impl->vertices[(index + 1) % n];
  if (a.point.isEqualTo(b.point)) return kCoincident;
  return a.bulge != 0.0 ? kArc : kLine;
}

bool AcDbPolyline::closed() const { return m_impl->closed; }

void AcDbPolyline::setClosed(bool closed) {
  if (assertWriteEnabled() == Acad::eOk) m_impl->closed = closed;
}

AcGeVector3d AcDbPolyline::normal() const { return m_impl->normal; }

Acad::ErrorStatus AcDbPolyline::setNormal(const AcGeVector3d& normal) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isUsableNormal(normal)) return Acad::eInvalidInput;
  m_impl->normal = normal.normal();
  return Acad::eOk;
}

double AcDbPolyline::elevation() const { return m_impl->elevation; }

void AcDbPolyline::setElevation(double elevation) {
  if (assertWriteEnabled() == Acad::eOk && arxdb::isFinite(elevation)) m_impl->elevation = elevation;
}

Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const {
  if (m_impl->vertices.empty()) {
    width = m_impl->constantWidth;
    return Acad::eOk;
  }
  double w = m_impl->vertices.front().startWidth;
  for (const Impl::Vertex& v : m_impl->vertices)
    if (v.startWidth != w || v.endWidth != w) return Acad::eInvalidInput;
  width = w;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double width) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(width) || width < 0.0) return Acad::eInvalidInput;
  m_impl->constantWidth = width;
  for (Impl::Vertex& v : m_impl->vertices) v.startWidth = v.endWidth = width;
  return Acad::eOk;
}

bool AcDbPolyline::hasWidth() const {
  for (const Impl::Vertex& v : m_impl->vertices)
    if (v.startWidth != 0.0 || v.endWidth != 0.0) return true;
  return false;
}

bool AcDbPolyline::hasBulges() const {
  for (const Impl::Vertex& v : m_impl->vertices)
    if (v.bulge != 0.0) return true;
  return false;
}

bool AcDbPolyline::isOnlyLines() const { return !hasBulges(); }

double AcDbPolyline::thickness() const { return m_impl->thickness; }

Acad::ErrorStatus AcDbPolyline::setThickness(double thickness) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(thickness)) return Acad::eInvalidInput;
  m_impl->thickness = thickness;
  return Acad::eOk;
}

bool AcDbPolyline::isClosed() const { return m_impl->closed && m_impl->vertices.size() > 1; }
bool AcDbPolyline::isPeriodic() const { return false; }

Acad::ErrorStatus AcDbPolyline::getStartParam(double& param) const {
  if (m_impl->vertices.empty()) return Acad::eDegenerateGeometry;
  param = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getEndParam(double& param) const {
  if (m_impl->vertices.empty()) return Acad::eDegenerateGeometry;
  param = m_impl->chain().segmentCount();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getStartPoint(AcGePoint3d& point) const { return m_impl->chain().startPoint(point); }
Acad::ErrorStatus AcDbPolyline::getEndPoint(AcGePoint3d& point) const { return m_impl->chain().endPoint(point); }

Acad::ErrorStatus AcDbPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
  return m_impl->chain().pointAtParam(param, point);
}

Acad::ErrorStatus AcDbPolyline::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  return m_impl->chain().paramAtPoint(point, param);
}

Acad::ErrorStatus AcDbPolyline::getDistAtParam(double param, double& dist) const {
  return m_impl->chain().distAtParam(param, dist);
}

Acad::ErrorStatus AcDbPolyline::getParamAtDist(double dist, double& param) const {
  return m_impl->chain().paramAtDist(dist, param);
}

Acad::ErrorStatus AcDbPolyline::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  return m_impl->chain().firstDeriv(param, firstDeriv);
}

Acad::ErrorStatus AcDbPolyline::getSecondDeriv(double param, AcGeVector3d& secDeriv) const {
  return m_impl->chain().secondDeriv(param, secDeriv);
}

Acad::ErrorStatus AcDbPolyline::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                                  bool extend) const {
  (void)extend;  // a polyline is not extended
  if (!arxdb::isFinite(givenPoint)) return Acad::eInvalidInput;
  return m_impl->chain().closestPoint(givenPoint, pointOnCurve);
}

Acad::ErrorStatus AcDbPolyline::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
  std::vector<double> ts(params.begin(), params.end());
  std::vector<Chain> parts;
  Acad::ErrorStatus es = m_impl->chain().split(ts, parts);
  if (es != Acad::eOk) return es;
  for (const Chain& part : parts) {
    AcDbPolyline* piece = static_cast<AcDbPolyline*>(clone());
    piece->m_impl->setFrom(part);
    curveSegments.append(piece);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getArea(double& area) const {
  // The region the polyline bounds when closed: the polygon of its vertices plus the
  // segments its arcs add or take away.
  Chain c = m_impl->chain();
  c.closed = true;
  double sum = 0.0;
  int n = c.segmentCount();
  for (int i = 0; i < n; ++i) {
    Piece s = c.localSegment(i);
    sum += 0.5 * (s.start.x * s.end.y - s.end.x * s.start.y);
    if (s.isArc()) sum += 0.5 * s.radius * s.radius * (s.sweep - std::sin(s.sweep));
  }
  area = std::fabs(sum);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::reverseCurve() {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  Chain c = m_impl->chain();
  c.reverse();
  m_impl->setFrom(c);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& xform) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  Chain c = m_impl->chain();
  double elevation = m_impl->elevation, widthScale = 1.0;
  es = c.transformPlanar(xform, elevation, widthScale);
  if (es != Acad::eOk) return es;
  for (Chain::Vertex& v : c.vertices) {
    v.startWidth *= widthScale;
    v.endWidth *= widthScale;
  }
  m_impl->setFrom(c);
  m_impl->elevation = elevation;
  m_impl->constantWidth *= widthScale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane.set(AcGePoint3d::kOrigin + m_impl->normal * m_impl->elevation, m_impl->normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getGeomExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
  Chain c = m_impl->chain();
  if (c.vertices.empty()) return Acad::eInvalidExtents;
  bool empty = true;
  for (const Piece& p : c.pieces()) p.addExtents(minPoint, maxPoint, empty);
  if (empty) minPoint = maxPoint = c.toWorld(c.vertices.front().point);
  return Acad::eOk;
}

AcRxObject* AcDbPolyline::clone() const {
  AcDbPolyline* c = new AcDbPolyline();
  *c->m_impl = *m_impl;
  copyEntityPropertiesTo(c);
  return c;
}

Acad::ErrorStatus AcDbPolyline::explode(AcDbVoidPtrArray& entitySet) const {
  arxdb::explodeChain(m_impl->chain(), m_impl->normal, m_impl->thickness, this, entitySet);
  return Acad::eOk;
}
