// Entities the picking leaves out: single-line texts and block references. They carry
// what a drawing file gives them and move with transformBy; they have no curve geometry.
#include <cwchar>

#include "db_internal.h"
#include "db_tol.h"
#include "dbents.h"

ACRX_CONS_DEFINE_MEMBERS(AcDbText, AcDbEntity, 0)

AcDbText::AcDbText() : m_height(0.0), m_rotation(0.0), m_text(arxdb::copyText(ACRX_T(""))) {}

AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style, double height,
                   double rotation)
    : AcDbText() {
  (void)style;  // the stand-in drawing has no text styles
  setPosition(position);
  setTextString(text);
  setHeight(height);
  setRotation(rotation);
}

AcDbText::~AcDbText() { delete[] m_text; }

AcGePoint3d AcDbText::position() const { return m_position; }

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& position) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(position)) return Acad::eInvalidInput;
  m_position = position;
  return Acad::eOk;
}

double AcDbText::height() const { return m_height; }

Acad::ErrorStatus AcDbText::setHeight(double height) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(height) || height < 0.0) return Acad::eInvalidInput;
  m_height = height;
  return Acad::eOk;
}

double AcDbText::rotation() const { return m_rotation; }

Acad::ErrorStatus AcDbText::setRotation(double rotation) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(rotation)) return Acad::eInvalidInput;
  m_rotation = arxdb::normalizeAngle(rotation);
  return Acad::eOk;
}

ACHAR* AcDbText::textString() const { return arxdb::copyText(m_text); }

Acad::ErrorStatus AcDbText::setTextString(const ACHAR* text) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (text == nullptr) return Acad::eInvalidInput;
  ACHAR* copy = arxdb::copyText(text);
  delete[] m_text;
  m_text = copy;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  AcGePoint3d p = xform * m_position;
  AcGeVector3d dir = xform * AcGeVector3d(std::cos(m_rotation), std::sin(m_rotation), 0.0);
  AcGeVector3d up = xform * AcGeVector3d(-std::sin(m_rotation), std::cos(m_rotation), 0.0);
  if (!arxdb::isFinite(p) || !arxdb::isFinite(dir) || !arxdb::isFinite(up)) return Acad::eInvalidInput;
  m_position = p;
  if (dir.x != 0.0 || dir.y != 0.0) m_rotation = arxdb::normalizeAngle(std::atan2(dir.y, dir.x));
  m_height *= up.length();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane.set(m_position, AcGeVector3d::kZAxis);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::getGeomExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
  // A box of the usual proportions of a glyph line, turned with the text.
  double w = 0.6 * m_height * static_cast<double>(std::wcslen(m_text)), h = m_height;
  double c = std::cos(m_rotation), s = std::sin(m_rotation);
  AcGePoint3d corners[4] = {m_position, m_position + AcGeVector3d(w * c, w * s, 0.0),
                            m_position + AcGeVector3d(-h * s, h * c, 0.0),
                            m_position + AcGeVector3d(w * c - h * s, w * s + h * c, 0.0)};
  minPoint = maxPoint = corners[0];
  for (const AcGePoint3d& p : corners)
    for (unsigned i = 0; i < 3; ++i) {
      minPoint[i] = std::min(minPoint[i], p[i]);
      maxPoint[i] = std::max(maxPoint[i], p[i]);
    }
  return Acad::eOk;
}

AcRxObject* AcDbText::clone() const {
  AcDbText* c = new AcDbText(m_position, m_text, AcDbObjectId::kNull, m_height, m_rotation);
  copyEntityPropertiesTo(c);
  return c;
}

ACRX_CONS_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity, 0)

AcDbBlockReference::AcDbBlockReference() = default;

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord) {
  setPosition(position);
  setBlockTableRecord(blockTableRecord);
}

AcDbBlockReference::~AcDbBlockReference() = default;

AcDbObjectId AcDbBlockReference::blockTableRecord() const { return m_block; }

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId id) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  m_block = id;
  return Acad::eOk;
}

AcGePoint3d AcDbBlockReference::position() const { return m_position; }

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& position) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(position)) return Acad::eInvalidInput;
  m_position = position;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& xform) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  AcGePoint3d p = xform * m_position;
  if (!arxdb::isFinite(p)) return Acad::eInvalidInput;
  m_position = p;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane.set(m_position, AcGeVector3d::kZAxis);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
  minPoint = maxPoint = m_position;
  return Acad::eOk;
}

AcRxObject* AcDbBlockReference::clone() const {
  AcDbBlockReference* c = new AcDbBlockReference(m_position, m_block);
  copyEntityPropertiesTo(c);
  return c;
}
