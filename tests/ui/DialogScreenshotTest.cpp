// Pictures of the settings dialog, its colour pop-up and the About dialog as they stand on
// the screen, written as PNG files under the working directory's "screenshots" folder
// for a person to look at. The checks are only that the pictures were made.
#include <gtest/gtest.h>

#include <algorithm>

#include "AboutDlg.h"
#include "DialogTestSupport.h"
#include "GdiPlusBitmap.h"
#include "ModuleInstance.h"
#include "SettingsData.h"
#include "SettingsDlg.h"
#include "TestModule.h"
#include "acedads.h"

namespace {

class DialogScreenshots : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    g_hInstance = TestModuleHandle();
  }
  static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(token_); }
  void SetUp() override { env_ = new TestSettingsEnvironment(); }
  void TearDown() override { delete env_; }

  TestSettingsEnvironment* env_ = nullptr;
  LoopScript script_;
  static ULONG_PTR token_;
};

ULONG_PTR DialogScreenshots::token_ = 0;

TEST_F(DialogScreenshots, SettingsDialogAndItsColourPopup) {
  g_pSettings->tolerance = 0.05;
  bool dialogSaved = false, popupSaved = false;
  CSettingsDlg dlg;
  script_.When([&] { return dlg.m_hWnd != nullptr && dlg.IsWindowVisible(); },
               [&] {
                 PumpFor(300);
                 dialogSaved = SaveWindowPng(dlg.m_hWnd, L"settings_dialog.png");
                 CColorButton& button = dlg.colorButton;
                 script_.Post([&] {
                   button.SetHotCell(20);
                   PumpFor(300);
                   RECT a, b;
                   dlg.GetWindowRect(&a);
                   button.popup.GetWindowRect(&b);
                   RECT both = {std::min(a.left, b.left), std::min(a.top, b.top),
                                std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
                   popupSaved = SaveScreenPng(both, L"settings_colour_popup.png");
                   PostThreadMessageW(GetCurrentThreadId(), WM_KEYDOWN, VK_ESCAPE, 0);
                 });
                 dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COLOR, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDC_COLOR)));
                 dlg.PostMessage(WM_CLOSE);
               });
  HangWatchdog watchdog(30000, "the settings screenshot");
  dlg.DoModal(adsw_acadMainWnd());
  EXPECT_TRUE(dialogSaved);
  EXPECT_TRUE(popupSaved);
}

TEST_F(DialogScreenshots, AboutDialog) {
  bool saved = false;
  CAboutDlg dlg;
  script_.When([&] { return dlg.m_hWnd != nullptr && dlg.IsWindowVisible(); },
               [&] {
                 PumpFor(300);
                 saved = SaveWindowPng(dlg.m_hWnd, L"about_dialog.png");
                 dlg.PostMessage(WM_CLOSE);
               });
  HangWatchdog watchdog(30000, "the About screenshot");
  dlg.DoModal(adsw_acadMainWnd());
  EXPECT_TRUE(saved);
}

}  // namespace
