// Object ids and handles. An id is a stub address; everything read through it is read
// only after the address has been found among the stubs of a live database.
#include <cwchar>

#include "db_internal.h"
#include "dbid.h"

const AcDbObjectId AcDbObjectId::kNull;

AcDbHandle::AcDbHandle(const ACHAR* hexText) : m_value(0) {
  if (hexText == nullptr) return;
  Adesk::UInt64 v = 0;
  int digits = 0;
  for (const ACHAR* c = hexText; *c != 0; ++c) {
    int d;
    if (*c >= L'0' && *c <= L'9') d = *c - L'0';
    else if (*c >= L'a' && *c <= L'f') d = *c - L'a' + 10;
    else if (*c >= L'A' && *c <= L'F') d = *c - L'A' + 10;
    else return;  // not a handle: stays null
    if (++digits > 16) return;
    v = (v << 4) | static_cast<Adesk::UInt64>(d);
  }
  m_value = v;
}

void AcDbHandle::getIntoAsciiBuffer(ACHAR* buffer, std::size_t size) const {
  if (buffer == nullptr || size == 0) return;
  ACHAR digits[17];
  int n = 0;
  Adesk::UInt64 v = m_value;
  do {
    int d = static_cast<int>(v & 0xF);
    digits[n++] = static_cast<ACHAR>(d < 10 ? L'0' + d : L'A' + d - 10);
    v >>= 4;
  } while (v != 0);
  std::size_t i = 0;
  while (n > 0 && i + 1 < size) buffer[i++] = digits[--n];
  buffer[i] = 0;
}

bool AcDbObjectId::isValid() const { return arxdb::isLiveStub(m_id) && m_id->object != nullptr; }

bool AcDbObjectId::isErased() const { return arxdb::isLiveStub(m_id) && m_id->erased; }

AcDbDatabase* AcDbObjectId::database() const {
  return arxdb::isLiveStub(m_id) ? m_id->database : nullptr;
}

AcDbHandle AcDbObjectId::handle() const {
  return arxdb::isLiveStub(m_id) ? AcDbHandle(m_id->handle) : AcDbHandle();
}
