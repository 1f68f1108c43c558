// The block table, its records and their entity lists.
#include "db_internal.h"
#include "dbsymtb.h"

ACRX_CONS_DEFINE_MEMBERS(AcDbBlockTable, AcDbSymbolTable, 0)

AcDbBlockTable::AcDbBlockTable() = default;

Acad::ErrorStatus AcDbBlockTable::getAt(const ACHAR* name, AcDbObjectId& id, bool getErasedRecord) const {
  return getRecordId(name, id, getErasedRecord);
}

Acad::ErrorStatus AcDbBlockTable::getAt(const ACHAR* name, AcDbBlockTableRecord*& record, AcDb::OpenMode mode,
                                        bool openErasedRec) const {
  record = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getRecordId(name, id, openErasedRec);
  return es != Acad::eOk ? es : acdbOpenObject(record, id, mode, openErasedRec);
}

Acad::ErrorStatus AcDbBlockTable::add(AcDbObjectId& id, AcDbBlockTableRecord* record) { return addRecord(id, record); }

Acad::ErrorStatus AcDbBlockTable::add(AcDbBlockTableRecord* record) {
  AcDbObjectId id;
  return addRecord(id, record);
}

Acad::ErrorStatus AcDbBlockTable::newIterator(AcDbBlockTableIterator*& iterator, bool atBeginning,
                                              bool skipDeleted) const {
  iterator = new AcDbBlockTableIterator(this, atBeginning, skipDeleted);
  return Acad::eOk;
}

AcDbBlockTableIterator::AcDbBlockTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted)
    : AcDbSymbolTableIteratorBase(table, atBeginning, skipDeleted) {}

Acad::ErrorStatus AcDbBlockTableIterator::getRecord(AcDbBlockTableRecord*& record, AcDb::OpenMode mode,
                                                    bool openErasedRec) const {
  record = nullptr;
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = openRecord(obj, mode, openErasedRec);
  if (es != Acad::eOk) return es;
  record = AcDbBlockTableRecord::cast(obj);
  if (record == nullptr) {
    obj->close();
    return Acad::eNotThatKindOfClass;
  }
  return Acad::eOk;
}

ACRX_CONS_DEFINE_MEMBERS(AcDbBlockTableRecord, AcDbSymbolTableRecord, 0)

AcDbBlockTableRecord::AcDbBlockTableRecord() : m_entities(new AcDbObjectIdArray) {}

AcDbBlockTableRecord::~AcDbBlockTableRecord() { delete m_entities; }

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity) {
  AcDbObjectId id;
  return appendAcDbEntity(id, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity) {
  id.setNull();
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  AcDbDatabase* db = database();
  if (db == nullptr) return Acad::eNotInDatabase;
  if (entity == nullptr) return Acad::eNullEntityPointer;
  if (entity->database() != nullptr) return Acad::eAlreadyInDb;
  // An entity without a layer goes onto the drawing's current layer.
  if (entity->layerId().isNull() && !db->clayer().isNull()) entity->setLayer(db->clayer());
  es = AcDbStubAccess::add(db, id, entity, AcDbHandle(), objectId(), false);
  if (es != Acad::eOk) return es;
  m_entities->append(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning,
                                                    bool skipDeleted) const {
  iterator = new AcDbBlockTableRecordIterator(*m_entities, atBeginning, skipDeleted);
  return Acad::eOk;
}

const AcDbObjectIdArray& AcDbBlockTableRecord::entityIds() const { return *m_entities; }

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(const AcDbObjectIdArray& ids, bool atBeginning,
                                                           bool skipDeleted)
    : m_ids(ids), m_pos(0) {
  start(atBeginning, skipDeleted);
}

AcDbBlockTableRecordIterator::~AcDbBlockTableRecordIterator() = default;

void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
  m_pos = atBeginning ? 0 : m_ids.length() - 1;
  skip(atBeginning, skipDeleted);
}

bool AcDbBlockTableRecordIterator::done() const { return m_pos < 0 || m_pos >= m_ids.length(); }

void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) {
  if (done()) return;
  m_pos += forward ? 1 : -1;
  skip(forward, skipDeleted);
}

void AcDbBlockTableRecordIterator::skip(bool forward, bool skipDeleted) {
  if (!skipDeleted) return;
  while (!done() && m_ids[m_pos].isErased()) m_pos += forward ? 1 : -1;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const {
  if (done()) return Acad::eInvalidIndex;
  id = m_ids[m_pos];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                                          bool openErased) const {
  entity = nullptr;
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenAcDbEntity(entity, m_ids[m_pos], mode, openErased);
}
