// Themed buttons and labels on the items of a real dialog of the test module, inside the
// host, whose manifest gives the process common controls version 6.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GResource.h"
#include "ParentBackground.h"
#include "PixelBuffer.h"
#include "TestModule.h"
#include "ThemedButtonCtrl.h"
#include "ThemedControlsTestIds.h"
#include "ThemedLabelCtrl.h"

namespace {

const int kButtonIds[5] = {IDC_TEST_BUTTON_1, IDC_TEST_BUTTON_2, IDC_TEST_BUTTON_3,
                           IDC_TEST_BUTTON_4, IDC_TEST_BUTTON_5};
const int kLabelIds[3] = {IDC_TEST_LABEL_1, IDC_TEST_LABEL_2, IDC_TEST_LABEL_3};
const int kWide = 4;  // the big button in the left pane

// Dispatches this thread's messages for a while.
void Pump(DWORD ms) {
  const DWORD start = GetTickCount();
  MSG msg;
  do {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  } while (GetTickCount() - start < ms);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return false;
    Pump(10);
  }
  return true;
}

// A background in which every pixel tells where it is: red and green hold the low bytes of
// x and y, blue their high nibbles.
uint32_t PatternAt(int x, int y) {
  return 0xFF000000u | ((x & 0xFF) << 16) | ((y & 0xFF) << 8) | (((x >> 8) & 0xF) << 4) |
         ((y >> 8) & 0xF);
}

struct Stage {
  int id;
  DWORD stage;
  UINT state;
};

enum class Backdrop { Pattern, Panes };

// The test dialog: paints its own background like the product's dialogs, attaches themed
// controls to its items in WM_INITDIALOG, records the custom-draw stages its buttons send and
// reflects notifications back to them.
class CThemedTestDlg : public CDialogImpl<CThemedTestDlg> {
 public:
  enum { IDD = IDD_THEMED_TEST };

  BEGIN_MSG_MAP(CThemedTestDlg)
  MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
  MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
  MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
  MESSAGE_HANDLER(WM_TIMER, OnTimer)
  COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
  REFLECT_NOTIFICATIONS()
  END_MSG_MAP()

  ~CThemedTestDlg() override {
    if (boldFont) DeleteObject(boldFont);
  }

  CThemedButtonCtrl buttons[5];
  CThemedLabelCtrl labels[3];
  HBITMAP skin = nullptr;      // for every button; not owned
  HBITMAP wideSkin = nullptr;  // for the wide one, when set; not owned
  Backdrop backdrop = Backdrop::Pattern;
  HFONT boldFont = nullptr;
  std::vector<Stage> stages;
  // What the buttons and labels held right after SubclassWindow, before any owner setting.
  HWND buttonBackgroundAtAttach = nullptr;
  std::function<void(CThemedTestDlg&)> onShown;  // runs once the modal dialog is up

  HWND Item(int id) const { return GetDlgItem(id); }

 private:
  LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
    LOGFONTW lf = {};
    GetObjectW(GetFont(), sizeof(lf), &lf);
    lf.lfWeight += 700;
    if (boldFont) DeleteObject(boldFont);
    boldFont = CreateFontIndirectW(&lf);
    for (int i = 0; i < 5; ++i) {
      buttons[i].SubclassWindow(GetDlgItem(kButtonIds[i]));
      if (i == 0) buttonBackgroundAtAttach = buttons[i].topLevelWindow;
      buttons[i].SetBackgroundWindow(m_hWnd);
      buttons[i].SetImage(i == kWide && wideSkin ? wideSkin : skin, RECT{2, 2, 2, 2});
      buttons[i].SetFont(boldFont, TRUE);
    }
    for (CThemedLabelCtrl& label : labels) {
      const BOOL attached = label.SubclassWindow(GetDlgItem(kLabelIds[&label - labels]));
      EXPECT_TRUE(attached);
    }
    labels[2].SetColor(RGB(255, 255, 255));
    if (m_bModal) SetTimer(1, 20);  // the dialog manager shows the dialog once it is idle
    return TRUE;
  }

  LRESULT OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&) {
    PaintBackdrop(reinterpret_cast<HDC>(wParam));
    return 1;
  }

  LRESULT OnNotify(UINT, WPARAM, LPARAM lParam, BOOL& bHandled) {
    const auto* cd = reinterpret_cast<const NMCUSTOMDRAW*>(lParam);
    if (cd->hdr.code == NM_CUSTOMDRAW) {
      stages.push_back({static_cast<int>(cd->hdr.idFrom), cd->dwDrawStage, cd->uItemState});
    }
    bHandled = FALSE;  // on to the reflection
    return 0;
  }

  LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&) {
    if (IsWindowVisible()) {
      KillTimer(1);
      if (onShown) onShown(*this);
    }
    return 0;
  }

  LRESULT OnCancel(WORD, WORD, HWND, BOOL&) {
    if (m_bModal) {
      EndDialog(IDCANCEL);
    } else {
      DestroyWindow();
    }
    return 0;
  }

  void PaintBackdrop(HDC dc) {
    RECT client;
    GetClientRect(&client);
    if (backdrop == Backdrop::Pattern) {
      PixelBuffer pattern(client.right, client.bottom);
      pattern.Paint(PatternAt);
      BitBlt(dc, 0, 0, client.right, client.bottom, pattern.dc(), 0, 0, SRCCOPY);
      return;
    }
    // The product's two panes, and a dark gradient strip along the bottom.
    RECT split = {122, 96, 0, 0};
    MapDialogRect(&split);
    HBRUSH left = CreateSolidBrush(0xE7E7DC), right = CreateSolidBrush(0xDDDDD2);
    RECT r = {0, 0, split.left, split.top};
    FillRect(dc, &r, left);
    r = {split.left, 0, client.right, split.top};
    FillRect(dc, &r, right);
    DeleteObject(left);
    DeleteObject(right);
    TRIVERTEX v[2] = {{0, split.top, 0x0900, 0x4A00, 0x7400, 0xFF00},
                      {client.right, client.bottom, 0x0500, 0x6F00, 0x5A00, 0xFF00}};
    GRADIENT_RECT g = {0, 1};
    GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_H);
  }
};

// ---- Skins

// A five-frame strip, 32 bits premultiplied; colourAt gives each pixel as 0xAARRGGBB.
HBITMAP MakeStrip(int width, int height, const std::function<uint32_t(int, int)>& colourAt) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* px = static_cast<uint32_t*>(bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) px[y * width + x] = colourAt(x, y);
  return bitmap;
}

// Opaque frames of one flat colour each, none of them a caption colour.
const uint32_t kFrameColours[5] = {0x203040, 0x405060, 0x607080, 0x8090A0, 0xA0B0C0};
HBITMAP MakeFlatStrip() {
  return MakeStrip(5 * 40, 24, [](int x, int) { return 0xFF000000u | kFrameColours[x / 40]; });
}

// An 851-pixel strip whose every column has a colour of its own.
uint32_t ColumnColour(int column) {
  return 0xFF000000u | ((column & 0xFF) << 16) | ((column >> 8) << 8) | 0x55;
}

const COLORREF kPressedCaption = RGB(255, 40, 40);
const COLORREF kHotCaption = RGB(40, 255, 40);
const COLORREF kNormalCaption = RGB(255, 255, 255);

// ---- The fixture

class ThemedControls : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&gdiplus_, &input, nullptr));
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
  }
  static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(gdiplus_); }

  void TearDown() override {
    if (dlg_.IsWindow()) dlg_.DestroyWindow();
    for (HBITMAP b : strips_) DeleteObject(b);
  }

  HBITMAP Keep(HBITMAP strip) {
    strips_.push_back(strip);
    return strip;
  }

  // Shows the test dialog modeless at a fixed place and lets it paint.
  void Show(Backdrop backdrop, HBITMAP skin, HBITMAP wideSkin = nullptr) {
    dlg_.backdrop = backdrop;
    dlg_.skin = skin;
    dlg_.wideSkin = wideSkin;
    ASSERT_NE(nullptr, dlg_.Create(nullptr));
    dlg_.SetWindowPos(HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    dlg_.UpdateWindow();
    Pump(150);
  }

  CThemedButtonCtrl& Button(int i) { return dlg_.buttons[i]; }

  RECT ClientOf(HWND w) {
    RECT r;
    ::GetClientRect(w, &r);
    return r;
  }

  // The button drawn for one custom-draw stage and item state, as the dialog's reflection
  // hands it over, into a buffer of the button's size.
  LRESULT Render(int i, DWORD stage, UINT state, PixelBuffer& into) {
    NMCUSTOMDRAW cd = {};
    cd.hdr.hwndFrom = Button(i);
    cd.hdr.idFrom = kButtonIds[i];
    cd.hdr.code = NM_CUSTOMDRAW;
    cd.dwDrawStage = stage;
    cd.hdc = into.dc();
    cd.rc = ClientOf(Button(i));
    cd.uItemState = state;
    return ::SendMessageW(dlg_, WM_NOTIFY, kButtonIds[i], reinterpret_cast<LPARAM>(&cd));
  }

  // What the window shows on the screen, client area only.
  static void Capture(HWND w, PixelBuffer& into) {
    HDC dc = ::GetDC(w);
    BitBlt(into.dc(), 0, 0, into.width(), into.height(), dc, 0, 0, SRCCOPY);
    ::ReleaseDC(w, dc);
  }

  static void LabelPrint(HWND label, PixelBuffer& into) {
    ::SendMessageW(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(into.dc()), PRF_CLIENT);
  }

  // Top-left corner of a child in the dialog's client coordinates.
  POINT Origin(HWND child) {
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(HWND_DESKTOP, dlg_, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top};
  }

  // Counts the pixels of a buffer that differ from the pattern under a child at origin.
  static int PatternMismatches(const PixelBuffer& b, POINT origin) {
    const std::vector<uint32_t> px = b.Colours();
    int bad = 0;
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x)
        bad += px[y * b.width() + x] != (PatternAt(origin.x + x, origin.y + y) & 0xFFFFFF);
    return bad;
  }

  CThemedTestDlg dlg_;

 private:
  static ULONG_PTR gdiplus_;
  std::vector<HBITMAP> strips_;
};
ULONG_PTR ThemedControls::gdiplus_ = 0;

// ---- Frames and captions by state

struct StateCase {
  const char* name;
  UINT state;
  int frame;
  COLORREF caption;
};

const StateCase kStates[] = {
    {"Normal", 0, 0, kNormalCaption},
    {"Focused", CDIS_FOCUS, 0, kNormalCaption},
    {"Default", CDIS_DEFAULT | CDIS_FOCUS, 0, kNormalCaption},
    {"Hot", CDIS_HOT, 1, kHotCaption},
    {"HotFocused", CDIS_HOT | CDIS_FOCUS, 1, kHotCaption},
    {"Pressed", CDIS_SELECTED, 4, kPressedCaption},
    {"PressedHot", CDIS_SELECTED | CDIS_HOT | CDIS_FOCUS, 4, kPressedCaption},
    {"Disabled", CDIS_DISABLED, 3, kNormalCaption},
    {"DisabledHot", CDIS_DISABLED | CDIS_HOT, 3, kHotCaption},
    {"DisabledPressed", CDIS_DISABLED | CDIS_SELECTED, 3, kPressedCaption},
};

class ThemedButtonStates : public ThemedControls, public testing::WithParamInterface<StateCase> {};

TEST_P(ThemedButtonStates, FrameAndCaptionColour) {
  const StateCase& c = GetParam();
  Show(Backdrop::Pattern, Keep(MakeFlatStrip()));
  Button(kWide).pressedTextColor = kPressedCaption;
  Button(kWide).hotTextColor = kHotCaption;
  const RECT rc = ClientOf(Button(kWide));
  PixelBuffer out(rc.right, rc.bottom);

  EXPECT_EQ(CDRF_SKIPDEFAULT, Render(kWide, CDDS_PREERASE, c.state, out));

  // Away from the centred caption, the frame shows; the caption has its state's colour and
  // none of the other two.
  EXPECT_EQ(kFrameColours[c.frame], out.Rgb(4, 4));
  EXPECT_EQ(kFrameColours[c.frame], out.Rgb(rc.right - 5, rc.bottom - 5));
  for (COLORREF caption : {kNormalCaption, kHotCaption, kPressedCaption}) {
    if (caption == c.caption) {
      EXPECT_GT(out.Count(RgbOf(caption)), 10) << "caption colour " << std::hex << caption;
    } else {
      EXPECT_EQ(0, out.Count(RgbOf(caption))) << "caption colour " << std::hex << caption;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ThemedButtonStates, testing::ValuesIn(kStates),
                         [](const testing::TestParamInfo<StateCase>& info) {
                           return std::string(info.param.name);
                         });

// An 851-pixel strip has frames of 170 pixels; a button of exactly one frame's size shows the
// frame pixel for pixel, and the strip's last column never.
TEST_F(ThemedControls, FramesAreAFifthOfTheStripRoundedDown) {
  HBITMAP strip = Keep(MakeStrip(851, 54, [](int x, int) { return ColumnColour(x); }));
  Show(Backdrop::Pattern, Keep(MakeFlatStrip()), strip);
  Button(kWide).SetWindowText(L"");
  Button(kWide).SetWindowPos(nullptr, 0, 0, 170, 54, SWP_NOMOVE | SWP_NOZORDER);
  PixelBuffer out(170, 54);

  const struct {
    UINT state;
    int frame;
  } cases[] = {{0, 0}, {CDIS_HOT, 1}, {CDIS_DISABLED, 3}, {CDIS_SELECTED, 4}};
  for (const auto& c : cases) {
    out.Fill(0);
    Render(kWide, CDDS_PREERASE, c.state, out);
    const std::vector<uint32_t> px = out.Colours();
    int bad = 0;
    for (int y = 0; y < 54; ++y)
      for (int x = 0; x < 170; ++x)
        bad += px[y * 170 + x] != (ColumnColour(170 * c.frame + x) & 0xFFFFFF);
    EXPECT_EQ(0, bad) << "frame " << c.frame;
    EXPECT_EQ(0, out.Count(ColumnColour(850) & 0xFFFFFF));
  }
}

// A caption of 250 characters shows its first 198.
TEST_F(ThemedControls, ButtonCaptionShowsAtMost198Characters) {
  Show(Backdrop::Pattern, Keep(MakeFlatStrip()));
  std::wstring text;
  for (int i = 0; i < 250; ++i) text += static_cast<wchar_t>(L'A' + (i * 7) % 26);
  const RECT rc = ClientOf(Button(kWide));
  auto render = [&](const std::wstring& caption) {
    Button(kWide).SetWindowText(caption.c_str());
    PixelBuffer out(rc.right, rc.bottom);
    Render(kWide, CDDS_PREERASE, 0, out);
    return out.Colours();
  };
  const auto whole = render(text);
  EXPECT_EQ(render(text.substr(0, 198)), whole);
  EXPECT_NE(render(text.substr(0, 197)), whole);  // the 198th character shows
}

// A button that sends no pre-erase stage is drawn in its paint stage; the other stages draw
// nothing and leave the default to the button.
TEST_F(ThemedControls, PaintStageDrawsWhenNoPreEraseCame) {
  Show(Backdrop::Pattern, Keep(MakeFlatStrip()));
  const RECT rc = ClientOf(Button(kWide));
  PixelBuffer out(rc.right, rc.bottom, 0x00123456);
  EXPECT_EQ(CDRF_SKIPDEFAULT, Render(kWide, CDDS_PREPAINT, CDIS_HOT, out));
  EXPECT_EQ(kFrameColours[1], out.Rgb(4, 4));

  for (DWORD stage : {CDDS_POSTPAINT, CDDS_POSTERASE, CDDS_ITEMPREPAINT, CDDS_ITEMPOSTPAINT,
                      CDDS_ITEMPREERASE, CDDS_ITEMPOSTERASE, CDDS_ITEMPREPAINT | CDDS_SUBITEM}) {
    PixelBuffer untouched(rc.right, rc.bottom, 0x00123456);
    EXPECT_EQ(CDRF_DODEFAULT, Render(kWide, stage, 0, untouched)) << std::hex << stage;
    EXPECT_EQ(rc.right * rc.bottom, untouched.Count(0x123456)) << std::hex << stage;
  }
}

// ---- Backgrounds

TEST_F(ThemedControls, BackgroundBrushHoldsThePixelsUnderTheChild) {
  Show(Backdrop::Pattern, Keep(MakeFlatStrip()));
  for (HWND child :
       {dlg_.Item(IDC_TEST_LABEL_1), dlg_.Item(IDC_TEST_BUTTON_3), dlg_.Item(IDC_TEST_BUTTON_5)}) {
    HBRUSH brush = CreateParentBackgroundBrush(child, dlg_);
    ASSERT_NE(nullptr, brush);
    const RECT rc = ClientOf(child);
    PixelBuffer out(rc.right, rc.bottom);
    FillRect(out.dc(), &rc, brush);
    DeleteObject(brush);
    EXPECT_EQ(0, PatternMismatches(out, Origin(child))) << "child " << GetDlgCtrlID(child);
  }
}

// Where the skin is transparent and there is no caption, a button and a label show exactly
// the dialog under them; after a move they capture the new place at their next paint.
TEST_F(ThemedControls, MovedControlsCaptureTheirBackgroundAgain) {
  Show(Backdrop::Pattern, Keep(MakeStrip(200, 24, [](int, int) { return 0u; })));
  CThemedButtonCtrl& button = Button(kWide);
  CThemedLabelCtrl& label = dlg_.labels[0];
  button.SetWindowText(L"");
  label.SetWindowText(L"");
  const RECT buttonRect = ClientOf(button), labelRect = ClientOf(label);

  PixelBuffer before(buttonRect.right, buttonRect.bottom);
  Render(kWide, CDDS_PREERASE, 0, before);
  EXPECT_EQ(0, PatternMismatches(before, Origin(button)));
  PixelBuffer labelBefore(labelRect.right, labelRect.bottom);
  LabelPrint(label, labelBefore);
  EXPECT_EQ(0, PatternMismatches(labelBefore, Origin(label)));
  ASSERT_NE(nullptr, button.backgroundBrush);
  ASSERT_NE(nullptr, label.backgroundBrush);

  for (HWND w : {static_cast<HWND>(button), static_cast<HWND>(label)}) {
    const POINT at = Origin(w);
    ::SetWindowPos(w, nullptr, at.x + 13, at.y + 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  EXPECT_EQ(nullptr, button.backgroundBrush);
  EXPECT_EQ(nullptr, label.backgroundBrush);

  PixelBuffer after(buttonRect.right, buttonRect.bottom);
  Render(kWide, CDDS_PREERASE, 0, after);
  EXPECT_EQ(0, PatternMismatches(after, Origin(button)));
  PixelBuffer labelAfter(labelRect.right, labelRect.bottom);
  LabelPrint(label, labelAfter);
  EXPECT_EQ(0, PatternMismatches(labelAfter, Origin(label)));

  // Resizing drops it too, and so does a new background window (for the button).
  ::SetWindowPos(label, nullptr, 0, 0, 50, 10, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(nullptr, label.backgroundBrush);
  button.SetBackgroundWindow(dlg_);
  EXPECT_EQ(nullptr, button.backgroundBrush);
}

// ---- Labels

// A label text of 700 characters shows its first 599 (right-aligned, so the end shows).
TEST_F(ThemedControls, LabelTextShowsAtMost599Characters) {
  Show(Backdrop::Pattern, Keep(MakeFlatStrip()));
  CThemedLabelCtrl& label = dlg_.labels[0];
  label.SetFormat(DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  std::wstring text;
  for (int i = 0; i < 700; ++i) text += static_cast<wchar_t>(L'a' + (i * 11) % 26);
  const RECT rc = ClientOf(label);
  auto render = [&](const std::wstring& t) {
    label.SetWindowText(t.c_str());
    PixelBuffer out(rc.right, rc.bottom);
    LabelPrint(label, out);
    return out.Colours();
  };
  const auto whole = render(text);
  EXPECT_EQ(render(text.substr(0, 599)), whole);
  EXPECT_NE(render(text.substr(0, 598)), whole);  // the 599th character shows
}

// SetWindowText from another thread returns only after the label has repainted, although the
// dialog's thread meanwhile dispatches sent messages only (so no WM_PAINT of its own).
TEST_F(ThemedControls, LabelTextSetFromAnotherThreadShowsAtOnce) {
  Show(Backdrop::Panes, Keep(MakeFlatStrip()));
  CThemedLabelCtrl& label = dlg_.labels[1];
  label.SetWindowText(L"Before");
  label.UpdateWindow();
  const RECT rc = ClientOf(label);
  PixelBuffer shownBefore(rc.right, rc.bottom), shownAfter(rc.right, rc.bottom);
  Capture(label, shownBefore);

  const HWND labelWindow = label;
  std::atomic<bool> finished(false);
  std::thread writer([&] {
    ::SetWindowTextW(labelWindow, L"Processing completed...");
    Capture(labelWindow, shownAfter);
    finished = true;
  });
  const DWORD start = GetTickCount();
  while (!finished && GetTickCount() - start < 5000) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  ASSERT_TRUE(finished);
  writer.join();

  PixelBuffer expected(rc.right, rc.bottom);
  LabelPrint(label, expected);
  EXPECT_NE(shownBefore.Colours(), expected.Colours());
  EXPECT_EQ(expected.Colours(), shownAfter.Colours());
}

// ---- On the screen

const char* StageName(DWORD stage) {
  switch (stage) {
    case CDDS_PREERASE:
      return "CDDS_PREERASE";
    case CDDS_POSTERASE:
      return "CDDS_POSTERASE";
    case CDDS_PREPAINT:
      return "CDDS_PREPAINT";
    case CDDS_POSTPAINT:
      return "CDDS_POSTPAINT";
    default:
      return "other";
  }
}

bool SaveAsPng(HBITMAP bitmap, const wchar_t* file) {
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  std::vector<BYTE> buffer(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, size, encoders);
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(encoders[i].MimeType) == L"image/png") {
      Gdiplus::Bitmap image(bitmap, nullptr);
      return image.Save(file, &encoders[i].Clsid, nullptr) == Gdiplus::Ok;
    }
  }
  return false;
}

// The product's skins on real push buttons: whatever stages Wine's buttons send, what the
// screen shows is the themed drawing of the state they report, for normal, focused, disabled,
// pressed and hot buttons. Leaves a screenshot of the dialog in the working folder.
TEST_F(ThemedControls, SkinnedOnTheScreenInEveryState) {
  GResource normal, accent;
  ASSERT_TRUE(normal.Load(IDB_SKIN_NORMAL, TestModuleHandle()));
  ASSERT_TRUE(accent.Load(IDB_SKIN_ACCENT, TestModuleHandle()));
  HBITMAP normalSkin = nullptr, accentSkin = nullptr;
  normal.bitmap->GetHBITMAP(Gdiplus::Color(0, 0, 0, 0), &normalSkin);
  accent.bitmap->GetHBITMAP(Gdiplus::Color(0, 0, 0, 0), &accentSkin);
  Keep(normalSkin);
  Keep(accentSkin);
  Show(Backdrop::Panes, normalSkin, accentSkin);
  dlg_.labels[0].SetWindowText(L"Themed label");
  dlg_.labels[1].SetColor(RGB(40, 90, 170));
  dlg_.labels[1].SetWindowText(L"Success!");
  dlg_.labels[2].SetWindowText(L"Processing completed...");
  dlg_.buttons[1].EnableWindow(FALSE);
  dlg_.buttons[2].SetState(TRUE);
  RECT hot;
  dlg_.buttons[3].GetWindowRect(&hot);
  // Two steps, so that the pointer surely moves within the button.
  SetCursorPos((hot.left + hot.right) / 2, (hot.top + hot.bottom) / 2);
  Pump(50);
  SetCursorPos((hot.left + hot.right) / 2 + 2, (hot.top + hot.bottom) / 2 + 1);
  auto lastState = [&](int i, UINT* state) {
    for (size_t k = dlg_.stages.size(); k-- > 0;) {
      if (dlg_.stages[k].id == kButtonIds[i]) {
        *state = dlg_.stages[k].state;
        return true;
      }
    }
    return false;
  };
  UINT state = 0;
  EXPECT_TRUE(PumpUntil([&] { return lastState(3, &state) && (state & CDIS_HOT); }, 2000))
      << "no hot state reached the dialog";
  Pump(100);

  // What Wine's push buttons sent, for the record.
  std::string seen;
  for (size_t k = 0; k < dlg_.stages.size(); ++k) {
    char line[80];
    snprintf(line, sizeof line, " %d:%s(0x%x)", dlg_.stages[k].id, StageName(dlg_.stages[k].stage),
             dlg_.stages[k].state);
    seen += line;
  }
  printf("custom-draw stages:%s\n", seen.c_str());

  const UINT expectedFlag[5] = {CDIS_FOCUS, CDIS_DISABLED, CDIS_SELECTED, CDIS_HOT, 0};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(lastState(i, &state)) << "button " << i << " sent no custom-draw stage";
    if (expectedFlag[i]) {
      EXPECT_TRUE(state & expectedFlag[i]) << "button " << i;
    }
    const RECT rc = ClientOf(Button(i));
    PixelBuffer shown(rc.right, rc.bottom), drawn(rc.right, rc.bottom), plain(rc.right, rc.bottom);
    Capture(Button(i), shown);
    Render(i, CDDS_PREERASE, state, drawn);
    EXPECT_EQ(drawn.Colours(), shown.Colours()) << "button " << i;
    if (i >= 1 && i <= 3) {
      Render(i, CDDS_PREERASE, 0, plain);
      EXPECT_NE(plain.Colours(), shown.Colours()) << "button " << i << " shows the normal frame";
    }
  }

  // The labels show the dialog's panes and strip around their texts.
  for (int i = 0; i < 3; ++i) {
    const RECT rc = ClientOf(dlg_.labels[i]);
    PixelBuffer shown(rc.right, rc.bottom), drawn(rc.right, rc.bottom);
    Capture(dlg_.labels[i], shown);
    LabelPrint(dlg_.labels[i], drawn);
    EXPECT_EQ(drawn.Colours(), shown.Colours()) << "label " << i;
  }

  RECT wr;
  dlg_.GetWindowRect(&wr);
  PixelBuffer shot(wr.right - wr.left, wr.bottom - wr.top);
  HDC screen = ::GetDC(nullptr);
  BitBlt(shot.dc(), 0, 0, shot.width(), shot.height(), screen, wr.left, wr.top, SRCCOPY);
  ::ReleaseDC(nullptr, screen);
#ifdef _WIN64
  const wchar_t* file = L"themed_controls_x64.png";
#else
  const wchar_t* file = L"themed_controls_x86.png";
#endif
  EXPECT_TRUE(SaveAsPng(shot.bitmap(), file));
  SetCursorPos(1200, 1000);
}

// ---- Attaching

// In a modal dialog with an owner: before the owner's settings the button's background window
// is the outermost owner and the label's is the dialog (no WS_POPUP, so its parent chain
// stops there). A closed dialog leaves the objects detached; shown again, they attach again,
// and the label keeps the background it captured first.
TEST_F(ThemedControls, ModalShowingsAttachAndDetach) {
  HWND owner = CreateWindowExW(0, L"Static", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(nullptr, owner);
  dlg_.skin = Keep(MakeFlatStrip());
  dlg_.backdrop = Backdrop::Panes;
  HBRUSH firstLabelBrush = nullptr;
  HWND dialogWindow = nullptr;
  int showings = 0;
  dlg_.onShown = [&](CThemedTestDlg& d) {
    ++showings;
    dialogWindow = d;
    d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (showings == 1) {
      EXPECT_EQ(owner, d.buttonBackgroundAtAttach);
      EXPECT_EQ(static_cast<HWND>(d), d.labels[0].topLevelWindow);
      EXPECT_EQ(d.GetFont(), d.labels[0].font);
      EXPECT_EQ(static_cast<UINT>(DT_SINGLELINE | DT_NOPREFIX), d.labels[0].format);
      EXPECT_EQ(RGB(0, 0, 0), d.labels[0].textColor);
      EXPECT_EQ(RGB(255, 255, 255), d.buttons[0].textColor);
      EXPECT_EQ(RGB(148, 215, 255), d.buttons[0].hotTextColor);
      EXPECT_EQ(RGB(148, 215, 255), d.buttons[0].pressedTextColor);
      EXPECT_EQ(0, d.buttons[0].defaultFrame);
      EXPECT_EQ(d.boldFont, d.buttons[0].font);
      firstLabelBrush = d.labels[0].backgroundBrush;
      EXPECT_NE(nullptr, firstLabelBrush);
    } else {
      EXPECT_EQ(firstLabelBrush, d.labels[0].backgroundBrush);
      EXPECT_EQ(static_cast<HWND>(d), d.buttons[0].topLevelWindow);
    }
    d.PostMessage(WM_CLOSE);  // the dialog manager makes it IDCANCEL
  };
  EXPECT_EQ(IDCANCEL, dlg_.DoModal(owner));
  EXPECT_EQ(nullptr, dlg_.buttons[0].m_hWnd);
  EXPECT_EQ(nullptr, dlg_.labels[0].m_hWnd);
  EXPECT_EQ(IDCANCEL, dlg_.DoModal(owner));
  EXPECT_EQ(2, showings);
  EXPECT_FALSE(::IsWindow(dialogWindow));
  DestroyWindow(owner);
}

}  // namespace
