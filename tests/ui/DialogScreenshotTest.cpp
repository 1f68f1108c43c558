// Pictures of the settings dialog, its colour pop-up and the About dialog as they stand on
// the screen, written as PNG files under the working directory's "screenshots" folder
// for a person to look at. Each picture is read back from its file and must show the
// dialog: its size, its panes' colours, and a cross in the caption's close box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "AboutDlg.h"
#include "AppContext.h"
#include "DialogTestSupport.h"
#include "GdiPlusBitmap.h"
#include "ModuleInstance.h"
#include "SettingsData.h"
#include "SettingsDlg.h"
#include "TestModule.h"
#include "acedads.h"

namespace {

// A picture read back from its file under "screenshots": 0xRRGGBB pixels, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

bool ReadPicture(const std::wstring& name, Picture& picture) {
  Gdiplus::Bitmap image((L"screenshots\\" + name).c_str());
  if (image.GetLastStatus() != Gdiplus::Ok) return false;
  picture.width = static_cast<int>(image.GetWidth());
  picture.height = static_cast<int>(image.GetHeight());
  Gdiplus::Rect all(0, 0, picture.width, picture.height);
  Gdiplus::BitmapData data;
  if (image.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
    return false;
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data.Scan0) +
                                                            static_cast<ptrdiff_t>(y) * data.Stride);
    for (int x = 0; x < picture.width; ++x) picture.rgb[y * picture.width + x] = row[x] & 0xFFFFFF;
  }
  image.UnlockBits(&data);
  return true;
}

uint32_t BrushRgb(HBRUSH brush) {
  LOGBRUSH lb = {};
  GetObjectW(brush, sizeof(lb), &lb);
  return (GetRValue(lb.lbColor) << 16) | (GetGValue(lb.lbColor) << 8) | GetBValue(lb.lbColor);
}

// A client point of the window as a point of its picture, which starts at the window's
// top-left corner.
POINT InPicture(HWND wnd, int x, int y) {
  RECT window;
  GetWindowRect(wnd, &window);
  POINT p = {x, y};
  ClientToScreen(wnd, &p);
  return POINT{p.x - window.left, p.y - window.top};
}

bool IsDark(uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) < 96 && ((rgb >> 8) & 0xFF) < 96 && (rgb & 0xFF) < 96;
}

// The close box at the right end of the caption: a glyph of dark pixels of its own, apart
// from the box's and the frame's dark edges, that looks the same mirrored left to right
// and top to bottom. A cross does; the letter "r" that a missing Marlett font leaves does
// not.
testing::AssertionResult ShowsACrossInTheCloseBox(const Picture& picture) {
  const int boxWidth = GetSystemMetrics(SM_CXSIZE) + 2 * GetSystemMetrics(SM_CXDLGFRAME) + 4;
  const int boxHeight = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
  const int left = std::max(0, picture.width - boxWidth);
  const int bottom = std::min(picture.height, boxHeight);
  // Connected groups of dark pixels (8 neighbours) within the corner.
  std::vector<int> group(static_cast<size_t>(picture.width) * bottom, -1);
  struct Extent {
    int minX, minY, maxX, maxY;
    std::vector<POINT> points;
  };
  std::vector<Extent> groups;
  for (int y = 0; y < bottom; ++y) {
    for (int x = left; x < picture.width; ++x) {
      if (!IsDark(picture.At(x, y)) || group[y * picture.width + x] >= 0) continue;
      Extent e = {x, y, x, y, {}};
      std::vector<POINT> stack = {POINT{x, y}};
      group[y * picture.width + x] = static_cast<int>(groups.size());
      while (!stack.empty()) {
        const POINT p = stack.back();
        stack.pop_back();
        e.points.push_back(p);
        e.minX = std::min(e.minX, static_cast<int>(p.x));
        e.maxX = std::max(e.maxX, static_cast<int>(p.x));
        e.minY = std::min(e.minY, static_cast<int>(p.y));
        e.maxY = std::max(e.maxY, static_cast<int>(p.y));
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = p.x + dx, ny = p.y + dy;
            if (nx < left || nx >= picture.width || ny < 0 || ny >= bottom) continue;
            int& mark = group[ny * picture.width + nx];
            if (mark >= 0 || !IsDark(picture.At(nx, ny))) continue;
            mark = static_cast<int>(groups.size());
            stack.push_back(POINT{nx, ny});
          }
        }
      }
      groups.push_back(e);
    }
  }
  std::string seen;
  for (const Extent& e : groups) {
    const int w = e.maxX - e.minX + 1, h = e.maxY - e.minY + 1;
    // Edges are lines one or two pixels thin; a glyph is a small patch.
    if (w < 4 || h < 4 || w > boxWidth / 2 || h > boxHeight / 2) continue;
    int mirroredLeftRight = 0, mirroredTopBottom = 0;
    for (const POINT& p : e.points) {
      const int mx = e.minX + e.maxX - p.x, my = e.minY + e.maxY - p.y;
      if (group[p.y * picture.width + mx] == group[p.y * picture.width + p.x]) ++mirroredLeftRight;
      if (group[my * picture.width + p.x] == group[p.y * picture.width + p.x]) ++mirroredTopBottom;
    }
    const size_t n = e.points.size();
    if (mirroredLeftRight * 10 >= static_cast<int>(n) * 9 &&
        mirroredTopBottom * 10 >= static_cast<int>(n) * 9) {
      return testing::AssertionSuccess();
    }
    seen += " " + std::to_string(w) + "x" + std::to_string(h) + " (" +
            std::to_string(mirroredLeftRight) + " and " + std::to_string(mirroredTopBottom) +
            " of " + std::to_string(n) + " pixels mirrored)";
  }
  return testing::AssertionFailure() << "no cross in the close box; glyphs seen:"
                                     << (seen.empty() ? std::string(" none") : seen);
}

// The picture of window wnd: its size, and the colour of the panes at two client points.
void ExpectPictureOf(HWND wnd, const std::wstring& name, POINT leftPane, POINT rightPane) {
  Picture picture;
  ASSERT_TRUE(ReadPicture(name, picture));
  RECT window;
  GetWindowRect(wnd, &window);
  EXPECT_EQ(picture.width, window.right - window.left);
  EXPECT_EQ(picture.height, window.bottom - window.top);
  const POINT l = InPicture(wnd, leftPane.x, leftPane.y);
  const POINT r = InPicture(wnd, rightPane.x, rightPane.y);
  ASSERT_TRUE(l.x < picture.width && l.y < picture.height && r.x < picture.width &&
              r.y < picture.height);
  EXPECT_EQ(picture.At(l.x, l.y), BrushRgb(g_hbrLeftPane)) << "the left pane";
  EXPECT_EQ(picture.At(r.x, r.y), BrushRgb(g_hbrRightPane)) << "the right pane";
  EXPECT_TRUE(ShowsACrossInTheCloseBox(picture));
}

// Both dialogs have a pane on each side of a divider, with nothing in their top corners.
void ExpectPictureOfPanes(HWND wnd, const std::wstring& name) {
  RECT client;
  GetClientRect(wnd, &client);
  ExpectPictureOf(wnd, name, POINT{4, 4}, POINT{client.right - 5, 4});
}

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
                 if (dialogSaved) ExpectPictureOfPanes(dlg.m_hWnd, L"settings_dialog.png");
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
                 if (saved) ExpectPictureOfPanes(dlg.m_hWnd, L"about_dialog.png");
                 dlg.PostMessage(WM_CLOSE);
               });
  HangWatchdog watchdog(30000, "the About screenshot");
  dlg.DoModal(adsw_acadMainWnd());
  EXPECT_TRUE(saved);
}

}  // namespace
