/*
 * Loads drawings from DXF text and finds entities in them for the tests, with string conversion
 * and per-process temporary folders alongside. Open produces the database; ModelSpace and Find
 * take it and give ids, and Opened turns an id into a readable entity. Ids and entities belong to
 * that database, so keep it alive until each Opened is gone. Failures mostly come back as an empty
 * list, string or null id, which callers have to check.
 */
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <sstream>

#include "DxfFile.h"

namespace hosttest {

std::string FixturePath(const std::string& name) { return std::string(HOST_DXF_FIXTURES) + "/" + name; }

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(FixturePath("*.dxf").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(found.cFileName);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  // The search returns names in whatever order the file system keeps, so sorting gives the same
  // order on each machine.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Narrow(const std::wstring& s) {
  if (s.empty()) return std::string();
  // The first call only measures. The length is passed explicitly, so n counts no terminator: a
  // single é gives 2.
  int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n, nullptr, nullptr);
  return out;
}

std::wstring Widen(const std::string& s) {
  if (s.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n);
  return out;
}

std::unique_ptr<AcDbDatabase> Open(const std::string& text, std::wstring* messages) {
  std::wstring m;
  std::unique_ptr<AcDbDatabase> db(dxf::OpenDxfBytes(text, m));
  // EXPECT records the failure but carries on, so the caller still receives null and must test for
  // it.
  EXPECT_TRUE(db != nullptr) << Narrow(m);
  if (messages != nullptr) *messages = m;
  return db;
}

std::vector<AcDbObjectId> ModelSpace(AcDbDatabase* db) {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTable* table = nullptr;
  if (db == nullptr || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return ids;
  AcDbBlockTableRecord* model = nullptr;
  Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForRead);
  // Closed before the status is looked at, so the early return below leaves no table open.
  table->close();
  if (es != Acad::eOk) return ids;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (model->newIterator(it) == Acad::eOk) {
    for (it->start(); !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getEntityId(id) == Acad::eOk) ids.push_back(id);
    }
    delete it;
  }
  model->close();
  return ids;
}

// "#" counts from 1: "#2" gives ids[1], while "#0" or a number past the end gives a null id. Other
// text is read as a hexadecimal handle.
AcDbObjectId Find(AcDbDatabase* db, const std::string& ref) {
  if (!ref.empty() && ref[0] == '#') {
    std::size_t index = std::stoul(ref.substr(1));
    std::vector<AcDbObjectId> ids = ModelSpace(db);
    return index >= 1 && index <= ids.size() ? ids[index - 1] : AcDbObjectId();
  }
  AcDbObjectId id;
  db->getAcDbObjectId(id, false, AcDbHandle(Widen(ref).c_str()));
  return id;
}

std::string HandleOf(AcDbObjectId id) {
  // Sixteen hexadecimal digits for a 64-bit handle, plus the terminator.
  ACHAR buf[17] = {0};
  id.handle().getIntoAsciiBuffer(buf, 17);
  return Narrow(buf);
}

Opened::Opened(AcDbObjectId id) {
  // A failed open resets the pointer to null, so the destructor closes only what was really
  // opened.
  if (!id.isNull() && acdbOpenAcDbEntity(m_entity, id, AcDb::kForRead) != Acad::eOk) m_entity = nullptr;
}

Opened::~Opened() {
  if (m_entity != nullptr) m_entity->close();
}

std::wstring ScratchFolder(const std::wstring& name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // Releases and processors run their tests side by side: each process has its own.
  std::wstring dir = std::wstring(temp) + L"rimtrace_host_" + name + L"_" + std::to_wstring(ARX_RELEASE) + L"_" +
                     std::to_wstring(GetCurrentProcessId());
  // Fails harmlessly when the folder already exists; the loop below then empties it of files,
  // leaving subfolders.
  CreateDirectoryW(dir.c_str(), nullptr);
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((dir + L"\\" + found.cFileName).c_str());
    } while (FindNextFileW(h, &found));
    FindClose(h);
  }
  return dir;
}

void RemoveScratchFolder(const std::wstring& dir) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((dir + L"\\" + found.cFileName).c_str());
    } while (FindNextFileW(h, &found));
    // The search handle must be closed first, as an open one keeps the folder from being removed.
    FindClose(h);
  }
  RemoveDirectoryW(dir.c_str());
}

}  // namespace hosttest
