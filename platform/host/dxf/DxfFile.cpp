#include "DxfFile.h"

#include <windows.h>

#include "DrawingBuilder.h"
#include "DxfReader.h"
#include "DxfWriter.h"

namespace dxf {

namespace {

std::wstring Widen(const std::string& s) {
  if (s.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n);
  return out;
}

std::wstring SkipLine(const wchar_t* what, const std::map<std::string, int>& counts) {
  if (counts.empty()) return std::wstring();
  int total = 0;
  std::wstring list;
  for (const auto& c : counts) {
    total += c.second;
    if (!list.empty()) list += L", ";
    list += Widen(c.first) + L" (" + std::to_wstring(c.second) + L")";
  }
  return L"Skipped " + std::to_wstring(total) + L" " + what + L": " + list + L".\n";
}

// One line for what was let pass, so that nothing of it is silent: "2 pointers ignored,
// 3 duplicate handles renumbered."
std::wstring LenientLine(const Drawing& drawing, const BuildReport& report) {
  std::wstring line;
  auto add = [&line](int count, const wchar_t* one, const wchar_t* many, const wchar_t* what) {
    if (count == 0) return;
    if (!line.empty()) line += L", ";
    line += std::to_wstring(count) + L" " + (count == 1 ? one : many) + L" " + what;
  };
  add(drawing.ignoredPointers, L"pointer", L"pointers", L"ignored");
  add(drawing.renumberedHandles, L"duplicate handle", L"duplicate handles", L"renumbered");
  add(report.degenerateSkipped, L"degenerate entity", L"degenerate entities", L"skipped");
  return line.empty() ? line : line + L".\n";
}

std::wstring SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring out = text != nullptr ? text : L"";
  if (text != nullptr) LocalFree(text);
  while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r' || out.back() == L'.')) out.pop_back();
  if (out.empty()) out = L"error " + std::to_wstring(error);
  return out;
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes, std::wstring& messages) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    messages += L"Cannot open " + path + L": " + SystemMessage(GetLastError()) + L".\n";
    return false;
  }
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(file, &size) != 0 && size.QuadPart < (1LL << 31);
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
      DWORD got = 0;
      DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
      ok = ReadFile(file, &bytes[done], want, &got, nullptr) != 0 && got > 0;
      done += got;
    }
  }
  DWORD error = GetLastError();
  CloseHandle(file);
  if (!ok) {
    messages += L"Cannot read " + path + L": " + SystemMessage(error) + L".\n";
    return false;
  }
  return true;
}

}  // namespace

AcDbDatabase* OpenDxfBytes(const std::string& bytes, std::wstring& messages) {
  try {
    Drawing drawing = ReadDxf(bytes);
    BuildReport report;
    AcDbDatabase* db = BuildDatabase(drawing, report);
    messages += SkipLine(L"unknown sections", drawing.skippedSections);
    messages += SkipLine(L"unknown tables", drawing.skippedTables);
    messages += SkipLine(L"unknown entities", drawing.skippedEntities);
    messages += LenientLine(drawing, report);
    for (const auto& note : report.notes) messages += note + L"\n";
    return db;
  } catch (const DxfError& e) {
    messages += L"Invalid or incomplete DXF input on line " + std::to_wstring(e.line()) + L": " +
                Widen(e.what()) + L" -- drawing discarded.\n";
  } catch (const std::bad_alloc&) {
    messages += L"Invalid or incomplete DXF input: out of memory -- drawing discarded.\n";
  }
  return nullptr;
}

AcDbDatabase* OpenDxfFile(const std::wstring& path, std::wstring& messages) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, messages)) return nullptr;
  return OpenDxfBytes(bytes, messages);
}

std::string DxfText(AcDbDatabase* db) { return WriteDxf(ExportDatabase(db)); }

bool SaveDxfFile(AcDbDatabase* db, const std::wstring& path, std::wstring& messages) {
  Drawing drawing = ExportDatabase(db);
  std::string text = WriteDxf(drawing);
  messages += SkipLine(L"entities the file cannot hold", drawing.skippedEntities);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    messages += L"Cannot write " + path + L": " + SystemMessage(GetLastError()) + L".\n";
    return false;
  }
  DWORD written = 0;
  bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0 &&
            written == text.size();
  DWORD error = GetLastError();
  CloseHandle(file);
  if (!ok) {
    messages += L"Cannot write " + path + L": " + SystemMessage(error) + L".\n";
    return false;
  }
  return true;
}

}  // namespace dxf
