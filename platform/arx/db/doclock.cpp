// The document lock. A thread that takes it waits for another holder; the thread that
// holds it may take it again. A lock that cannot be had within kLockWait is refused with
// eLockViolation rather than hanging the caller.
#include <chrono>

#include "axlock.h"
#include "db_internal.h"

namespace {
const std::chrono::seconds kLockWait(10);
}  // namespace

AcAxDocLock::AcAxDocLock() : AcAxDocLock(acdbHostApplicationServices()->workingDatabase()) {}

AcAxDocLock::AcAxDocLock(const AcDbObjectId& objectId, DocLockType lockType)
    : AcAxDocLock(objectId.database(), lockType) {}

AcAxDocLock::AcAxDocLock(AcDbDatabase* database, DocLockType lockType) : m_database(database), m_status(Acad::eOk) {
  (void)lockType;
  if (m_database == nullptr) {
    m_status = Acad::eNoDatabase;
    return;
  }
  if (!AcDbStubAccess::docMutex(m_database).try_lock_for(kLockWait)) m_status = Acad::eLockViolation;
}

AcAxDocLock::~AcAxDocLock() {
  if (m_database != nullptr && m_status == Acad::eOk) AcDbStubAccess::docMutex(m_database).unlock();
}

Acad::ErrorStatus AcAxDocLock::lockStatus() const { return m_status; }
