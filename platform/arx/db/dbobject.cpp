// Database objects: opening, closing, upgrading and erasing.
//
// A database-resident object is open for write by one opener or for read by up to
// kMaxReaders openers at a time; a temporary object (no database) may always be read
// and changed. The open state lives in the object's stub, under its database's lock.
#include "db_internal.h"
#include "dbsymtb.h"

namespace {
const Adesk::UInt16 kMaxReaders = 256;

std::recursive_mutex& lockOf(AcDbStub* s) { return AcDbStubAccess::tableMutex(s->database); }
}  // namespace

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbObject, AcRxObject)

AcDbObject::AcDbObject() : m_stub(nullptr) {}

AcDbObject::~AcDbObject() {
  if (m_stub != nullptr && m_stub->object == this) m_stub->object = nullptr;
}

AcDbObjectId AcDbObject::objectId() const { return AcDbObjectId(m_stub); }
AcDbObjectId AcDbObject::ownerId() const { return m_stub != nullptr ? AcDbObjectId(m_stub->owner) : AcDbObjectId(); }
AcDbHandle AcDbObject::objectHandle() const { return m_stub != nullptr ? AcDbHandle(m_stub->handle) : AcDbHandle(); }
void AcDbObject::getAcDbHandle(AcDbHandle& handle) const { handle = objectHandle(); }
AcDbDatabase* AcDbObject::database() const { return m_stub != nullptr ? m_stub->database : nullptr; }

Acad::ErrorStatus AcDbObject::close() {
  if (m_stub == nullptr) return Acad::eOk;
  std::lock_guard<std::recursive_mutex> guard(lockOf(m_stub));
  if (m_stub->writer) {
    m_stub->writer = false;
  } else if (m_stub->readers > 0) {
    --m_stub->readers;
  } else {
    return Acad::eNotOpenForRead;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
  if (m_stub == nullptr) return Acad::eOk;
  std::lock_guard<std::recursive_mutex> guard(lockOf(m_stub));
  if (m_stub->writer) return Acad::eWasOpenForWrite;
  if (m_stub->readers == 0) return Acad::eNotOpenForRead;
  if (m_stub->readers > 1) return Acad::eWasOpenForRead;  // another reader holds it too
  m_stub->readers = 0;
  m_stub->writer = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (m_stub == nullptr) return Acad::eOk;
  std::lock_guard<std::recursive_mutex> guard(lockOf(m_stub));
  if (!m_stub->writer) return Acad::eWasNotOpenForWrite;
  m_stub->writer = false;
  m_stub->readers = 1;
  return Acad::eOk;
}

bool AcDbObject::isReadEnabled() const { return m_stub == nullptr || m_stub->writer || m_stub->readers > 0; }
bool AcDbObject::isWriteEnabled() const { return m_stub == nullptr || m_stub->writer; }
bool AcDbObject::isNotifyEnabled() const { return false; }
bool AcDbObject::isErased() const { return m_stub != nullptr && m_stub->erased; }
bool AcDbObject::isNewObject() const { return m_stub == nullptr; }

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  if (m_stub == nullptr) return Acad::eNotInDatabase;
  if (!m_stub->writer) return Acad::eNotOpenForWrite;
  // The tables themselves hold the drawing together.
  if (isKindOf(AcDbSymbolTable::desc())) return Acad::eNotApplicable;
  if (erasing && m_stub->erased) return Acad::eWasErased;
  m_stub->erased = erasing;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::assertWriteEnabled() const {
  return isWriteEnabled() ? Acad::eOk : Acad::eNotOpenForWrite;
}

Acad::ErrorStatus AcDbObject::assertReadEnabled() const {
  return isReadEnabled() ? Acad::eOk : Acad::eNotOpenForRead;
}

AcRxObject* AcDbObject::clone() const { return nullptr; }

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  obj = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  AcDbStub* s = id;
  if (!arxdb::isLiveStub(s)) return Acad::eInvalidInput;
  std::lock_guard<std::recursive_mutex> guard(lockOf(s));
  if (s->object == nullptr) return Acad::ePermanentlyErased;
  if (s->erased && !openErased) return Acad::eWasErased;
  if (mode == AcDb::kForWrite) {
    if (s->writer) return Acad::eWasOpenForWrite;
    if (s->readers > 0) return Acad::eWasOpenForRead;
    s->writer = true;
  } else {
    if (s->writer) return Acad::eWasOpenForWrite;
    if (s->readers >= kMaxReaders) return Acad::eAtMaxReaders;
    ++s->readers;
  }
  obj = s->object;
  return Acad::eOk;
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& ent, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  ent = nullptr;
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbObject(obj, id, mode, openErased);
  if (es != Acad::eOk) return es;
  ent = AcDbEntity::cast(obj);
  if (ent == nullptr) {
    obj->close();
    return Acad::eNotAnEntity;
  }
  return Acad::eOk;
}
