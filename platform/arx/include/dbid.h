#pragma once
// Object ids and handles of database-resident objects.
#include "adesk.h"
#include "arxport.h"

class AcDbDatabase;
class AcDbStub;

// A 64-bit handle, unique within one database; DXF writes it in hexadecimal.
class ACDB_PORT AcDbHandle {
 public:
  AcDbHandle() : m_value(0) {}
  AcDbHandle(Adesk::UInt64 value) : m_value(value) {}  // NOLINT: handles convert freely
  explicit AcDbHandle(const ACHAR* hexText);
  bool isNull() const { return m_value == 0; }
  void setNull() { m_value = 0; }
  Adesk::UInt64 value() const { return m_value; }
  // Upper-case hexadecimal without leading zeros, "0" for the null handle; buffer of 17.
  void getIntoAsciiBuffer(ACHAR* buffer, std::size_t size = 17) const;
  bool operator==(const AcDbHandle& o) const { return m_value == o.m_value; }
  bool operator!=(const AcDbHandle& o) const { return m_value != o.m_value; }
  bool operator<(const AcDbHandle& o) const { return m_value < o.m_value; }

 private:
  Adesk::UInt64 m_value;
};

// The id of an object in a database: a pointer to the object's stub. Ids compare by
// the stub's address, the host's object-id order; within one database stubs are laid
// out in the order their objects were added, so that order is also creation order.
class ACDB_PORT AcDbObjectId {
 public:
  AcDbObjectId() : m_id(nullptr) {}
  AcDbObjectId(AcDbStub* stub) : m_id(stub) {}  // NOLINT
  static const AcDbObjectId kNull;

  bool isNull() const { return m_id == nullptr; }
  void setNull() { m_id = nullptr; }
  bool isValid() const;
  bool isErased() const;
  AcDbDatabase* database() const;
  AcDbHandle handle() const;
  Adesk::IntPtr asOldId() const { return reinterpret_cast<Adesk::IntPtr>(m_id); }
  AcDbObjectId& setFromOldId(Adesk::IntPtr oldId) {
    m_id = reinterpret_cast<AcDbStub*>(oldId);
    return *this;
  }
  operator AcDbStub*() const { return m_id; }

  bool operator==(const AcDbObjectId& o) const { return m_id == o.m_id; }
  bool operator!=(const AcDbObjectId& o) const { return m_id != o.m_id; }
  bool operator<(const AcDbObjectId& o) const { return addr() < o.addr(); }
  bool operator>(const AcDbObjectId& o) const { return addr() > o.addr(); }
  bool operator<=(const AcDbObjectId& o) const { return addr() <= o.addr(); }
  bool operator>=(const AcDbObjectId& o) const { return addr() >= o.addr(); }

 private:
  Adesk::UIntPtr addr() const { return reinterpret_cast<Adesk::UIntPtr>(m_id); }
  AcDbStub* m_id;
};
