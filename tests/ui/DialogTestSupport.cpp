#include "DialogTestSupport.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "AppContext.h"
#include "GdiPlusBitmap.h"

// ---- Message loops

void PumpFor(DWORD ms) {
  const DWORD start = GetTickCount();
  MSG msg;
  do {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(2);
  } while (GetTickCount() - start < ms);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return false;
    PumpFor(5);
  }
  return true;
}

namespace {
const UINT kRunPosted = WM_APP + 1;
const wchar_t kScriptClass[] = L"RimtraceTestLoopScript";
}  // namespace

LoopScript::LoopScript() {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &LoopScript::Proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kScriptClass;
  RegisterClassExW(&wc);  // a second registration fails harmlessly
  wnd_ = CreateWindowExW(0, kScriptClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(wnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LoopScript::~LoopScript() {
  SetWindowLongPtrW(wnd_, GWLP_USERDATA, 0);
  DestroyWindow(wnd_);
}

void LoopScript::Post(std::function<void()> fn) {
  const UINT_PTR id = next_++;
  pending_[id] = Pending{nullptr, std::move(fn)};
  PostMessageW(wnd_, kRunPosted, id, 0);
}

void LoopScript::When(std::function<bool()> ready, std::function<void()> fn) {
  const UINT_PTR id = next_++;
  pending_[id] = Pending{std::move(ready), std::move(fn)};
  SetTimer(wnd_, id, 10, nullptr);
}

LRESULT CALLBACK LoopScript::Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<LoopScript*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  if (self != nullptr && (msg == kRunPosted || msg == WM_TIMER)) {
    auto it = self->pending_.find(wParam);
    if (it == self->pending_.end()) return 0;
    if (msg == WM_TIMER) {
      if (!it->second.ready()) return 0;
      KillTimer(wnd, wParam);
    }
    std::function<void()> fn = std::move(it->second.fn);
    self->pending_.erase(it);
    fn();
    return 0;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

// ---- Watchdog

HangWatchdog::HangWatchdog(DWORD timeoutMs, const char* what)
    : done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), timeoutMs_(timeoutMs), what_(what) {
  thread_ = CreateThread(nullptr, 0, &HangWatchdog::Run, this, 0, nullptr);
}

HangWatchdog::~HangWatchdog() {
  SetEvent(done_);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  CloseHandle(done_);
}

DWORD WINAPI HangWatchdog::Run(void* param) {
  auto* self = static_cast<HangWatchdog*>(param);
  if (WaitForSingleObject(self->done_, self->timeoutMs_) == WAIT_TIMEOUT) {
    std::printf("[  FAILED  ] hang: %s did not end within %lu ms\n", self->what_.c_str(),
                static_cast<unsigned long>(self->timeoutMs_));
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 3);
  }
  return 0;
}

// ---- Settings environment

TestSettingsEnvironment::TestSettingsEnvironment() {
  static int counter = 0;
  savedAppData_.assign(32768, L'\0');
  const DWORD n = GetEnvironmentVariableW(L"APPDATA", &savedAppData_[0], 32768);
  hadAppData_ = n != 0;
  savedAppData_.resize(n);
  wchar_t tmp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, tmp);
  root_ = std::wstring(tmp) + L"rimtrace-dlg-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(counter++);
  SetEnvironmentVariableW(L"APPDATA", root_.c_str());
  path_ = root_ + L"\\Rimtrace\\Rimtrace.dat";
  context = new CAppContext();
}

TestSettingsEnvironment::~TestSettingsEnvironment() {
  delete context;
  std::wstring from = root_ + L'\0';
  SHFILEOPSTRUCTW op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NO_UI;
  SHFileOperationW(&op);
  SetEnvironmentVariableW(L"APPDATA", hadAppData_ ? savedAppData_.c_str() : nullptr);
}

bool TestSettingsEnvironment::FileExists() const {
  const DWORD a = GetFileAttributesW(path_.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool TestSettingsEnvironment::ReadRecord(double& tolerance, double& width, COLORREF& color) const {
  HANDLE f = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  std::vector<unsigned char> bytes(4096);
  DWORD got = 0;
  const BOOL ok = ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(f);
  if (!ok || got < 20) return false;
  const unsigned char* tail = bytes.data() + got - 20;
  std::memcpy(&tolerance, tail, 8);
  std::memcpy(&width, tail + 8, 8);
  std::memcpy(&color, tail + 16, 4);
  return true;
}

// ---- Texts

std::wstring TextOf(HWND wnd) {
  wchar_t text[1024] = {};
  GetWindowTextW(wnd, text, 1024);
  return text;
}

std::wstring ItemText(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }

// ---- Screenshots

namespace {

bool PngEncoder(CLSID& clsid) {
  UINT count = 0, size = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
  std::vector<unsigned char> buffer(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(codecs[i].MimeType) == L"image/png") {
      clsid = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

bool SavePixels(HDC source, int x, int y, int width, int height, const std::wstring& name) {
  if (width <= 0 || height <= 0) return false;
  HDC memory = CreateCompatibleDC(source);
  HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  bool saved = false;
  CLSID png;
  if (PngEncoder(png)) {
    CreateDirectoryW(L"screenshots", nullptr);
    Gdiplus::Bitmap image(bitmap, nullptr);
    // Written beside and renamed, so that two test processes never write one file.
    const std::wstring path = L"screenshots\\" + name;
    const std::wstring temporary = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    saved = image.Save(temporary.c_str(), &png, nullptr) == Gdiplus::Ok &&
            MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!saved) DeleteFileW(temporary.c_str());
  }
  DeleteObject(bitmap);
  return saved;
}

}  // namespace

bool SaveScreenPng(const RECT& r, const std::wstring& name) {
  HDC screen = GetDC(nullptr);
  const bool saved = SavePixels(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, name);
  ReleaseDC(nullptr, screen);
  return saved;
}

bool SaveWindowPng(HWND wnd, const std::wstring& name) {
  RECT r = {};
  GetWindowRect(wnd, &r);
  HDC dc = GetWindowDC(wnd);
  const bool saved = SavePixels(dc, 0, 0, r.right - r.left, r.bottom - r.top, name);
  ReleaseDC(wnd, dc);
  return saved;
}
