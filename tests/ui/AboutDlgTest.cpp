// The About dialog: its texts, the logo scaled into its frame over the left pane, and its
// ways of closing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AboutDlg.h"
#include "DialogTestSupport.h"
#include "GResource.h"
#include "ModuleInstance.h"
#include "PixelBuffer.h"
#include "TestModule.h"
#include "acedads.h"

namespace {

const uint32_t kLeftPane = 0xDCE7E7;   // 0xRRGGBB of COLORREF 0xE7E7DC
const uint32_t kRightPane = 0xD2DDDD;  // of 0xDDDDD2

class AboutDialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    g_hInstance = TestModuleHandle();
  }
  static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(token_); }
  void SetUp() override { env_ = new TestSettingsEnvironment(); }
  void TearDown() override { delete env_; }

  INT_PTR Show(CAboutDlg& dlg, std::function<void(CAboutDlg&)> steps) {
    script_.When([&] { return dlg.m_hWnd != nullptr && dlg.IsWindowVisible(); },
                 [&] {
                   steps(dlg);
                   if (dlg.IsWindow()) dlg.PostMessage(WM_CLOSE);
                 });
    HangWatchdog watchdog(30000, "the About dialog");
    return dlg.DoModal(adsw_acadMainWnd());
  }

  static RECT ChildRect(HWND dialog, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  TestSettingsEnvironment* env_ = nullptr;
  LoopScript script_;
  static ULONG_PTR token_;
};

ULONG_PTR AboutDialogTest::token_ = 0;

TEST_F(AboutDialogTest, ShowsTitleBuildNoticeAndCloseTexts) {
  std::wstring title, build, product, notice, close;
  RECT dialogRect = {}, mainRect = {};
  CAboutDlg dlg;
  const INT_PTR result = Show(dlg, [&](CAboutDlg& d) {
    d.GetWindowRect(&dialogRect);
    GetWindowRect(adsw_acadMainWnd(), &mainRect);
    title = TextOf(d.m_hWnd);
    build = ItemText(d.m_hWnd, IDC_ABOUTBOX_BUILD);
    product = ItemText(d.m_hWnd, IDC_ABOUTBOX_TITLE);
    notice = ItemText(d.m_hWnd, IDC_ABOUTBOX_NOTICE);
    close = ItemText(d.m_hWnd, IDC_ABOUTBOX_CLOSE);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(title, L"About Program");
  EXPECT_EQ(build, L"Build: 1.0.0.10");
  EXPECT_EQ(product, L"Rimtrace (Pello)");
  EXPECT_EQ(notice.find(L"Pello") != std::wstring::npos, true) << "a rights notice of ours";
  EXPECT_EQ(close, L"CLOSE");
  EXPECT_NEAR((dialogRect.left + dialogRect.right) / 2, (mainRect.left + mainRect.right) / 2, 1);
  EXPECT_NEAR((dialogRect.top + dialogRect.bottom) / 2, (mainRect.top + mainRect.bottom) / 2, 1);
}

// The logo's own pixels, 0xAARRGGBB, not premultiplied.
std::vector<uint32_t> LogoPixels(int& width, int& height) {
  GResource logo;
  std::vector<uint32_t> pixels;
  if (!logo.Load(IDB_LOGO, g_hInstance)) return pixels;
  width = static_cast<int>(logo.bitmap->GetWidth());
  height = static_cast<int>(logo.bitmap->GetHeight());
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData data;
  if (logo.bitmap->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) !=
      Gdiplus::Ok)
    return pixels;
  pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data.Scan0) +
                                                        y * data.Stride);
    for (int x = 0; x < width; ++x) pixels[y * width + x] = row[x];
  }
  logo.bitmap->UnlockBits(&data);
  return pixels;
}

uint32_t OverLeftPane(uint32_t argb) {
  const int a = argb >> 24;
  auto mix = [a](int c, int p) { return (c * a + p * (255 - a) + 127) / 255; };
  const int r = mix((argb >> 16) & 0xFF, (kLeftPane >> 16) & 0xFF);
  const int g = mix((argb >> 8) & 0xFF, (kLeftPane >> 8) & 0xFF);
  const int b = mix(argb & 0xFF, kLeftPane & 0xFF);
  return (r << 16) | (g << 8) | b;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  }
  return true;
}

TEST_F(AboutDialogTest, LogoIsDrawnAtTheFramesWidthFromItsTopAndCutBelow) {
  int logoW = 0, logoH = 0;
  const std::vector<uint32_t> logo = LogoPixels(logoW, logoH);
  ASSERT_EQ(logoW, 200);
  ASSERT_EQ(logoH, 200);

  RECT frame = {}, client = {};
  int split = 0;
  std::vector<uint32_t> drawn;
  int drawnWidth = 0;
  LRESULT erased = 0;
  CAboutDlg dlg;
  Show(dlg, [&](CAboutDlg& d) {
    d.GetClientRect(&client);
    frame = ChildRect(d.m_hWnd, IDC_ABOUTBOX_LOGO);
    split = ChildRect(d.m_hWnd, IDC_ABOUTBOX_DIVIDER).right;
    PixelBuffer pb(client.right, client.bottom, 0xFF00FF00);
    erased = d.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(pb.dc()), 0);
    drawn = pb.Colours();
    drawnWidth = pb.width();
  });
  ASSERT_EQ(erased, 1);
  ASSERT_FALSE(drawn.empty());
  auto at = [&](int x, int y) { return drawn[y * drawnWidth + x]; };
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  ASSERT_GT(w, h) << "the frame is wider than high in pixels";

  // Panes around the logo, meeting at the divider's right edge.
  EXPECT_EQ(at(split - 1, client.bottom - 2), kLeftPane);
  EXPECT_EQ(at(split, client.bottom - 2), kRightPane);
  EXPECT_EQ(at(client.right - 1, 0), kRightPane);
  EXPECT_EQ(at(frame.left + w / 2, frame.bottom + 1), kLeftPane) << "the cut-off part is not drawn";

  // Inside the frame, wherever the logo is flat around a place, the drawn pixel is that
  // place's colour over the left pane, at the scale of the frame's width in both
  // directions.
  const double scale = 200.0 / w;
  int checked = 0, wrong = 0;
  for (int y = frame.top; y < frame.bottom; y += 2) {
    for (int x = frame.left; x < frame.right; x += 2) {
      const int sx = static_cast<int>((x - frame.left + 0.5) * scale);
      const int sy = static_cast<int>((y - frame.top + 0.5) * scale);
      if (sx < 4 || sy < 4 || sx > 195 || sy > 195) continue;
      const uint32_t centre = logo[sy * 200 + sx];
      bool flat = true;
      for (int dy = -4; dy <= 4 && flat; ++dy)
        for (int dx = -4; dx <= 4 && flat; ++dx) flat = logo[(sy + dy) * 200 + sx + dx] == centre;
      if (!flat) continue;
      ++checked;
      if (!Near(at(x, y), OverLeftPane(centre), 4)) {
        if (++wrong <= 5) {
          ADD_FAILURE() << "at " << x << "," << y << " (logo " << sx << "," << sy << "): drawn 0x"
                        << std::hex << at(x, y) << ", logo 0x" << OverLeftPane(centre);
        }
      }
    }
  }
  EXPECT_GT(checked, 100);
  EXPECT_EQ(wrong, 0);
  // Of the emblem's red square, most of the frame.
  int red = 0;
  for (int y = frame.top; y < frame.bottom; ++y)
    for (int x = frame.left; x < frame.right; ++x) {
      const uint32_t c = at(x, y);
      red += ((c >> 16) & 0xFF) > 150 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90;
    }
  EXPECT_GT(red, w * h / 3);
}

enum class CloseBy { CloseButton, Escape, Enter, CloseBox };

struct CloseCase {
  const char* name;
  CloseBy by;
};

class AboutClosing : public AboutDialogTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(AboutClosing, EveryWayReturns2) {
  CAboutDlg dlg;
  bool closedByUs = false;
  script_.When([&] { return dlg.m_hWnd != nullptr && dlg.IsWindowVisible(); },
               [&] {
                 HWND button = dlg.GetDlgItem(IDC_ABOUTBOX_CLOSE);
                 switch (GetParam().by) {
                   case CloseBy::CloseButton:
                     dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ABOUTBOX_CLOSE, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(button));
                     break;
                   case CloseBy::Escape:
                     PostMessageW(button, WM_KEYDOWN, VK_ESCAPE, 0);
                     break;
                   case CloseBy::Enter:
                     PostMessageW(button, WM_KEYDOWN, VK_RETURN, 0);
                     break;
                   case CloseBy::CloseBox:
                     dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
                     break;
                 }
                 closedByUs = true;
               });
  HangWatchdog watchdog(15000, "closing the About dialog");
  EXPECT_EQ(dlg.DoModal(adsw_acadMainWnd()), IDCANCEL);
  EXPECT_TRUE(closedByUs);
}

INSTANTIATE_TEST_SUITE_P(About, AboutClosing,
                         testing::Values(CloseCase{"CloseButton", CloseBy::CloseButton},
                                         CloseCase{"Escape", CloseBy::Escape},
                                         CloseCase{"Enter", CloseBy::Enter},
                                         CloseCase{"CloseBox", CloseBy::CloseBox}),
                         [](const testing::TestParamInfo<CloseCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
