#pragma once
#include <windows.h>
#include <shellapi.h>

#include <string>

// APPDATA pointed at a folder of its own under the Windows temp folder (plus an optional
// tail, for settings folders with missing parents), removed with everything in it afterwards.
class TempAppData {
 public:
  explicit TempAppData(const std::wstring& tail = L"") {
    wchar_t tmp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, tmp);
    root = std::wstring(tmp) + L"rimtrace-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(++Count());
    appData = root + tail;
    SetEnvironmentVariableW(L"APPDATA", appData.c_str());
  }
  ~TempAppData() {
    std::wstring from = root + L'\0';
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationW(&op);
  }
  TempAppData(const TempAppData&) = delete;
  TempAppData& operator=(const TempAppData&) = delete;

  std::wstring root;
  std::wstring appData;

 private:
  static int& Count() {
    static int count = 0;
    return count;
  }
};
