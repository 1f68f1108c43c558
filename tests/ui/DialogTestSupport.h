#pragma once
// Driving the product's dialogs from the test's own thread: scripts that run inside
// whatever message loop is running (a modal dialog's, the colour pop-up's, the colour
// dialog's), a test APPDATA with an application context, a watchdog against hangs, and
// PNG screenshots.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CAppContext;

// Dispatches this thread's messages for a while, or until done() holds.
void PumpFor(DWORD ms);
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

// Functions run on this thread by the next message loop that dispatches: each goes to a
// hidden window of this thread.
class LoopScript {
 public:
  LoopScript();
  ~LoopScript();
  LoopScript(const LoopScript&) = delete;
  LoopScript& operator=(const LoopScript&) = delete;

  // Runs fn when the running loop dispatches the posted message.
  void Post(std::function<void()> fn);
  // Runs fn once ready() holds, looked at every 10 ms from a timer; a timer leaves the
  // queue idle in between, so that a modal dialog still gets shown.
  void When(std::function<bool()> ready, std::function<void()> fn);

 private:
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  struct Pending {
    std::function<bool()> ready;
    std::function<void()> fn;
  };
  HWND wnd_ = nullptr;
  UINT_PTR next_ = 1;
  std::map<UINT_PTR, Pending> pending_;
};

// Ends the process with a failure line when it is not dismissed in time, so that a hang
// fails the test run at once instead of at CTest's time-out.
class HangWatchdog {
 public:
  HangWatchdog(DWORD timeoutMs, const char* what);
  ~HangWatchdog();

 private:
  static DWORD WINAPI Run(void* self);
  HANDLE done_;
  HANDLE thread_;
  DWORD timeoutMs_;
  std::string what_;
};

// APPDATA pointed at a fresh folder of its own, and an application context over it (so
// g_pAppContext, g_pSettings and the pane brushes exist); all removed again at the end.
class TestSettingsEnvironment {
 public:
  TestSettingsEnvironment();
  ~TestSettingsEnvironment();

  const std::wstring& FilePath() const { return path_; }
  bool FileExists() const;
  // The last 20 bytes of the settings file: tolerance, width and colour. False when the
  // file is missing or too short.
  bool ReadRecord(double& tolerance, double& width, COLORREF& color) const;

  CAppContext* context = nullptr;

 private:
  std::wstring savedAppData_;
  bool hadAppData_ = false;
  std::wstring root_;
  std::wstring path_;
};

// The text of a window, and of a dialog's item.
std::wstring TextOf(HWND wnd);
std::wstring ItemText(HWND dialog, int id);

// Writes the pixels of a screen rectangle (a window and what lies over it) as a PNG file
// under the working directory's "screenshots" folder. GDI+ must be running.
bool SaveScreenPng(const RECT& screenRect, const std::wstring& name);
bool SaveWindowPng(HWND wnd, const std::wstring& name);
