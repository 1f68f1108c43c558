// Vertices of heavy polylines: objects of their own, owned by their polyline.
#include "db_internal.h"
#include "db_tol.h"
#include "dbents.h"

ACRX_CONS_DEFINE_MEMBERS(AcDb2dVertex, AcDbEntity, 0)

AcDb2dVertex::AcDb2dVertex()
    : m_bulge(0.0), m_startWidth(0.0), m_endWidth(0.0), m_tangent(0.0), m_type(AcDb::k2dVertex) {}

AcDb2dVertex::AcDb2dVertex(const AcGePoint3d& position, double bulge, double startWidth, double endWidth,
                           double tangent)
    : AcDb2dVertex() {
  setPosition(position);
  setBulge(bulge);
  setStartWidth(startWidth);
  setEndWidth(endWidth);
  if (arxdb::isFinite(tangent)) m_tangent = tangent;
}

AcDb2dVertex::~AcDb2dVertex() = default;

AcDb::Vertex2dType AcDb2dVertex::vertexType() const { return m_type; }

Acad::ErrorStatus AcDb2dVertex::setVertexType(AcDb::Vertex2dType type) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (type < AcDb::k2dVertex || type > AcDb::k2dCurveFitVertex) return Acad::eInvalidInput;
  m_type = type;
  return Acad::eOk;
}

AcGePoint3d AcDb2dVertex::position() const { return m_position; }

Acad::ErrorStatus AcDb2dVertex::setPosition(const AcGePoint3d& position) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(position)) return Acad::eInvalidInput;
  m_position = position;
  return Acad::eOk;
}

double AcDb2dVertex::bulge() const { return m_bulge; }

Acad::ErrorStatus AcDb2dVertex::setBulge(double bulge) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(bulge)) return Acad::eInvalidInput;
  m_bulge = bulge;
  return Acad::eOk;
}

double AcDb2dVertex::startWidth() const { return m_startWidth; }

Acad::ErrorStatus AcDb2dVertex::setStartWidth(double width) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(width) || width < 0.0) return Acad::eInvalidInput;
  m_startWidth = width;
  return Acad::eOk;
}

double AcDb2dVertex::endWidth() const { return m_endWidth; }

Acad::ErrorStatus AcDb2dVertex::setEndWidth(double width) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(width) || width < 0.0) return Acad::eInvalidInput;
  m_endWidth = width;
  return Acad::eOk;
}

// A vertex lies in its polyline's own coordinates: it moves with the polyline, not alone.
Acad::ErrorStatus AcDb2dVertex::transformBy(const AcGeMatrix3d& xform) {
  (void)xform;
  return Acad::eNotApplicable;
}

AcRxObject* AcDb2dVertex::clone() const {
  AcDb2dVertex* c = new AcDb2dVertex();
  c->m_position = m_position;
  c->m_bulge = m_bulge;
  c->m_startWidth = m_startWidth;
  c->m_endWidth = m_endWidth;
  c->m_tangent = m_tangent;
  c->m_type = m_type;
  copyEntityPropertiesTo(c);
  return c;
}

ACRX_CONS_DEFINE_MEMBERS(AcDb3dPolylineVertex, AcDbEntity, 0)

AcDb3dPolylineVertex::AcDb3dPolylineVertex() : m_type(AcDb::k3dSimpleVertex) {}

AcDb3dPolylineVertex::AcDb3dPolylineVertex(const AcGePoint3d& position) : AcDb3dPolylineVertex() {
  setPosition(position);
}

AcDb::Vertex3dType AcDb3dPolylineVertex::vertexType() const { return m_type; }

Acad::ErrorStatus AcDb3dPolylineVertex::setVertexType(AcDb::Vertex3dType type) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (type < AcDb::k3dSimpleVertex || type > AcDb::k3dFitVertex) return Acad::eInvalidInput;
  m_type = type;
  return Acad::eOk;
}

AcGePoint3d AcDb3dPolylineVertex::position() const { return m_position; }

Acad::ErrorStatus AcDb3dPolylineVertex::setPosition(const AcGePoint3d& position) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(position)) return Acad::eInvalidInput;
  m_position = position;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolylineVertex::transformBy(const AcGeMatrix3d& xform) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  AcGePoint3d p = xform * m_position;
  if (!arxdb::isFinite(p)) return Acad::eInvalidInput;
  m_position = p;
  return Acad::eOk;
}

AcRxObject* AcDb3dPolylineVertex::clone() const {
  AcDb3dPolylineVertex* c = new AcDb3dPolylineVertex();
  c->m_position = m_position;
  c->m_type = m_type;
  copyEntityPropertiesTo(c);
  return c;
}

void AcDbStubAccess::setVertex(AcDb2dVertex* v, const AcGePoint3d& position, double bulge, double startWidth,
                               double endWidth) {
  v->m_position = position;
  v->m_bulge = bulge;
  v->m_startWidth = startWidth;
  v->m_endWidth = endWidth;
}

void AcDbStubAccess::setVertex(AcDb3dPolylineVertex* v, const AcGePoint3d& position) { v->m_position = position; }
