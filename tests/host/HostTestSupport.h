#pragma once
// Shared by the host's tests: drawings from DXF text or fixture files, and entities
// found by handle ("2A") or by their place in model space ("#1").
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "dbents.h"
#include "dbmain.h"
#include "dbsymtb.h"

namespace hosttest {

// The fixture folder's path and its .dxf files by name.
std::string FixturePath(const std::string& name);
std::vector<std::string> FixtureNames();
std::string ReadFile(const std::string& path);

std::string Narrow(const std::wstring& s);
std::wstring Widen(const std::string& s);

// A drawing read from DXF text; fails the test (and gives null) when it is refused.
std::unique_ptr<AcDbDatabase> Open(const std::string& text, std::wstring* messages = nullptr);

// Model-space entity ids in order.
std::vector<AcDbObjectId> ModelSpace(AcDbDatabase* db);
AcDbObjectId Find(AcDbDatabase* db, const std::string& ref);
std::string HandleOf(AcDbObjectId id);

// An entity opened for read for as long as the object lives.
class Opened {
 public:
  Opened(AcDbObjectId id);
  ~Opened();
  AcDbEntity* get() const { return m_entity; }
  AcDbEntity* operator->() const { return m_entity; }
  explicit operator bool() const { return m_entity != nullptr; }

 private:
  AcDbEntity* m_entity = nullptr;
};

// A scratch folder of the test process under the system's temporary folder, emptied first.
std::wstring ScratchFolder(const std::wstring& name);
void RemoveScratchFolder(const std::wstring& dir);

}  // namespace hosttest
