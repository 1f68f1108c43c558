// Entities: the display properties every entity carries, and the count of entities that
// belong to no database.
#include <atomic>

#include "db_internal.h"
#include "dbsymtb.h"

namespace {
std::atomic<long> g_liveTemporaryEntities(0);

bool isKnownLineWeight(int w) {
  static const int kWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,  53, 60,
                                 70, 80, 90, 100, 106, 120, 140, 158, 200, 211, -1, -2, -3};
  for (int k : kWeights)
    if (k == w) return true;
  return false;
}
}  // namespace

void arxdb::countTemporaryEntity(long delta) { g_liveTemporaryEntities += delta; }

long arxLiveTemporaryEntities() { return g_liveTemporaryEntities.load(); }

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbEntity, AcDbObject)

AcDbEntity::AcDbEntity() : m_linetypeScale(1.0), m_lineWeight(AcDb::kLnWtByLayer) {
  arxdb::countTemporaryEntity(1);
}

AcDbEntity::~AcDbEntity() {
  if (AcDbStubAccess::stub(this) == nullptr) arxdb::countTemporaryEntity(-1);
}

AcDbObjectId AcDbEntity::blockId() const {
  AcDbObjectId owner = ownerId();
  return AcDbBlockTableRecord::cast(AcDbStubAccess::peek(owner)) != nullptr ? owner : AcDbObjectId();
}

AcCmColor AcDbEntity::color() const { return m_color; }

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool doSubents) {
  (void)doSubents;
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  m_color = color;
  return Acad::eOk;
}

Adesk::UInt16 AcDbEntity::colorIndex() const { return m_color.colorIndex(); }

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 color, bool doSubents) {
  (void)doSubents;
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (color > 256) return Acad::eInvalidInput;
  m_color.setColorIndex(color);
  return Acad::eOk;
}

ACHAR* AcDbEntity::layer() const {
  const AcDbLayerTableRecord* rec = AcDbLayerTableRecord::cast(AcDbStubAccess::peek(m_layerId));
  const ACHAR* name = nullptr;
  if (rec != nullptr) rec->getName(name);
  return arxdb::copyText(name != nullptr ? name : ACRX_T(""));
}

AcDbObjectId AcDbEntity::layerId() const { return m_layerId; }

Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* newVal, bool doSubents, bool allowHiddenLayer) {
  if (newVal == nullptr) return Acad::eInvalidInput;
  AcDbDatabase* db = database() != nullptr ? database() : acdbHostApplicationServices()->workingDatabase();
  if (db == nullptr) return Acad::eNoDatabase;
  const AcDbLayerTable* table = AcDbLayerTable::cast(AcDbStubAccess::peek(db->layerTableId()));
  AcDbObjectId id;
  if (table == nullptr || table->getAt(newVal, id) != Acad::eOk) return Acad::eKeyNotFound;
  return setLayer(id, doSubents, allowHiddenLayer);
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId newVal, bool doSubents, bool allowHiddenLayer) {
  (void)doSubents;
  (void)allowHiddenLayer;
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (newVal.isNull()) return Acad::eNullObjectId;
  if (AcDbLayerTableRecord::cast(AcDbStubAccess::peek(newVal)) == nullptr) return Acad::eNotThatKindOfClass;
  m_layerId = newVal;
  return Acad::eOk;
}

AcDbObjectId AcDbEntity::linetypeId() const { return m_linetypeId; }

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId newVal, bool doSubents) {
  (void)doSubents;
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // The stand-in drawing has no linetype table: any id (the null id too) is kept as given.
  m_linetypeId = newVal;
  return Acad::eOk;
}

double AcDbEntity::linetypeScale() const { return m_linetypeScale; }

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double newval, bool doSubents) {
  (void)doSubents;
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!std::isfinite(newval) || newval <= 0.0) return Acad::eInvalidInput;
  m_linetypeScale = newval;
  return Acad::eOk;
}

AcDb::LineWeight AcDbEntity::lineWeight() const { return m_lineWeight; }

Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight newVal, bool doSubents) {
  (void)doSubents;
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!isKnownLineWeight(static_cast<int>(newVal))) return Acad::eInvalidInput;
  m_lineWeight = newVal;
  return Acad::eOk;
}

void AcDbEntity::setPropertiesFrom(const AcDbEntity* other, bool doSubents) {
  if (other == nullptr || other == this || assertWriteEnabled() != Acad::eOk) return;
  setColor(other->m_color, doSubents);
  if (!other->m_layerId.isNull()) setLayer(other->m_layerId, doSubents);
  setLinetype(other->m_linetypeId, doSubents);
  setLinetypeScale(other->m_linetypeScale, doSubents);
  setLineWeight(other->m_lineWeight, doSubents);
}

void AcDbEntity::copyEntityPropertiesTo(AcDbEntity* other) const {
  if (other == nullptr) return;
  other->m_color = m_color;
  other->m_layerId = m_layerId;
  other->m_linetypeId = m_linetypeId;
  other->m_linetypeScale = m_linetypeScale;
  other->m_lineWeight = m_lineWeight;
}

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d& xform) {
  (void)xform;
  return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray& entitySet) const {
  (void)entitySet;
  return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  (void)plane;
  planarity = AcDb::kNonPlanar;
  return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
  (void)minPoint;
  (void)maxPoint;
  return Acad::eInvalidExtents;
}
