// The UI driver of the end-to-end tests: a Windows program of its own that plays the user
// of a dialog shown by another process (the stand-in host with the plug-in loaded).
//
//   ui_driver.exe [--timeout MS] SCRIPT        commands from a file, one a line
//   ui_driver.exe [--timeout MS] -e CMD ...    commands from the command line
//
// Commands (ids are dialog control ids, texts stand in double quotes where they hold
// blanks; \n, \" and \\ inside quotes are a line feed, a quote and a backslash; a
// timeout in milliseconds may follow every waiting command):
//   process FILE           waits for FILE to hold a process id: windows of that process only
//   window TITLE           waits for a shown dialog of that title; it becomes the current one
//   gone                   waits until the current dialog is gone; prints the time it took
//                          since the last click, close, escape or key
//   title TEXT             the current dialog's title is TEXT
//   text ID TEXT           control ID shows TEXT now;    waittext ID TEXT  waits for it
//   untiltext ID TEXT      waits for it, answering (and printing) message boxes meanwhile
//   enabled ID 0|1         control ID is (not) enabled;  waitenabled ID 0|1 waits for it
//   print ID               prints the control's text
//   click ID               clicks the enabled button ID (its BN_CLICKED, as a click sends it)
//   close                  the close box (its WM_CLOSE)
//   key ENTER|ESCAPE|TAB   a real key press (SendInput) to the current dialog, made the
//                          foreground window first; escape is key ESCAPE
//   focus ID               moves the focus to control ID as a Tab would (WM_NEXTDLGCTL)
//   focused ID             control ID has the keyboard focus; waitfocused ID waits for it
//   box [TEXT]             waits for a message box, records it, presses OK; checks its text
//   noboxes                no message box is showing
//   screenshot FILE        a PNG of the current dialog as the screen shows it; front brings
//                          the dialog to the top first
//   cursor X Y             the mouse pointer at client point X, Y of the current dialog;
//   cursor ID              at the middle of control ID (hidden ones too)
//   sleep MS
// Every command prints one line; the first failure prints "FAIL (line N): ..." and ends
// the driver with exit code 1, after a screenshot of the current dialog beside the script
// (ui_driver_failure.png).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <sstream>
#include <string>
#include <vector>

namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

namespace {

DWORD g_defaultTimeout = 10000;
DWORD g_process = 0;  // 0: windows of any process
HWND g_window = nullptr;
DWORD g_lastAction = 0;

struct Failure {
  std::wstring what;
};

void Say(const std::wstring& line) {
  std::wstring out = line + L"\n";
  int n = WideCharToMultiByte(CP_UTF8, 0, out.c_str(), static_cast<int>(out.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, out.c_str(), static_cast<int>(out.size()), &bytes[0], n, nullptr,
                      nullptr);
  fwrite(bytes.data(), 1, bytes.size(), stdout);
  fflush(stdout);
}

[[noreturn]] void Fail(const std::wstring& what) { throw Failure{what}; }

// Shows a text on one line: line feeds as \n.
std::wstring Quoted(const std::wstring& text) {
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    if (c == L'\n') {
      out += L"\\n";
    } else if (c == L'"' || c == L'\\') {
      out += L'\\';
      out += c;
    } else if (c != L'\r') {
      out += c;
    }
  }
  return out + L"\"";
}

std::vector<std::wstring> Tokens(const std::wstring& line) {
  std::vector<std::wstring> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::iswspace(line[i])) ++i;
    if (i >= line.size()) break;
    std::wstring word;
    if (line[i] == L'"') {
      for (++i; i < line.size() && line[i] != L'"'; ++i) {
        if (line[i] == L'\\' && i + 1 < line.size()) {
          ++i;
          word += line[i] == L'n' ? L'\n' : line[i];
        } else {
          word += line[i];
        }
      }
      ++i;
    } else {
      while (i < line.size() && !std::iswspace(line[i])) word += line[i++];
    }
    words.push_back(word);
  }
  return words;
}

std::wstring WindowText(HWND wnd) {
  wchar_t buffer[4096] = {};
  GetWindowTextW(wnd, buffer, 4096);
  return buffer;
}

std::wstring ClassOf(HWND wnd) {
  wchar_t buffer[256] = {};
  GetClassNameW(wnd, buffer, 256);
  return buffer;
}

bool OfTheProcess(HWND wnd) {
  if (g_process == 0) return true;
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  return pid == g_process;
}

bool IsMessageBox(HWND wnd) {
  return ClassOf(wnd) == L"#32770" && GetDlgItem(wnd, 0xFFFF) != nullptr;
}

struct Search {
  std::wstring title;
  bool messageBox;
  HWND found;
};

BOOL CALLBACK Visit(HWND wnd, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  if (!IsWindowVisible(wnd) || !OfTheProcess(wnd) || ClassOf(wnd) != L"#32770") return TRUE;
  if (search->messageBox ? IsMessageBox(wnd)
                         : !IsMessageBox(wnd) && WindowText(wnd) == search->title) {
    search->found = wnd;
    return FALSE;
  }
  return TRUE;
}

HWND FindDialog(const std::wstring& title, bool messageBox) {
  Search search = {title, messageBox, nullptr};
  EnumWindows(&Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

template <class Done>
bool WaitFor(DWORD timeout, Done done) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (done()) return true;
    if (GetTickCount() - start > timeout) return false;
    Sleep(10);
  }
}

HWND Current() {
  if (g_window == nullptr || !IsWindow(g_window)) Fail(L"no current dialog");
  return g_window;
}

HWND Control(const std::wstring& id) {
  HWND item = GetDlgItem(Current(), std::stoi(id));
  if (item == nullptr) Fail(L"the dialog has no control " + id);
  return item;
}

DWORD TimeoutArg(const std::vector<std::wstring>& w, std::size_t index) {
  return w.size() > index ? static_cast<DWORD>(std::stoul(w[index])) : g_defaultTimeout;
}

void Need(const std::vector<std::wstring>& w, std::size_t n) {
  if (w.size() < n) Fail(L"too few arguments for " + w[0]);
}

CLSID PngEncoder() {
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  std::vector<BYTE> buffer(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, size, codecs);
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(codecs[i].MimeType) == L"image/png") return codecs[i].Clsid;
  }
  Fail(L"no PNG encoder");
}

// What the screen shows in the window's rectangle, so that the link area the dialog's
// threads draw is in the picture too.
void Screenshot(HWND wnd, const std::wstring& path) {
  RECT rc;
  GetWindowRect(wnd, &rc);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  if (w <= 0 || h <= 0) Fail(L"the dialog has no size");
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
  SelectObject(memory, old);
  Gdiplus::Status status;
  {
    Gdiplus::Bitmap picture(w, h, w * 4, PixelFormat32bppRGB, static_cast<BYTE*>(bits));
    CLSID png = PngEncoder();
    status = picture.Save(path.c_str(), &png, nullptr);
  }
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (status != Gdiplus::Ok) Fail(L"cannot write " + path);
}

bool ReadBytes(const std::wstring& path, std::string& bytes) {
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (file == nullptr) return false;
  char buffer[4096];
  std::size_t n;
  bytes.clear();
  while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.append(buffer, n);
  fclose(file);
  return true;
}

void Act() { g_lastAction = GetTickCount(); }

// The window with the keyboard focus in the dialog's thread; null when there is none.
HWND FocusOf(HWND dialog) {
  GUITHREADINFO gui = {};
  gui.cbSize = sizeof(gui);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &gui)) return nullptr;
  return gui.hwndFocus;
}

// As the keyboard does it: the key goes to the focus of the foreground window's thread,
// wherever that focus is (or is not), so a dialog that has lost its focus does not get it.
void PressKey(HWND dialog, WORD vk) {
  if (!WaitFor(g_defaultTimeout, [&] {
        if (GetForegroundWindow() == dialog) return true;
        SetForegroundWindow(dialog);
        return false;
      })) {
    Fail(L"the dialog does not come to the foreground");
  }
  INPUT input[2] = {};
  input[0].type = INPUT_KEYBOARD;
  input[0].ki.wVk = vk;
  input[0].ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input[1] = input[0];
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  Act();
  if (SendInput(2, input, sizeof(INPUT)) != 2) Fail(L"the key press was not taken");
}

void Run(const std::vector<std::wstring>& w) {
  const std::wstring& cmd = w[0];
  if (cmd == L"process") {
    Need(w, 2);
    DWORD pid = 0;
    if (!WaitFor(TimeoutArg(w, 2), [&] {
          std::string bytes;
          if (!ReadBytes(w[1], bytes)) return false;
          pid = static_cast<DWORD>(std::strtoul(bytes.c_str(), nullptr, 10));
          return pid != 0;
        })) {
      Fail(L"no process id in " + w[1]);
    }
    g_process = pid;
    Say(L"process " + std::to_wstring(pid));
  } else if (cmd == L"window") {
    Need(w, 2);
    HWND found = nullptr;
    if (!WaitFor(TimeoutArg(w, 2), [&] { return (found = FindDialog(w[1], false)) != nullptr; })) {
      Fail(L"no dialog " + Quoted(w[1]));
    }
    g_window = found;
    Say(L"window " + Quoted(w[1]));
  } else if (cmd == L"gone") {
    HWND wnd = g_window;
    if (wnd == nullptr) Fail(L"no current dialog");
    if (!WaitFor(TimeoutArg(w, 1), [&] { return !IsWindow(wnd) || !IsWindowVisible(wnd); })) {
      Fail(L"the dialog is still there");
    }
    g_window = nullptr;
    Say(L"gone after " + std::to_wstring(GetTickCount() - g_lastAction) + L" ms");
  } else if (cmd == L"title") {
    Need(w, 2);
    std::wstring now = WindowText(Current());
    if (now != w[1]) Fail(L"title " + Quoted(now) + L", expected " + Quoted(w[1]));
    Say(L"title " + Quoted(now));
  } else if (cmd == L"text" || cmd == L"waittext") {
    Need(w, 3);
    HWND item = Control(w[1]);
    std::wstring now;
    bool ok = WaitFor(cmd == L"text" ? 0 : TimeoutArg(w, 3),
                      [&] { return (now = WindowText(item)) == w[2]; });
    if (!ok) Fail(L"control " + w[1] + L" shows " + Quoted(now) + L", expected " + Quoted(w[2]));
    Say(L"text " + w[1] + L" " + Quoted(now));
  } else if (cmd == L"untiltext") {
    // As waittext, answering every message box that shows meanwhile.
    Need(w, 3);
    HWND item = Control(w[1]);
    std::wstring now;
    bool ok = WaitFor(TimeoutArg(w, 3), [&] {
      if (HWND box = FindDialog(L"", true)) {
        const std::wstring caption = WindowText(box), text = WindowText(GetDlgItem(box, 0xFFFF));
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        Say(L"box " + Quoted(caption) + L" " + Quoted(text));
        WaitFor(g_defaultTimeout, [&] { return !IsWindow(box); });
      }
      return (now = WindowText(item)) == w[2];
    });
    if (!ok) Fail(L"control " + w[1] + L" shows " + Quoted(now) + L", expected " + Quoted(w[2]));
    Say(L"text " + w[1] + L" " + Quoted(now));
  } else if (cmd == L"enabled" || cmd == L"waitenabled") {
    Need(w, 3);
    HWND item = Control(w[1]);
    const bool want = w[2] == L"1";
    bool ok = WaitFor(cmd == L"enabled" ? 0 : TimeoutArg(w, 3),
                      [&] { return (IsWindowEnabled(item) != FALSE) == want; });
    if (!ok) Fail(L"control " + w[1] + (want ? L" is disabled" : L" is enabled"));
    Say(L"enabled " + w[1] + L" " + w[2]);
  } else if (cmd == L"print") {
    Need(w, 2);
    Say(L"print " + w[1] + L" " + Quoted(WindowText(Control(w[1]))));
  } else if (cmd == L"click") {
    Need(w, 2);
    HWND item = Control(w[1]);
    if (!IsWindowEnabled(item) || !IsWindowVisible(item))
      Fail(L"control " + w[1] + L" cannot be clicked");
    Act();
    PostMessageW(Current(), WM_COMMAND, MAKEWPARAM(std::stoi(w[1]), BN_CLICKED),
                 reinterpret_cast<LPARAM>(item));
    Say(L"click " + w[1]);
  } else if (cmd == L"close") {
    Act();
    PostMessageW(Current(), WM_CLOSE, 0, 0);
    Say(L"close");
  } else if (cmd == L"escape" || cmd == L"key") {
    if (cmd == L"key") Need(w, 2);
    const std::wstring key = cmd == L"escape" ? std::wstring(L"ESCAPE") : w[1];
    const WORD vk = key == L"ENTER"    ? VK_RETURN
                    : key == L"ESCAPE" ? VK_ESCAPE
                    : key == L"TAB"    ? VK_TAB
                                       : 0;
    if (vk == 0) Fail(L"unknown key " + key);
    PressKey(Current(), vk);
    Say(cmd == L"escape" ? L"escape" : L"key " + key);
  } else if (cmd == L"focus") {
    Need(w, 2);
    HWND item = Control(w[1]);
    PostMessageW(Current(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
    Say(L"focus " + w[1]);
  } else if (cmd == L"focused" || cmd == L"waitfocused") {
    Need(w, 2);
    HWND item = Control(w[1]);
    HWND now = nullptr;
    bool ok = WaitFor(cmd == L"focused" ? 0 : TimeoutArg(w, 2),
                      [&] { return (now = FocusOf(Current())) == item; });
    if (!ok) {
      Fail(L"the focus is on " + (now == nullptr ? std::wstring(L"no window")
                                                 : L"control " + std::to_wstring(GetDlgCtrlID(now))) +
           L", expected control " + w[1]);
    }
    Say(L"focused " + w[1]);
  } else if (cmd == L"box") {
    HWND box = nullptr;
    DWORD timeout = g_defaultTimeout;
    std::wstring expected;
    bool check = false;
    if (w.size() > 1) {
      expected = w[1];
      check = true;
      timeout = TimeoutArg(w, 2);
    }
    if (!WaitFor(timeout, [&] { return (box = FindDialog(L"", true)) != nullptr; })) {
      Fail(L"no message box");
    }
    std::wstring caption = WindowText(box);
    std::wstring text = WindowText(GetDlgItem(box, 0xFFFF));
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    Say(L"box " + Quoted(caption) + L" " + Quoted(text));
    if (check && text != expected)
      Fail(L"the message box says " + Quoted(text) + L", expected " + Quoted(expected));
    WaitFor(g_defaultTimeout, [&] { return !IsWindow(box); });
  } else if (cmd == L"noboxes") {
    HWND box = FindDialog(L"", true);
    if (box != nullptr)
      Fail(L"a message box is showing: " + Quoted(WindowText(GetDlgItem(box, 0xFFFF))));
    Say(L"noboxes");
  } else if (cmd == L"front") {
    // Another window of the host (its main window after a message box) may cover the
    // dialog; pictures are taken of what the screen shows.
    SetWindowPos(Current(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Say(L"front");
  } else if (cmd == L"screenshot") {
    Need(w, 2);
    Screenshot(Current(), w[1]);
    Say(L"screenshot " + w[1]);
  } else if (cmd == L"cursor") {
    Need(w, 2);
    POINT p;
    if (w.size() >= 3) {
      p = {std::stoi(w[1]), std::stoi(w[2])};
      ClientToScreen(Current(), &p);
    } else {
      // The middle of a control, shown or hidden.
      RECT rc;
      GetWindowRect(Control(w[1]), &rc);
      p = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    SetCursorPos(p.x, p.y);
    Say(L"cursor " + w[1] + (w.size() >= 3 ? L" " + w[2] : L""));
  } else if (cmd == L"sleep") {
    Need(w, 2);
    Sleep(static_cast<DWORD>(std::stoul(w[1])));
    Say(L"sleep " + w[1]);
  } else {
    Fail(L"unknown command " + cmd);
  }
}

std::vector<std::wstring> ReadScript(const std::wstring& path) {
  std::string all;
  if (!ReadBytes(path, all)) {
    Say(L"FAIL: cannot read " + path);
    exit(2);
  }
  std::wstring text(all.size(), L'\0');
  text.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, all.data(),
                                                           static_cast<int>(all.size()), &text[0],
                                                           static_cast<int>(text.size()))));
  std::vector<std::wstring> lines;
  std::wstringstream stream(text);
  std::wstring line;
  while (std::getline(stream, line)) {
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> lines;
  std::wstring failurePicture = L"ui_driver_failure.png";
  for (int i = 1; i < argc; ++i) {
    std::wstring a = argv[i];
    if (a == L"--timeout" && i + 1 < argc) {
      g_defaultTimeout = static_cast<DWORD>(std::stoul(argv[++i]));
    } else if (a == L"-e" && i + 1 < argc) {
      lines.push_back(argv[++i]);
    } else {
      std::vector<std::wstring> script = ReadScript(a);
      lines.insert(lines.end(), script.begin(), script.end());
      std::size_t slash = a.find_last_of(L"\\/");
      if (slash != std::wstring::npos) failurePicture = a.substr(0, slash + 1) + failurePicture;
    }
  }
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  int rc = 0;
  std::size_t n = 0;
  try {
    for (n = 0; n < lines.size(); ++n) {
      std::vector<std::wstring> words = Tokens(lines[n]);
      if (words.empty() || words[0][0] == L'#') continue;
      Run(words);
    }
  } catch (const Failure& f) {
    Say(L"FAIL (line " + std::to_wstring(n + 1) + L"): " + f.what);
    if (g_window != nullptr && IsWindow(g_window)) {
      try {
        Screenshot(g_window, failurePicture);
        Say(L"screenshot " + failurePicture);
      } catch (const Failure&) {
      }
    }
    rc = 1;
  } catch (const std::exception&) {
    Say(L"FAIL (line " + std::to_wstring(n + 1) + L"): bad number in " + Quoted(lines[n]));
    rc = 1;
  }
  Gdiplus::GdiplusShutdown(token);
  return rc;
}
