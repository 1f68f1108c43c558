// Symbol tables and their records: named records in the order they were added, names
// compared without regard to case, erased records kept (and skipped by the iterators).
#include <windows.h>

#include <cwchar>

#include "acutads.h"
#include "db_internal.h"
#include "dbsymtb.h"

ACHAR* arxdb::copyText(const ACHAR* text) {
  if (text == nullptr) return nullptr;
  std::size_t n = std::wcslen(text);
  ACHAR* copy = new ACHAR[n + 1];
  std::wmemcpy(copy, text, n + 1);
  return copy;
}

bool arxdb::sameSymbolName(const ACHAR* a, const ACHAR* b) {
  if (a == nullptr || b == nullptr) return false;
  return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTableRecord, AcDbObject)

AcDbSymbolTableRecord::AcDbSymbolTableRecord() : m_name(nullptr) {}

AcDbSymbolTableRecord::~AcDbSymbolTableRecord() { delete[] m_name; }

Acad::ErrorStatus AcDbSymbolTableRecord::getName(ACHAR*& pName) const {
  pName = arxdb::copyText(m_name != nullptr ? m_name : ACRX_T(""));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& pName) const {
  pName = m_name != nullptr ? m_name : ACRX_T("");
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* pName) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (pName == nullptr || *pName == 0) return Acad::eInvalidInput;
  // Within its table a name belongs to one record.
  if (const AcDbSymbolTable* table = AcDbSymbolTable::cast(AcDbStubAccess::peek(ownerId()))) {
    if (table->has(pName) && !(m_name != nullptr && arxdb::sameSymbolName(m_name, pName))) return Acad::eDuplicateKey;
  }
  ACHAR* copy = arxdb::copyText(pName);
  delete[] m_name;
  m_name = copy;
  return Acad::eOk;
}

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject)

AcDbSymbolTable::AcDbSymbolTable() : m_records(new AcDbObjectIdArray) {}

AcDbSymbolTable::~AcDbSymbolTable() { delete m_records; }

bool AcDbSymbolTable::has(const ACHAR* name) const {
  AcDbObjectId id;
  return getRecordId(name, id) == Acad::eOk;
}

bool AcDbSymbolTable::has(AcDbObjectId id) const { return !id.isNull() && m_records->contains(id); }

Acad::ErrorStatus AcDbSymbolTable::getRecordId(const ACHAR* name, AcDbObjectId& id, bool getErased) const {
  if (name == nullptr) return Acad::eInvalidInput;
  for (const AcDbObjectId& rid : *m_records) {
    const AcDbSymbolTableRecord* rec = AcDbSymbolTableRecord::cast(AcDbStubAccess::peek(rid));
    if (rec == nullptr || (rec->isErased() && !getErased)) continue;
    const ACHAR* recName = nullptr;
    rec->getName(recName);
    if (arxdb::sameSymbolName(recName, name)) {
      id = rid;
      return Acad::eOk;
    }
  }
  return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcDbSymbolTable::addRecord(AcDbObjectId& id, AcDbSymbolTableRecord* record) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (database() == nullptr) return Acad::eNotInDatabase;
  if (record == nullptr) return Acad::eNullObjectPointer;
  if (record->database() != nullptr) return Acad::eAlreadyInDb;
  const ACHAR* name = nullptr;
  record->getName(name);
  if (*name == 0) return Acad::eInvalidInput;
  if (has(name)) return Acad::eDuplicateKey;
  es = AcDbStubAccess::add(database(), id, record, AcDbHandle(), objectId(), false);
  if (es != Acad::eOk) return es;
  m_records->append(id);
  return Acad::eOk;
}

const AcDbObjectIdArray& AcDbSymbolTable::recordIds() const { return *m_records; }

AcDbSymbolTableIteratorBase::AcDbSymbolTableIteratorBase(const AcDbSymbolTable* table, bool atBeginning,
                                                         bool skipDeleted)
    : m_pos(0) {
  if (table != nullptr) m_ids = table->recordIds();
  start(atBeginning, skipDeleted);
}

AcDbSymbolTableIteratorBase::~AcDbSymbolTableIteratorBase() = default;

void AcDbSymbolTableIteratorBase::start(bool atBeginning, bool skipDeleted) {
  m_pos = atBeginning ? 0 : m_ids.length() - 1;
  skip(atBeginning, skipDeleted);
}

bool AcDbSymbolTableIteratorBase::done() const { return m_pos < 0 || m_pos >= m_ids.length(); }

Acad::ErrorStatus AcDbSymbolTableIteratorBase::getRecordId(AcDbObjectId& id) const {
  if (done()) return Acad::eInvalidIndex;
  id = m_ids[m_pos];
  return Acad::eOk;
}

void AcDbSymbolTableIteratorBase::step(bool forward, bool skipDeleted) {
  if (done()) return;
  m_pos += forward ? 1 : -1;
  skip(forward, skipDeleted);
}

void AcDbSymbolTableIteratorBase::skip(bool forward, bool skipDeleted) {
  if (!skipDeleted) return;
  while (!done() && m_ids[m_pos].isErased()) m_pos += forward ? 1 : -1;
}

Acad::ErrorStatus AcDbSymbolTableIteratorBase::openRecord(AcDbObject*& record, AcDb::OpenMode mode,
                                                          bool openErasedRec) const {
  record = nullptr;
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenAcDbObject(record, m_ids[m_pos], mode, openErasedRec);
}
