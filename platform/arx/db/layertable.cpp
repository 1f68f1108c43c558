// The layer table and its records with their on, frozen and locked states.
#include "db_internal.h"
#include "dbsymtb.h"

ACRX_CONS_DEFINE_MEMBERS(AcDbLayerTable, AcDbSymbolTable, 0)

AcDbLayerTable::AcDbLayerTable() = default;

Acad::ErrorStatus AcDbLayerTable::getAt(const ACHAR* name, AcDbObjectId& id, bool getErasedRecord) const {
  return getRecordId(name, id, getErasedRecord);
}

Acad::ErrorStatus AcDbLayerTable::getAt(const ACHAR* name, AcDbLayerTableRecord*& record, AcDb::OpenMode mode,
                                        bool openErasedRec) const {
  record = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getRecordId(name, id, openErasedRec);
  return es != Acad::eOk ? es : acdbOpenObject(record, id, mode, openErasedRec);
}

Acad::ErrorStatus AcDbLayerTable::add(AcDbObjectId& id, AcDbLayerTableRecord* record) { return addRecord(id, record); }

Acad::ErrorStatus AcDbLayerTable::add(AcDbLayerTableRecord* record) {
  AcDbObjectId id;
  return addRecord(id, record);
}

Acad::ErrorStatus AcDbLayerTable::newIterator(AcDbLayerTableIterator*& iterator, bool atBeginning,
                                              bool skipDeleted) const {
  iterator = new AcDbLayerTableIterator(this, atBeginning, skipDeleted);
  return Acad::eOk;
}

AcDbLayerTableIterator::AcDbLayerTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted)
    : AcDbSymbolTableIteratorBase(table, atBeginning, skipDeleted) {}

Acad::ErrorStatus AcDbLayerTableIterator::getRecord(AcDbLayerTableRecord*& record, AcDb::OpenMode mode,
                                                    bool openErasedRec) const {
  record = nullptr;
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = openRecord(obj, mode, openErasedRec);
  if (es != Acad::eOk) return es;
  record = AcDbLayerTableRecord::cast(obj);
  if (record == nullptr) {
    obj->close();
    return Acad::eNotThatKindOfClass;
  }
  return Acad::eOk;
}

ACRX_CONS_DEFINE_MEMBERS(AcDbLayerTableRecord, AcDbSymbolTableRecord, 0)

AcDbLayerTableRecord::AcDbLayerTableRecord() { m_color.setColorIndex(7); }

bool AcDbLayerTableRecord::isFrozen() const { return m_frozen; }

Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_frozen = frozen;
  return es;
}

bool AcDbLayerTableRecord::isOff() const { return m_off; }

void AcDbLayerTableRecord::setIsOff(bool off) {
  if (assertWriteEnabled() == Acad::eOk) m_off = off;
}

bool AcDbLayerTableRecord::isLocked() const { return m_locked; }

void AcDbLayerTableRecord::setIsLocked(bool locked) {
  if (assertWriteEnabled() == Acad::eOk) m_locked = locked;
}

AcCmColor AcDbLayerTableRecord::color() const { return m_color; }

void AcDbLayerTableRecord::setColor(const AcCmColor& color) {
  if (assertWriteEnabled() == Acad::eOk) m_color = color;
}

bool AcDbLayerTableRecord::isHidden() const { return false; }
