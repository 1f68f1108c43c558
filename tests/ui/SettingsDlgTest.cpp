// The settings dialog, shown modally and driven from inside its own loop: the watcher's
// corrections and enabling rules, APPLY and DEFAULT into *g_pSettings and the settings
// file, an unwritable file, the colour button, and closing while the watcher runs.
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AppContext.h"
#include "DialogTestSupport.h"
#include "GdiPlusBitmap.h"
#include "ImportHook.h"
#include "MessageBoxWatcher.h"
#include "ModuleInstance.h"
#include "SettingsData.h"
#include "SettingsDlg.h"
#include "TestModule.h"
#include "acedads.h"

namespace {

const double kDefaultTolerance = 0.02;
const double kDefaultWidth = 0.1;
const COLORREF kDefaultColor = 0x5BADFF;
const wchar_t kCannotWrite[] =
    L"Settings file cannot be written!\nThe new settings are used until RIMTRACE ends.";

class SettingsDialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    g_hInstance = TestModuleHandle();
  }
  static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(token_); }

  void SetUp() override { env_ = new TestSettingsEnvironment(); }
  void TearDown() override { delete env_; }

  // Shows the dialog modally over the host's main window and runs steps inside its loop
  // once it is on the screen; the dialog is closed afterwards if the steps left it open.
  INT_PTR Show(CSettingsDlg& dlg, std::function<void(CSettingsDlg&)> steps) {
    script_.When([&] { return dlg.m_hWnd != nullptr && dlg.IsWindowVisible(); },
                 [&] {
                   CountWatcherReads(dlg.GetDlgItem(IDC_TOLERANCE));
                   steps(dlg);
                   if (dlg.IsWindow()) dlg.PostMessage(WM_CLOSE);
                 });
    HangWatchdog watchdog(30000, "the settings dialog");
    return dlg.DoModal(adsw_acadMainWnd());
  }

  // Every pass of the watcher starts by reading the tolerance field from its own thread;
  // counting those reads tells when a whole pass has run, however slow the machine.
  static LRESULT CALLBACK CountingProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR) {
    if (msg == WM_GETTEXT && InSendMessage()) ++watcherReads_;
    return DefSubclassProc(wnd, msg, wParam, lParam);
  }
  static void CountWatcherReads(HWND toleranceEdit) {
    SetWindowSubclass(toleranceEdit, &SettingsDialogTest::CountingProc, 1, 0);
  }
  // Delivers messages until the watcher has made a whole pass that started from now: the
  // second read from now on begins a pass after one that saw everything done before.
  static void LetTheWatcherRun() {
    const int start = watcherReads_;
    EXPECT_TRUE(PumpUntil([start] { return watcherReads_ >= start + 2; }, 10000))
        << "the watcher made no pass";
  }

  static void Type(CSettingsDlg& dlg, int id, const wchar_t* text) {
    SetDlgItemTextW(dlg.m_hWnd, id, text);
  }
  static void Press(CSettingsDlg& dlg, int id) {
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                    reinterpret_cast<LPARAM>(dlg.GetDlgItem(id)));
  }
  static bool Enabled(CSettingsDlg& dlg, int id) {
    return IsWindowEnabled(dlg.GetDlgItem(id)) != FALSE;
  }

  static void Store(double tolerance, double width, COLORREF color) {
    g_pSettings->tolerance = tolerance;
    g_pSettings->polylineWidth = width;
    g_pSettings->polylineColor = color;
  }

  TestSettingsEnvironment* env_ = nullptr;
  LoopScript script_;
  static ULONG_PTR token_;
  static int watcherReads_;  // UI thread only
};

ULONG_PTR SettingsDialogTest::token_ = 0;
int SettingsDialogTest::watcherReads_ = 0;

TEST_F(SettingsDialogTest, OpensWithTheStoredValuesTextsAndSettledButtons) {
  Store(0.05, 2.5, RGB(18, 52, 86));
  std::wstring title, tolerance, width, apply, close, defaults;
  COLORREF color = 0;
  bool applyEnabled = true, defaultEnabled = false;
  DWORD colorStyle = 0;
  RECT dialogRect = {}, mainRect = {};
  CSettingsDlg dlg;
  const INT_PTR result = Show(dlg, [&](CSettingsDlg& d) {
    LetTheWatcherRun();
    d.GetWindowRect(&dialogRect);
    GetWindowRect(adsw_acadMainWnd(), &mainRect);
    title = TextOf(d.m_hWnd);
    tolerance = ItemText(d.m_hWnd, IDC_TOLERANCE);
    width = ItemText(d.m_hWnd, IDC_WIDTH);
    apply = ItemText(d.m_hWnd, IDC_APPLY);
    close = ItemText(d.m_hWnd, IDC_CLOSE);
    defaults = ItemText(d.m_hWnd, IDC_DEFAULT);
    color = d.colorButton.color;
    colorStyle = d.colorButton.GetStyle();
    applyEnabled = Enabled(d, IDC_APPLY);
    defaultEnabled = Enabled(d, IDC_DEFAULT);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(title, L"Program Settings");
  EXPECT_EQ(tolerance, L"0.05");
  EXPECT_EQ(width, L"2.5");
  EXPECT_EQ(apply, L"APPLY");
  EXPECT_EQ(close, L"CLOSE");
  EXPECT_EQ(defaults, L"DEFAULT");
  EXPECT_EQ(color, RGB(18, 52, 86));
  EXPECT_EQ(colorStyle & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  EXPECT_FALSE(applyEnabled) << "nothing edited yet";
  EXPECT_TRUE(defaultEnabled) << "the stored values are not the defaults";
  EXPECT_EQ(dlg.watchThread, nullptr) << "the watcher outlived the dialog";
  EXPECT_FALSE(env_->FileExists()) << "only APPLY and DEFAULT write the file";
  // Centred over the host's main window (which lies well inside the work area).
  EXPECT_NEAR((dialogRect.left + dialogRect.right) / 2, (mainRect.left + mainRect.right) / 2, 1);
  EXPECT_NEAR((dialogRect.top + dialogRect.bottom) / 2, (mainRect.top + mainRect.bottom) / 2, 1);
}

TEST_F(SettingsDialogTest, WithTheDefaultsStoredBothButtonsAreDisabled) {
  bool applyEnabled = true, defaultEnabled = true;
  CSettingsDlg dlg;
  Show(dlg, [&](CSettingsDlg& d) {
    LetTheWatcherRun();
    applyEnabled = Enabled(d, IDC_APPLY);
    defaultEnabled = Enabled(d, IDC_DEFAULT);
  });
  EXPECT_FALSE(applyEnabled);
  EXPECT_FALSE(defaultEnabled);
}

TEST_F(SettingsDialogTest, AStoredValueWithMoreThanNineDecimalsIsShownCutAndMadeApplicable) {
  Store(0.0123456789012, kDefaultWidth, kDefaultColor);
  std::wstring tolerance;
  bool applyEnabled = false;
  double edited = 0;
  CSettingsDlg dlg;
  Show(dlg, [&](CSettingsDlg& d) {
    LetTheWatcherRun();
    tolerance = ItemText(d.m_hWnd, IDC_TOLERANCE);
    applyEnabled = Enabled(d, IDC_APPLY);
    edited = d.editedTolerance;
  });
  EXPECT_EQ(tolerance, L"0.012345678");
  EXPECT_TRUE(applyEnabled);
  EXPECT_EQ(edited, 0.012345678);
}

// ---- What the watcher makes of typed texts

struct EditCase {
  const char* name;
  int field;  // IDC_TOLERANCE or IDC_WIDTH
  const wchar_t* typed;
  const wchar_t* shown;  // the field's text after the watcher
  bool applyEnabled;
  double edited;  // the value accepted for that field; NAN for not-a-number
};

class WatcherCorrections : public SettingsDialogTest,
                           public testing::WithParamInterface<EditCase> {};

TEST_P(WatcherCorrections, CorrectTheFieldAndSetApply) {
  const EditCase& c = GetParam();
  std::wstring shown;
  bool applyEnabled = !c.applyEnabled;
  double edited = 0;
  CSettingsDlg dlg;
  Show(dlg, [&](CSettingsDlg& d) {
    LetTheWatcherRun();
    Type(d, c.field, c.typed);
    LetTheWatcherRun();
    shown = ItemText(d.m_hWnd, c.field);
    applyEnabled = Enabled(d, IDC_APPLY);
    edited = c.field == IDC_TOLERANCE ? d.editedTolerance : d.editedWidth;
  });
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(applyEnabled, c.applyEnabled);
  if (std::isnan(c.edited)) {
    EXPECT_TRUE(std::isnan(edited));
  } else {
    EXPECT_EQ(edited, c.edited);
  }
  // Nothing is stored before APPLY.
  EXPECT_EQ(g_pSettings->tolerance, kDefaultTolerance);
  EXPECT_EQ(g_pSettings->polylineWidth, kDefaultWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, WatcherCorrections,
    testing::Values(
        EditCase{"ToleranceAboveTheLimitBecomesTheLimit", IDC_TOLERANCE, L"0.5", L"0.1", true, 0.1},
        EditCase{"ToleranceAtTheLimitStays", IDC_TOLERANCE, L"0.1", L"0.1", true, 0.1},
        EditCase{"NegativeToleranceBecomesZero", IDC_TOLERANCE, L"-0.3", L"0", true, 0.0},
        EditCase{"ZeroToleranceStays", IDC_TOLERANCE, L"0", L"0", true, 0.0},
        EditCase{"InfiniteToleranceIsRefused", IDC_TOLERANCE, L"inf", L"inf", false, 0.02},
        EditCase{"NotANumberIsRefused", IDC_TOLERANCE, L"nan", L"nan", false, 0.02},
        EditCase{"StoredValueRetypedIsNotApplicable", IDC_TOLERANCE, L"0.020", L"0.020", false,
                 0.02},
        EditCase{"EmptyToleranceKeepsTheLastValue", IDC_TOLERANCE, L"", L"", false, 0.02},
        EditCase{"LettersKeepTheLastValue", IDC_TOLERANCE, L"abc", L"abc", false, 0.02},
        EditCase{"TrailingCharactersKeepTheLastValue", IDC_TOLERANCE, L"0.05x", L"0.05x", false,
                 0.02},
        EditCase{"NegativeWidthBecomesZero", IDC_WIDTH, L"-1", L"0", true, 0.0},
        EditCase{"NegativeInfiniteWidthIsRefused", IDC_WIDTH, L"-inf", L"-inf", false, 0.1},
        EditCase{"NotANumberWidthIsRefused", IDC_WIDTH, L"nan", L"nan", false, 0.1},
        EditCase{"ZeroWidthStays", IDC_WIDTH, L"0", L"0", true, 0.0},
        EditCase{"LargeWidthHasNoLimit", IDC_WIDTH, L"1e6", L"1e6", true, 1e6},
        EditCase{"EmptyWidthKeepsTheLastValue", IDC_WIDTH, L"", L"", false, 0.1}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// ---- APPLY and DEFAULT

TEST_F(SettingsDialogTest, ApplyStoresTheEditsInTheSettingsAndTheFile) {
  bool applyAfter = true, defaultAfter = false;
  CSettingsDlg dlg;
  Show(dlg, [&](CSettingsDlg& d) {
    LetTheWatcherRun();
    Type(d, IDC_TOLERANCE, L"0.07");
    Type(d, IDC_WIDTH, L"2.5");
    d.colorButton.color = RGB(0, 255, 0);
    LetTheWatcherRun();
    ASSERT_TRUE(Enabled(d, IDC_APPLY));
    Press(d, IDC_APPLY);
    LetTheWatcherRun();
    applyAfter = Enabled(d, IDC_APPLY);
    defaultAfter = Enabled(d, IDC_DEFAULT);
  });
  EXPECT_EQ(g_pSettings->tolerance, 0.07);
  EXPECT_EQ(g_pSettings->polylineWidth, 2.5);
  EXPECT_EQ(g_pSettings->polylineColor, RGB(0, 255, 0));
  double t = 0, w = 0;
  COLORREF c = 0;
  ASSERT_TRUE(env_->ReadRecord(t, w, c));
  EXPECT_EQ(t, 0.07);
  EXPECT_EQ(w, 2.5);
  EXPECT_EQ(c, RGB(0, 255, 0));
  EXPECT_FALSE(applyAfter) << "nothing left to apply";
  EXPECT_TRUE(defaultAfter) << "the stored values are no longer the defaults";

  // The next showing starts from them.
  std::wstring tolerance;
  CSettingsDlg again;
  Show(again, [&](CSettingsDlg& d) { tolerance = ItemText(d.m_hWnd, IDC_TOLERANCE); });
  EXPECT_EQ(tolerance, L"0.07");
}

TEST_F(SettingsDialogTest, ApplyTakesTheLastAcceptedValuesNotANewReading) {
  CSettingsDlg dlg;
  Show(dlg, [&](CSettingsDlg& d) {
    Type(d, IDC_TOLERANCE, L"0.07");
    LetTheWatcherRun();
    // No message is delivered between these two: the watcher cannot have read "abc".
    Type(d, IDC_TOLERANCE, L"abc");
    Press(d, IDC_APPLY);
  });
  EXPECT_EQ(g_pSettings->tolerance, 0.07);
}

TEST_F(SettingsDialogTest, DefaultRestoresTheDefaultsEverywhere) {
  Store(0.05, 2.5, RGB(18, 52, 86));
  std::wstring tolerance, width;
  COLORREF color = 0;
  bool applyAfter = true, defaultAfter = true, open = false;
  CSettingsDlg dlg;
  Show(dlg, [&](CSettingsDlg& d) {
    LetTheWatcherRun();
    Type(d, IDC_WIDTH, L"7");  // an unapplied edit is overwritten too
    Press(d, IDC_DEFAULT);
    LetTheWatcherRun();
    tolerance = ItemText(d.m_hWnd, IDC_TOLERANCE);
    width = ItemText(d.m_hWnd, IDC_WIDTH);
    color = d.colorButton.color;
    applyAfter = Enabled(d, IDC_APPLY);
    defaultAfter = Enabled(d, IDC_DEFAULT);
    open = d.IsWindow() != FALSE;
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(tolerance, L"0.02");
  EXPECT_EQ(width, L"0.1");
  EXPECT_EQ(color, kDefaultColor);
  EXPECT_FALSE(applyAfter);
  EXPECT_FALSE(defaultAfter);
  EXPECT_EQ(g_pSettings->tolerance, kDefaultTolerance);
  EXPECT_EQ(g_pSettings->polylineWidth, kDefaultWidth);
  EXPECT_EQ(g_pSettings->polylineColor, kDefaultColor);
  double t = 0, w = 0;
  COLORREF c = 0;
  ASSERT_TRUE(env_->ReadRecord(t, w, c));
  EXPECT_EQ(t, kDefaultTolerance);
  EXPECT_EQ(w, kDefaultWidth);
  EXPECT_EQ(c, kDefaultColor);
}

TEST_F(SettingsDialogTest, ClosingWithUnappliedEditsChangesNothing) {
  Store(0.05, 2.5, RGB(18, 52, 86));
  CSettingsDlg dlg;
  Show(dlg, [&](CSettingsDlg& d) {
    Type(d, IDC_TOLERANCE, L"0.08");
    Type(d, IDC_WIDTH, L"3");
    d.colorButton.color = RGB(1, 2, 3);
    LetTheWatcherRun();
  });
  EXPECT_EQ(g_pSettings->tolerance, 0.05);
  EXPECT_EQ(g_pSettings->polylineWidth, 2.5);
  EXPECT_EQ(g_pSettings->polylineColor, RGB(18, 52, 86));
  EXPECT_FALSE(env_->FileExists());
}

// ---- The colour, through the colour button's pop-up

struct ColourCase {
  const char* name;
  COLORREF stored;
  std::vector<WPARAM> keys;  // typed into the pop-up
  COLORREF applied;
  bool defaultAfterApply;
};

class ColourThroughThePopup : public SettingsDialogTest,
                              public testing::WithParamInterface<ColourCase> {};

TEST_P(ColourThroughThePopup, IsAppliedLikeTheEdits) {
  const ColourCase& c = GetParam();
  Store(kDefaultTolerance, kDefaultWidth, c.stored);
  bool applyBefore = false, applyAfter = true, defaultAfter = !c.defaultAfterApply;
  CSettingsDlg dlg;
  Show(dlg, [&](CSettingsDlg& d) {
    LetTheWatcherRun();
    // The keys wait in the queue for the pop-up's own loop.
    for (WPARAM key : c.keys) PostThreadMessageW(GetCurrentThreadId(), WM_KEYDOWN, key, 0);
    Press(d, IDC_COLOR);
    LetTheWatcherRun();
    applyBefore = Enabled(d, IDC_APPLY);
    Press(d, IDC_APPLY);
    LetTheWatcherRun();
    applyAfter = Enabled(d, IDC_APPLY);
    defaultAfter = Enabled(d, IDC_DEFAULT);
  });
  EXPECT_TRUE(applyBefore);
  EXPECT_EQ(g_pSettings->polylineColor, c.applied);
  EXPECT_FALSE(applyAfter);
  EXPECT_EQ(defaultAfter, c.defaultAfterApply);
  double t = 0, w = 0;
  COLORREF stored = 0;
  ASSERT_TRUE(env_->ReadRecord(t, w, stored));
  EXPECT_EQ(stored, c.applied);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ColourThroughThePopup,
    testing::Values(
        // Right: the default box; Enter takes it.
        ColourCase{
            "AutomaticStoresClrDefault", kDefaultColor, {VK_RIGHT, VK_RETURN}, CLR_DEFAULT, true},
        // Default box, then down into the grid: 0, 8, 16, then right to 17.
        ColourCase{"LightOrangeBringsBackTheDefaults",
                   RGB(18, 52, 86),
                   {VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN},
                   kDefaultColor,
                   false}),
    [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsDialogTest, TheWatcherKeepsCorrectingWhileThePopupIsOpen) {
  std::wstring corrected;
  bool popupWasOpen = false;
  CSettingsDlg dlg;
  Show(dlg, [&](CSettingsDlg& d) {
    // Inside the pop-up's own loop, which must deliver the watcher's calls.
    script_.Post([&] {
      popupWasOpen = d.colorButton.popup.m_hWnd != nullptr;
      Type(d, IDC_TOLERANCE, L"0.5");
      LetTheWatcherRun();
      corrected = ItemText(d.m_hWnd, IDC_TOLERANCE);
      PostThreadMessageW(GetCurrentThreadId(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    Press(d, IDC_COLOR);
  });
  EXPECT_TRUE(popupWasOpen);
  EXPECT_EQ(corrected, L"0.1");
}

TEST_F(SettingsDialogTest, AutomaticStoredShowsAsTheDefaultBoxNextTime) {
  Store(kDefaultTolerance, kDefaultWidth, CLR_DEFAULT);
  COLORREF color = 0;
  int chosen = 0;
  CSettingsDlg dlg;
  Show(dlg, [&](CSettingsDlg& d) {
    color = d.colorButton.color;
    script_.Post([&] {
      chosen = d.colorButton.chosenCell;
      PostThreadMessageW(GetCurrentThreadId(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    Press(d, IDC_COLOR);
  });
  EXPECT_EQ(color, CLR_DEFAULT);
  EXPECT_EQ(chosen, CColorButton::CELL_DEFAULT);
}

// ---- A settings file that cannot be written

struct UnwritableCase {
  const char* name;
  int button;
};

class UnwritableSettingsFile : public SettingsDialogTest,
                               public testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableSettingsFile, IsToldOnceAndTheDialogKeepsTheNewValues) {
  Store(0.05, 2.5, RGB(18, 52, 86));
  // A folder where the file should be.
  ASSERT_TRUE(CreateDirectoryW(env_->FilePath().c_str(), nullptr));
  MessageBoxWatcher boxes;
  bool openAfter = false, applyAfter = true;
  HWND dialogWnd = nullptr;
  CSettingsDlg dlg;
  Show(dlg, [&](CSettingsDlg& d) {
    dialogWnd = d.m_hWnd;
    Type(d, IDC_TOLERANCE, L"0.09");
    LetTheWatcherRun();
    Press(d, GetParam().button);
    openAfter = d.IsWindow() != FALSE;
    LetTheWatcherRun();
    applyAfter = Enabled(d, IDC_APPLY);
  });
  const std::vector<RecordedMessageBox> shown = boxes.Boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, kCannotWrite);
  EXPECT_EQ(shown[0].caption, L"Rimtrace (Pello) Message");
  // Owned by the dialog, which it disables meanwhile: a second APPLY cannot stack a box.
  EXPECT_EQ(shown[0].owner, dialogWnd);
  EXPECT_TRUE(openAfter);
  EXPECT_FALSE(applyAfter) << "the new values are the current ones";
  if (GetParam().button == IDC_APPLY) {
    EXPECT_EQ(g_pSettings->tolerance, 0.09);
    EXPECT_EQ(g_pSettings->polylineWidth, 2.5);
  } else {
    EXPECT_EQ(g_pSettings->tolerance, kDefaultTolerance);
    EXPECT_EQ(g_pSettings->polylineWidth, kDefaultWidth);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, UnwritableSettingsFile,
                         testing::Values(UnwritableCase{"Apply", IDC_APPLY},
                                         UnwritableCase{"Default", IDC_DEFAULT}),
                         [](const testing::TestParamInfo<UnwritableCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- Closing while the watcher is inside a call that waits for this thread

enum class CloseBy { CloseButton, Escape, EnterInAnEdit, CloseBox, CloseMessage };

struct CloseCase {
  const char* name;
  CloseBy by;
  DWORD blockMs;  // how long this thread delivers nothing before the close
};

class ClosingWhileTheWatcherRuns : public SettingsDialogTest,
                                   public testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingWhileTheWatcherRuns, EndsWith2AndNeverHangs) {
  const CloseCase& c = GetParam();
  for (int round = 0; round < 3; ++round) {
    CSettingsDlg dlg;
    script_.When([&] { return dlg.m_hWnd != nullptr && dlg.IsWindowVisible(); },
                 [&] {
                   HWND edit = dlg.GetDlgItem(IDC_TOLERANCE);
                   SetWindowTextW(edit, L"0.5");  // the watcher will want to correct it
                   // The watcher's calls on the dialog's windows now wait for this thread.
                   Sleep(c.blockMs);
                   switch (c.by) {
                     case CloseBy::CloseButton:
                       dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CLOSE, BN_CLICKED),
                                       reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDC_CLOSE)));
                       break;
                     case CloseBy::Escape:
                       PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
                       break;
                     case CloseBy::EnterInAnEdit:
                       PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
                       break;
                     case CloseBy::CloseBox:
                       dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
                       break;
                     case CloseBy::CloseMessage:
                       dlg.SendMessage(WM_CLOSE);
                       break;
                   }
                 });
    HangWatchdog watchdog(15000, "closing the settings dialog");
    EXPECT_EQ(dlg.DoModal(adsw_acadMainWnd()), IDCANCEL) << "round " << round;
    EXPECT_EQ(dlg.watchThread, nullptr) << "round " << round;
  }
  // Unapplied: the corrected tolerance was never stored.
  EXPECT_EQ(g_pSettings->tolerance, kDefaultTolerance);
  EXPECT_FALSE(env_->FileExists());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ClosingWhileTheWatcherRuns,
    testing::Values(CloseCase{"CloseButtonAtOnce", CloseBy::CloseButton, 0},
                    CloseCase{"CloseButtonWhileBlocked", CloseBy::CloseButton, 120},
                    CloseCase{"EscapeWhileBlocked", CloseBy::Escape, 70},
                    CloseCase{"EnterInAnEditWhileBlocked", CloseBy::EnterInAnEdit, 90},
                    CloseCase{"CloseBoxWhileBlocked", CloseBy::CloseBox, 60},
                    CloseCase{"CloseMessageWhileBlocked", CloseBy::CloseMessage, 150}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

uintptr_t __cdecl NoThread(void*, unsigned, unsigned(__stdcall*)(void*), void*, unsigned,
                           unsigned*) {
  errno = EAGAIN;
  return 0;
}

// No watcher thread to be had: the dialog still opens and closes, and APPLY takes the
// fields as they stand, corrected as the watcher would.
TEST_F(SettingsDialogTest, AWatcherThatCannotStartLeavesAWorkingDialog) {
  ImportHook hook(TestModuleHandle(), "msvcrt.dll", "_beginthreadex",
                  reinterpret_cast<void*>(&NoThread));
  ASSERT_TRUE(hook.installed());
  bool shown = false;
  CSettingsDlg dlg;
  const INT_PTR result = Show(dlg, [&](CSettingsDlg& d) {
    shown = true;
    Type(d, IDC_TOLERANCE, L"0.5");
    Type(d, IDC_WIDTH, L"2");
    Press(d, IDC_APPLY);
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dlg.watchThread, nullptr);
  EXPECT_EQ(g_pSettings->tolerance, 0.1);
  EXPECT_EQ(g_pSettings->polylineWidth, 2.0);
  double tolerance = 0, width = 0;
  COLORREF color = 0;
  ASSERT_TRUE(env_->ReadRecord(tolerance, width, color));
  EXPECT_EQ(tolerance, 0.1);
  EXPECT_EQ(width, 2.0);
  EXPECT_EQ(color, kDefaultColor);
}

TEST_F(SettingsDialogTest, DestroyingTheObjectStopsAWatcherLeftRunning) {
  // A dialog ended without IDCANCEL (EndDialog straight away) keeps its watcher running
  // until the object goes.
  auto* dlg = new CSettingsDlg();
  script_.When([&] { return dlg->m_hWnd != nullptr && dlg->IsWindowVisible(); },
               [&] { dlg->EndDialog(5); });
  HangWatchdog watchdog(15000, "the settings dialog's destructor");
  EXPECT_EQ(dlg->DoModal(adsw_acadMainWnd()), 5);
  EXPECT_NE(dlg->watchThread, nullptr);
  delete dlg;
}

}  // namespace
