#pragma once
// The document lock: taken around reads and changes of the drawing from another thread.
#include "dbmain.h"

class ACDB_PORT AcAxDocLock {
 public:
  enum DocLockType { kNormal = 0, kCurDocSwitch = 1 };
  AcAxDocLock();
  explicit AcAxDocLock(const AcDbObjectId& objectId, DocLockType lockType = kNormal);
  explicit AcAxDocLock(AcDbDatabase* database, DocLockType lockType = kNormal);
  ~AcAxDocLock();
  AcAxDocLock(const AcAxDocLock&) = delete;
  AcAxDocLock& operator=(const AcAxDocLock&) = delete;
  // eOk when the lock is held; eNoDatabase or eLockViolation otherwise.
  Acad::ErrorStatus lockStatus() const;

 private:
  AcDbDatabase* m_database;
  Acad::ErrorStatus m_status;
};
