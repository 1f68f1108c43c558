// The main dialog of the test module (its templates and images are the product's), shown
// modally on the test's thread as the command shows it, and played from a helper thread.
// What the end-to-end sessions show (picks, runs, stops) is not repeated here.
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <atomic>
#include <cerrno>
#include <boost/thread/thread.hpp>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppContext.h"
#include "DialogTestSupport.h"
#include "ImportHook.h"
#include "MainDlg.h"
#include "MessageBoxWatcher.h"
#include "ModuleInstance.h"
#include "RunData.h"
#include "TempAppData.h"
#include "TestModule.h"

namespace {

const wchar_t* const kTitle = L"Rimtrace (Pello)";

struct FindData {
  HWND found;
};

BOOL CALLBACK FindMainDialog(HWND wnd, LPARAM param) {
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  wchar_t cls[32] = {};
  GetClassNameW(wnd, cls, 32);
  if (pid == GetCurrentProcessId() && IsWindowVisible(wnd) && std::wstring(cls) == L"#32770" &&
      TextOf(wnd) == kTitle) {
    reinterpret_cast<FindData*>(param)->found = wnd;
    return FALSE;
  }
  return TRUE;
}

HWND WaitForMainDialog(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  do {
    FindData data = {nullptr};
    EnumWindows(&FindMainDialog, reinterpret_cast<LPARAM>(&data));
    if (data.found != nullptr) return data.found;
    Sleep(10);
  } while (GetTickCount() - start < timeoutMs);
  return nullptr;
}

template <class Done>
bool WaitUntil(DWORD timeoutMs, Done done) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(10);
  }
  return true;
}

// Shows the dialog modally on this thread, as the command does, while script plays it from a
// helper thread. The script ends the showing; if it does not, the helper closes the dialog
// after a while, so that a failing test cannot hang.
INT_PTR ShowWhile(CMainDlg& dialog, const std::function<void(HWND)>& script) {
  std::thread helper([&] {
    HWND wnd = WaitForMainDialog(10000);
    if (wnd == nullptr) return;
    script(wnd);
    if (!WaitUntil(10000, [&] { return !IsWindow(wnd); })) {
      PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
  });
  INT_PTR result = dialog.DoModal();
  helper.join();
  return result;
}

void Click(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class MainDlgTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    g_hInstance = TestModuleHandle();
  }
  static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(token_); }

  void SetUp() override {
    previousDb_ = acdbHostApplicationServices()->workingDatabase();
    db_ = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(db_);
    appData_.reset(new TempAppData());
    context_.reset(new CAppContext());
    runData_.reset(new CDivData());
    dialog_.reset(new CMainDlg());
  }
  void TearDown() override {
    dialog_.reset();
    runData_.reset();
    context_.reset();
    appData_.reset();
    acdbHostApplicationServices()->setWorkingDatabase(previousDb_);
    delete db_;
  }

  void Pick(int n) {
    runData_->pickedIds->clear();
    for (int i = 0; i < n; ++i) runData_->pickedIds->push_back(AcDbObjectId::kNull);
  }

  static ULONG_PTR token_;
  AcDbDatabase* previousDb_ = nullptr;
  AcDbDatabase* db_ = nullptr;
  std::unique_ptr<TempAppData> appData_;
  std::unique_ptr<CAppContext> context_;
  std::unique_ptr<CDivData> runData_;
  std::unique_ptr<CMainDlg> dialog_;
  MessageBoxWatcher watcher_;
};

ULONG_PTR MainDlgTest::token_ = 0;

// ---- What a showing shows, after no pick and after picks

struct SelectionCase {
  int picked;
  const wchar_t* result;
  const wchar_t* status;
  bool startEnabled;
};

const SelectionCase kSelectionCases[] = {
    {0, L"No selection", L"Please select objects...", false},
    {1, L"1 objects", L"Ready to process...", true},
    {3, L"3 objects", L"Ready to process...", true},
};

struct Seen {
  std::wstring title, result, status, caption;
  std::wstring buttons[5];
  BOOL enabled[5] = {};
  bool hoverThread = false;
};

const int kButtons[5] = {IDC_START, IDC_SELECT, IDC_SETTINGS, IDC_ABOUT, IDC_EXIT};
const wchar_t* const kCaptions[5] = {L"START!", L"SELECT", L"SETTINGS", L"ABOUT", L"EXIT"};

Seen Look(HWND wnd, const CMainDlg& dialog) {
  Seen seen;
  seen.title = TextOf(wnd);
  seen.result = TextOf(GetDlgItem(wnd, IDC_RESULT_TEXT));
  seen.status = TextOf(GetDlgItem(wnd, IDC_STATUS_TEXT));
  seen.caption = TextOf(GetDlgItem(wnd, IDC_STATUS_CAPTION));
  for (int i = 0; i < 5; ++i) {
    seen.buttons[i] = TextOf(GetDlgItem(wnd, kButtons[i]));
    seen.enabled[i] = IsWindowEnabled(GetDlgItem(wnd, kButtons[i]));
  }
  seen.hoverThread = dialog.hoverThread != nullptr;
  return seen;
}

class MainDlgSelectionTest : public MainDlgTest,
                             public testing::WithParamInterface<SelectionCase> {};

// SELECT ends the showing with 77 and stops the hover thread; the same object shows the
// new pick when it comes back, and the close box ends it with 2.
TEST_P(MainDlgSelectionTest, ShowsThePickAtEveryShowing) {
  const SelectionCase& c = GetParam();
  Seen first, second;
  Pick(2);
  INT_PTR r1 = ShowWhile(*dialog_, [&](HWND wnd) {
    first = Look(wnd, *dialog_);
    Click(wnd, IDC_SELECT);
  });
  EXPECT_EQ(r1, 77);
  EXPECT_EQ(dialog_->hoverThread, nullptr);
  EXPECT_EQ(first.result, L"2 objects");

  Pick(c.picked);
  INT_PTR r2 = ShowWhile(*dialog_, [&](HWND wnd) {
    second = Look(wnd, *dialog_);
    PostMessageW(wnd, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(r2, IDCANCEL);
  EXPECT_EQ(dialog_->hoverThread, nullptr);
  EXPECT_EQ(second.title, kTitle);
  EXPECT_EQ(second.result, c.result);
  EXPECT_EQ(second.status, c.status);
  EXPECT_EQ(second.caption, L"Status:");
  EXPECT_TRUE(second.hoverThread);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(second.buttons[i], kCaptions[i]);
    EXPECT_EQ(second.enabled[i] != FALSE, i == 0 ? c.startEnabled : true) << kCaptions[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Picks, MainDlgSelectionTest, testing::ValuesIn(kSelectionCases));

// EXIT, Escape (the dialog manager's IDCANCEL) and the close box all end with 2.
TEST_F(MainDlgTest, EveryCloseEndsWithCancel) {
  const std::function<void(HWND)> closers[] = {
      [](HWND wnd) { Click(wnd, IDC_EXIT); },
      [](HWND wnd) { PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); },
      [](HWND wnd) { PostMessageW(wnd, WM_SYSCOMMAND, SC_CLOSE, 0); },
  };
  for (const auto& close : closers) {
    EXPECT_EQ(ShowWhile(*dialog_, close), IDCANCEL);
    EXPECT_EQ(dialog_->hoverThread, nullptr);
    EXPECT_EQ(g_bCancel.load(), 1);
    g_bCancel.store(0);
  }
}

// While a run is in progress (its buttons still being disabled), a late START or SELECT
// click does nothing: no second run, no pick under the running worker.
TEST_F(MainDlgTest, StartAndSelectWaitForTheRunningRun) {
  Pick(2);
  std::wstring status;
  bool stillShown = false, noRun = false;
  INT_PTR r = ShowWhile(*dialog_, [&](HWND wnd) {
    runData_->running.store(1);
    Click(wnd, IDC_START);
    Click(wnd, IDC_SELECT);
    Sleep(300);
    status = TextOf(GetDlgItem(wnd, IDC_STATUS_TEXT));
    stillShown = IsWindow(wnd) && IsWindowVisible(wnd);
    noRun = dialog_->processThread == nullptr;
    runData_->running.store(0);
    Click(wnd, IDC_SELECT);
  });
  EXPECT_EQ(status, L"Ready to process...");
  EXPECT_TRUE(stillShown);
  EXPECT_TRUE(noRun);
  EXPECT_EQ(r, 77);
}

// START and SELECT clicked at once: the SELECT comes before the processing thread has
// disabled anything, and must still find the run going, not end the dialog under it.
TEST_F(MainDlgTest, ASelectRightAfterStartWaitsForTheRun) {
  Pick(2);
  std::wstring status;
  bool shownAfterTheRun = false;
  INT_PTR r = ShowWhile(*dialog_, [&](HWND wnd) {
    Click(wnd, IDC_START);
    Click(wnd, IDC_SELECT);
    HWND statusText = GetDlgItem(wnd, IDC_STATUS_TEXT);
    WaitUntil(10000, [&] {
      return !IsWindow(wnd) || TextOf(statusText) == L"Processing completed...";
    });
    status = TextOf(statusText);
    shownAfterTheRun = IsWindow(wnd) && IsWindowVisible(wnd);
    WaitUntil(10000, [&] { return runData_->running.load() == 0; });
    Click(wnd, IDC_SELECT);
  });
  EXPECT_TRUE(shownAfterTheRun);
  EXPECT_EQ(status, L"Processing completed...");
  EXPECT_EQ(r, 77);
  EXPECT_EQ(dialog_->processThread, nullptr) << "the pick must not run beside the run's thread";
}

// ---- Threads that cannot be started

void* g_realBeginThread = nullptr;
DWORD g_threadsOnlyFrom = 0;

// _beginthreadex that starts threads for one thread only, here the dialog's: the processing
// thread starts, the animation and the worker it starts in turn do not.
uintptr_t __cdecl BeginThreadOnlyFromOneThread(void* security, unsigned stack,
                                                unsigned(__stdcall* start)(void*), void* arg,
                                                unsigned flags, unsigned* id) {
  if (GetCurrentThreadId() != g_threadsOnlyFrom) {
    errno = EAGAIN;
    return 0;
  }
  typedef uintptr_t(__cdecl * BeginThread)(void*, unsigned, unsigned(__stdcall*)(void*), void*,
                                           unsigned, unsigned*);
  return reinterpret_cast<BeginThread>(g_realBeginThread)(security, stack, start, arg, flags, id);
}

// A worker that cannot be started ends the run with a failure, never with the result of
// the run before it.
TEST_F(MainDlgTest, AWorkerThatCannotStartEndsTheRunWithAFailure) {
  Pick(2);
  runData_->resultCode = RESULT_CLOSED;  // left by an earlier run
  ImportHook hook(TestModuleHandle(), "msvcrt.dll", "_beginthreadex",
                  reinterpret_cast<void*>(&BeginThreadOnlyFromOneThread));
  ASSERT_TRUE(hook.installed());
  g_realBeginThread = hook.original();
  g_threadsOnlyFrom = GetCurrentThreadId();
  std::wstring result, status;
  BOOL selectEnabled = FALSE;
  ShowWhile(*dialog_, [&](HWND wnd) {
    Click(wnd, IDC_START);
    HWND statusText = GetDlgItem(wnd, IDC_STATUS_TEXT);
    WaitUntil(10000, [&] {
      const std::wstring now = TextOf(statusText);
      return now != L"Ready to process..." && now != L"Processing in progress...";
    });
    // The result is set before the status line.
    result = TextOf(GetDlgItem(wnd, IDC_RESULT_TEXT));
    status = TextOf(statusText);
    selectEnabled = IsWindowEnabled(GetDlgItem(wnd, IDC_SELECT));
    Click(wnd, IDC_EXIT);
  });
  EXPECT_EQ(result, L"Failure!");
  EXPECT_EQ(status, L"Processing failed...");
  EXPECT_TRUE(selectEnabled);
  EXPECT_EQ(runData_->resultCode, 0u);
  const std::vector<RecordedMessageBox> boxes = watcher_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Error #PS02");
}

// ---- Every way the dialog goes ends its threads first

// A window destroyed during a run, by no command of its own: the run is stopped and every
// thread that draws into the window or with its bitmaps is joined before they go.
TEST_F(MainDlgTest, DestroyingTheWindowDuringARunStopsItAndJoinsItsThreads) {
  Pick(2);
  LoopScript script;
  bool destroyedDuringTheRun = false, joined = false;
  script.When([&] { return dialog_->m_hWnd != nullptr && runData_->running.load() != 0; },
              [&] {
                destroyedDuringTheRun = true;
                ::DestroyWindow(dialog_->m_hWnd);
                joined = dialog_->hoverThread == nullptr && dialog_->processThread == nullptr &&
                         dialog_->animationThread == nullptr;
              });
  HangWatchdog watchdog(20000, "destroying the dialog during a run");
  ShowWhile(*dialog_, [&](HWND wnd) { Click(wnd, IDC_START); });
  EXPECT_TRUE(destroyedDuringTheRun);
  EXPECT_TRUE(joined);
  EXPECT_EQ(g_bCancel.load(), 1) << "the run was not stopped";
  EXPECT_EQ(dialog_->logoBackground, nullptr);
}

// The object deleted while its processing thread still runs: the run is stopped first,
// instead of being waited for to its end.
TEST_F(MainDlgTest, DeletingTheObjectStopsARunStillGoing) {
  runData_->running.store(1);
  // Goes on, as a run of a large drawing would, until it is stopped.
  dialog_->processThread = new boost::thread([] {
    while (g_bCancel.load() == 0) Sleep(5);
  });
  HangWatchdog watchdog(20000, "deleting the dialog during a run");
  dialog_.reset();
  EXPECT_EQ(g_bCancel.load(), 1);
}

// The fonts, colours and formats the set-up gives the labels and buttons.
TEST_F(MainDlgTest, SetUpFontsAndColours) {
  LOGFONTW dialogFont = {}, bold = {}, large = {};
  COLORREF resultColor = 0, captionColor = 0, statusColor = 0;
  UINT resultFormat = 0;
  HFONT captionFont = nullptr, statusFont = nullptr, buttonFont = nullptr;
  ShowWhile(*dialog_, [&](HWND wnd) {
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0)), sizeof(dialogFont),
               &dialogFont);
    GetObjectW(dialog_->boldFont, sizeof(bold), &bold);
    GetObjectW(dialog_->largeFont, sizeof(large), &large);
    resultColor = dialog_->resultLabel.textColor;
    resultFormat = dialog_->resultLabel.format;
    captionColor = dialog_->statusCaptionLabel.textColor;
    captionFont = dialog_->statusCaptionLabel.font;
    statusColor = dialog_->statusLabel.textColor;
    statusFont = dialog_->statusLabel.font;
    buttonFont = dialog_->startButton.font;
    Click(wnd, IDC_EXIT);
  });
  ASSERT_LT(dialogFont.lfHeight, 0);  // from the template's point size
  EXPECT_EQ(large.lfHeight, dialogFont.lfHeight - 5);
  EXPECT_EQ(bold.lfWeight, dialogFont.lfWeight + 700);
  EXPECT_EQ(resultColor, 0xAA5A28u);
  EXPECT_EQ(resultFormat, static_cast<UINT>(DT_CENTER | DT_VCENTER));
  EXPECT_EQ(captionColor, 0xFFFFFFu);
  EXPECT_EQ(statusColor, 0xFFFFFFu);
  EXPECT_NE(captionFont, nullptr);
  EXPECT_EQ(buttonFont, captionFont);  // both bold
  EXPECT_NE(statusFont, captionFont);  // the dialog's own
  // WM_DESTROY freed the fonts of the showing.
  EXPECT_EQ(dialog_->boldFont, nullptr);
  EXPECT_EQ(dialog_->largeFont, nullptr);
  EXPECT_EQ(dialog_->stripBitmap, nullptr);
  EXPECT_EQ(dialog_->logoBackground, nullptr);
}

// ---- The background: two panes and the strip with its gradient, gloss and bevel

struct Rgb {
  int r, g, b;
};

class Picture {
 public:
  Picture(int w, int h) : w_(w), h_(h) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                               nullptr, 0);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Picture() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  Rgb At(int x, int y) const {
    const uint32_t p = bits_[y * w_ + x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
  }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

::testing::AssertionResult Near(const Rgb& got, const Rgb& want, int tolerance) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got " << got.r << "," << got.g << "," << got.b
                                       << " want " << want.r << "," << want.g << "," << want.b;
}

TEST_F(MainDlgTest, BackgroundPanesAndStrip) {
  std::unique_ptr<Picture> picture;
  int w = 0, h = 0, splitX = 0, stripTop = 0, stripHeight = 0;
  ShowWhile(*dialog_, [&](HWND wnd) {
    RECT client;
    GetClientRect(wnd, &client);
    w = client.right;
    h = client.bottom;
    splitX = dialog_->splitX;
    stripHeight = dialog_->stripHeight;
    stripTop = h - stripHeight;
    picture.reset(new Picture(w, h));
    SendMessageW(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(picture->dc()), 0);
    Click(wnd, IDC_EXIT);
  });
  ASSERT_TRUE(picture);
  ASSERT_GT(stripHeight, 40);
  ASSERT_GT(splitX, 10);
  ASSERT_LT(splitX, w - 10);
  // Panes: COLORREF 0xE7E7DC left of the divider, 0xDDDDD2 right of it.
  EXPECT_TRUE(Near(picture->At(splitX - 3, 5), {0xDC, 0xE7, 0xE7}, 0));
  EXPECT_TRUE(Near(picture->At(splitX + 3, stripTop - 2), {0xD2, 0xDD, 0xDD}, 0));
  // Bevel: black outline, light lines left and top, dark lines right and bottom.
  EXPECT_TRUE(Near(picture->At(0, stripTop + 10), {0, 0, 0}, 0));
  EXPECT_TRUE(Near(picture->At(w - 1, h - 1), {0, 0, 0}, 0));
  EXPECT_TRUE(Near(picture->At(1, stripTop + 30), {135, 192, 185}, 0));
  EXPECT_TRUE(Near(picture->At(w / 2, stripTop + 1), {135, 192, 185}, 0));
  EXPECT_TRUE(Near(picture->At(w - 2, stripTop + 30), {109, 165, 168}, 0));
  EXPECT_TRUE(Near(picture->At(w / 2, h - 2), {109, 165, 168}, 0));
  // Below the gloss band: the horizontal gradient through its three stops.
  const int row = stripTop + 30;
  EXPECT_TRUE(Near(picture->At(3, row), {9, 74, 116}, 8));
  EXPECT_TRUE(Near(picture->At(w / 2, row), {32, 121, 140}, 8));
  EXPECT_TRUE(Near(picture->At(w - 4, row), {5, 111, 90}, 8));
  // The gloss over the top 25 rows: light at its top, gone at its bottom.
  const Rgb top = picture->At(w / 2, stripTop + 3);
  const Rgb below = picture->At(w / 2, stripTop + 27);
  EXPECT_GT(top.r + top.g + top.b, below.r + below.g + below.b + 150);
  EXPECT_TRUE(Near(below, {32, 121, 140}, 8));
}

// ---- The link area: press and release while hovering open the web page

struct ShellCall {
  std::wstring verb, file;
  bool noParameters, noDirectory, noOwner;
  int show;
};
std::vector<ShellCall> g_shellCalls;
std::vector<HCURSOR> g_cursors;

HINSTANCE WINAPI RecordShellExecute(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                                    LPCWSTR directory, INT show) {
  g_shellCalls.push_back({verb != nullptr ? verb : L"", file != nullptr ? file : L"",
                          parameters == nullptr, directory == nullptr, owner == nullptr, show});
  return reinterpret_cast<HINSTANCE>(42);
}

HCURSOR WINAPI RecordSetCursor(HCURSOR cursor) {
  g_cursors.push_back(cursor);
  return nullptr;
}

// Messages are sent to the dialog from the helper; "in" and "out" set the hover flag as the
// hover thread would (it is stopped, so the real pointer does not matter).
struct LinkCase {
  const char* name;
  const char* steps;  // i: in, o: out, d: left down, u: left up
  int opened;
  bool pressedAfter;
};

const LinkCase kLinkCases[] = {
    {"press and release inside", "idu", 1, false},
    {"press inside, release outside", "idou", 0, true},
    {"a later release inside opens without a new press", "idouiu", 1, false},
    {"press and release outside", "odu", 0, false},
    {"release inside without a press", "iu", 0, false},
    {"press outside, release inside", "odiu", 0, false},
};

class MainDlgLinkTest : public MainDlgTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(MainDlgLinkTest, OpensThePageOnAReleaseAfterAPress) {
  const LinkCase& c = GetParam();
  ImportHook shell(TestModuleHandle(), "shell32.dll", "ShellExecuteW",
                   reinterpret_cast<void*>(&RecordShellExecute));
  ASSERT_TRUE(shell.installed());
  g_shellCalls.clear();
  bool pressed = false;
  ShowWhile(*dialog_, [&](HWND wnd) {
    dialog_->stopFlag.store(1);
    dialog_->hoverThread->join();
    const LPARAM inside = MAKELPARAM(dialog_->logoRect.left + 5, dialog_->logoRect.top + 5);
    for (const char* s = c.steps; *s != 0; ++s) {
      switch (*s) {
        case 'i':
          dialog_->hovering.store(1);
          break;
        case 'o':
          dialog_->hovering.store(0);
          break;
        case 'd':
          SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, inside);
          break;
        case 'u':
          SendMessageW(wnd, WM_LBUTTONUP, 0, inside);
          break;
      }
    }
    pressed = dialog_->linkPressed.load() != 0;
    Click(wnd, IDC_EXIT);
  });
  ASSERT_EQ(static_cast<int>(g_shellCalls.size()), c.opened);
  EXPECT_EQ(pressed, c.pressedAfter);
  wchar_t address[512] = {};
  ASSERT_GT(LoadStringW(TestModuleHandle(), IDS_WEB_PAGE, address, 512), 0);
  for (const ShellCall& call : g_shellCalls) {
    EXPECT_EQ(call.verb, L"open");
    EXPECT_EQ(call.file, address);
    EXPECT_TRUE(call.noParameters && call.noDirectory && call.noOwner);
    EXPECT_EQ(call.show, SW_SHOWNORMAL);
  }
}

INSTANTIATE_TEST_SUITE_P(Clicks, MainDlgLinkTest, testing::ValuesIn(kLinkCases),
                         [](const testing::TestParamInfo<LinkCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// Every mouse message over the dialog shows the hand while the pointer is over the link
// area, and only then.
TEST_F(MainDlgTest, HandCursorWhileHoveringOnTheScreen) {
  ImportHook shell(TestModuleHandle(), "shell32.dll", "ShellExecuteW",
                   reinterpret_cast<void*>(&RecordShellExecute));
  ImportHook cursor(TestModuleHandle(), "user32.dll", "SetCursor",
                    reinterpret_cast<void*>(&RecordSetCursor));
  ASSERT_TRUE(cursor.installed());
  const UINT messages[] = {WM_MOUSEMOVE,     WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
                           WM_RBUTTONDBLCLK, WM_LBUTTONDOWN,   WM_LBUTTONUP};
  std::vector<std::vector<HCURSOR>> seen;
  ShowWhile(*dialog_, [&](HWND wnd) {
    dialog_->stopFlag.store(1);
    dialog_->hoverThread->join();
    for (int hover = 0; hover < 2; ++hover) {
      dialog_->hovering.store(static_cast<unsigned char>(hover));
      for (UINT m : messages) {
        g_cursors.clear();
        SendMessageW(wnd, m, 0, MAKELPARAM(2, 2));
        seen.push_back(g_cursors);
      }
    }
    dialog_->hovering.store(0);
    dialog_->linkPressed.store(0);
    Click(wnd, IDC_EXIT);
  });
  const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
  ASSERT_EQ(seen.size(), 2 * (sizeof(messages) / sizeof(messages[0])));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const bool hovering = i >= seen.size() / 2;
    if (hovering) {
      ASSERT_EQ(seen[i].size(), 1u) << "message " << i;
      EXPECT_EQ(seen[i][0], hand);
    } else {
      EXPECT_TRUE(seen[i].empty()) << "message " << i;
    }
  }
}

// ---- Waiting for a thread while answering what it sends

TEST(JoinAndDelete, AnswersSentMessagesButLeavesPostedOnesQueued) {
  HWND target = CreateWindowExW(0, L"STATIC", L"before", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(target, nullptr);
  const UINT kPosted = WM_APP + 7;
  PostMessageW(target, kPosted, 0, 0);
  std::atomic<int> sent(0);
  boost::thread* thread = new boost::thread([&] {
    // Both wait for this test's thread, which is inside JoinAndDelete meanwhile.
    SetWindowTextW(target, L"after");
    EnableWindow(target, FALSE);
    sent.store(1);
  });
  JoinAndDelete(thread);
  EXPECT_EQ(thread, nullptr);
  EXPECT_EQ(sent.load(), 1);
  EXPECT_EQ(TextOf(target), L"after");
  EXPECT_FALSE(IsWindowEnabled(target));
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, target, kPosted, kPosted, PM_REMOVE));
  DestroyWindow(target);

  boost::thread* null = nullptr;
  JoinAndDelete(null);
  EXPECT_EQ(null, nullptr);
  // A thread that was joined already is only deleted.
  boost::thread* joined = new boost::thread([] {});
  joined->join();
  JoinAndDelete(joined);
  EXPECT_EQ(joined, nullptr);
}

// ---- On the screen: the real pointer and the keyboard focus

double MeanBrightness(HWND wnd, const RECT& area) {
  const int w = area.right - area.left, h = area.bottom - area.top;
  Picture picture(w, h);
  HDC dc = GetDC(wnd);
  BitBlt(picture.dc(), 0, 0, w, h, dc, area.left, area.top, SRCCOPY);
  ReleaseDC(wnd, dc);
  double sum = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgb p = picture.At(x, y);
      sum += p.r + p.g + p.b;
    }
  }
  return sum / (w * h);
}

// Under Wine and Xvfb a pointer warp can be undone by a late motion event of an earlier
// one: the pointer is moved until it has stayed where it was put for a while.
void MovePointer(POINT p) {
  for (int tries = 0; tries < 50; ++tries) {
    SetCursorPos(p.x, p.y);
    bool stayed = true;
    for (int i = 0; i < 10 && stayed; ++i) {
      Sleep(20);
      POINT now;
      GetCursorPos(&now);
      stayed = now.x == p.x && now.y == p.y;
    }
    if (stayed) return;
  }
}

// The emblem brightens while the pointer rests over the link area and turns plain again
// once it leaves.
TEST_F(MainDlgTest, HoverBrightensTheEmblemOnTheScreen) {
  bool entered = false, left = false;
  double plain = 0, bright = 0, plainAgain = 0;
  ShowWhile(*dialog_, [&](HWND wnd) {
    SetForegroundWindow(wnd);
    RECT area = dialog_->logoRect;
    POINT away = {area.left - 40, area.top - 40};
    ClientToScreen(wnd, &away);
    MovePointer(away);
    WaitUntil(2000, [&] { return dialog_->hovering.load() == 0; });
    Sleep(200);
    plain = MeanBrightness(wnd, area);
    POINT inside = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    ClientToScreen(wnd, &inside);
    MovePointer(inside);
    entered = WaitUntil(2000, [&] { return dialog_->hovering.load() != 0; });
    Sleep(200);
    bright = MeanBrightness(wnd, area);
    MovePointer(away);
    left = WaitUntil(2000, [&] { return dialog_->hovering.load() == 0; });
    Sleep(200);
    plainAgain = MeanBrightness(wnd, area);
    Click(wnd, IDC_EXIT);
  });
  EXPECT_TRUE(entered);
  EXPECT_TRUE(left);
  EXPECT_GT(bright, plain + 5) << plain << " " << bright;
  EXPECT_NEAR(plainAgain, plain, 1.0) << plain << " " << bright << " " << plainAgain;
}

// Enter right after the dialog opens presses EXIT, the first tab stop and default button.
HWND FocusOf(HWND wnd) {
  GUITHREADINFO gui = {};
  gui.cbSize = sizeof(gui);
  return GetGUIThreadInfo(GetWindowThreadProcessId(wnd, nullptr), &gui) ? gui.hwndFocus : nullptr;
}

// START pressed from the keyboard has the focus, and the run disables it: EXIT takes the
// focus over first, so that Escape during the run still reaches the dialog and stops it.
TEST_F(MainDlgTest, EscapeStopsARunStartedFromTheKeyboardOnTheScreen) {
  Pick(2);
  HWND focusBefore = nullptr, focusDuring = nullptr, exitButton = nullptr, startButton = nullptr;
  bool disabled = false;
  INT_PTR r = ShowWhile(*dialog_, [&](HWND wnd) {
    SetForegroundWindow(wnd);
    exitButton = GetDlgItem(wnd, IDC_EXIT);
    startButton = GetDlgItem(wnd, IDC_START);
    PostMessageW(wnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(startButton), TRUE);
    WaitUntil(2000, [&] { return FocusOf(wnd) == startButton; });
    focusBefore = FocusOf(wnd);
    PostMessageW(startButton, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(startButton, WM_KEYUP, VK_RETURN, 0xC0000001);
    disabled = WaitUntil(5000, [&] { return !IsWindowEnabled(startButton); });
    focusDuring = FocusOf(wnd);
    if (focusDuring != nullptr) {
      PostMessageW(focusDuring, WM_KEYDOWN, VK_ESCAPE, 1);
      PostMessageW(focusDuring, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    }
  });
  EXPECT_EQ(focusBefore, startButton);
  EXPECT_TRUE(disabled);
  EXPECT_EQ(focusDuring, exitButton) << "the keyboard lost the dialog during the run";
  EXPECT_EQ(r, IDCANCEL);
  EXPECT_EQ(g_bCancel.load(), 1);
}

TEST_F(MainDlgTest, EnterPressesExitOnTheScreen) {
  HWND focus = nullptr, exitButton = nullptr;
  INT_PTR r = ShowWhile(*dialog_, [&](HWND wnd) {
    SetForegroundWindow(wnd);
    exitButton = GetDlgItem(wnd, IDC_EXIT);
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof(gui);
    WaitUntil(2000, [&] {
      return GetGUIThreadInfo(GetWindowThreadProcessId(wnd, nullptr), &gui) &&
             gui.hwndFocus != nullptr;
    });
    focus = gui.hwndFocus;
    PostMessageW(focus != nullptr ? focus : wnd, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(focus != nullptr ? focus : wnd, WM_KEYUP, VK_RETURN, 0xC0000001);
  });
  EXPECT_EQ(focus, exitButton);
  EXPECT_EQ(r, IDCANCEL);
}

}  // namespace
