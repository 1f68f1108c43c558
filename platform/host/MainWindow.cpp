#include "MainWindow.h"

#include "SceneRenderer.h"
#include "axlock.h"

namespace {

const UINT_PTR kWatchTimer = 1;
// How often the window looks for objects appended by a command's worker thread.
const UINT kWatchMs = 400;

struct WindowState {
  HWND wnd = nullptr;
  int release = 0;
  AcDbDatabase* db = nullptr;
  std::wstring name;
  Scene scene;
  Adesk::UInt32 objectsSeen = 0;
} g_state;

void Rebuild() {
  g_state.scene = g_state.db != nullptr ? BuildScene(g_state.db) : Scene();
  g_state.objectsSeen = g_state.db != nullptr ? g_state.db->approxNumObjects() : 0;
  if (g_state.wnd != nullptr) InvalidateRect(g_state.wnd, nullptr, FALSE);
}

// A worker thread appends under the document lock; the picture is taken under it too.
void WatchForAppends() {
  if (g_state.db == nullptr || g_state.db->approxNumObjects() == g_state.objectsSeen) return;
  AcAxDocLock lock(g_state.db);
  if (lock.lockStatus() == Acad::eOk) Rebuild();
}

void PaintInto(HWND wnd, HDC dc) {
  RECT rc;
  GetClientRect(wnd, &rc);
  if (rc.right > 0 && rc.bottom > 0) {
    // Drawn off screen first, so that a repaint does not flicker.
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, rc.right, rc.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    RenderScene(mem, rc, g_state.scene);
    BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
  }
}

void Paint(HWND wnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(wnd, &ps);
  PaintInto(wnd, dc);
  EndPaint(wnd, &ps);
}

LRESULT CALLBACK MainWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE:
      return 0;  // the command line decides when the host ends
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(wnd);
      return 0;
    case WM_PRINTCLIENT:
      PaintInto(wnd, reinterpret_cast<HDC>(wp));
      return 0;
    case WM_SIZE:
      InvalidateRect(wnd, nullptr, FALSE);
      return 0;
    case WM_TIMER:
      if (wp == kWatchTimer) WatchForAppends();
      return 0;
    default:
      return DefWindowProcW(wnd, msg, wp, lp);
  }
}

void SetTitle() {
  if (g_state.wnd == nullptr) return;
  std::wstring title = L"AutoCAD stand-in (release " + std::to_wstring(g_state.release) + L")";
  if (!g_state.name.empty()) title += L" - " + g_state.name;
  SetWindowTextW(g_state.wnd, title.c_str());
}

}  // namespace

HWND CreateHostMainWindow(HINSTANCE instance, int release) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &MainWndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = L"AcadStandInMainWindow";
  RegisterClassExW(&wc);
  g_state.release = release;
  HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 40, 40, 900, 650,
                             nullptr, nullptr, instance, nullptr);
  g_state.wnd = wnd;
  if (wnd != nullptr) {
    SetTitle();
    SetTimer(wnd, kWatchTimer, kWatchMs, nullptr);
    ShowWindow(wnd, SW_SHOWNOACTIVATE);
    UpdateWindow(wnd);
  }
  return wnd;
}

void SetHostDrawing(AcDbDatabase* db, const std::wstring& name) {
  g_state.db = db;
  g_state.name = name;
  SetTitle();
  Rebuild();
}

void RefreshHostDrawing() { Rebuild(); }
