// The main dialog: set-up, background, link area, mouse and the commands of its buttons.
// The run that START begins is in MainDlgRun.cpp.
#include "MainDlg.h"

#include <shellapi.h>

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/format.hpp>
#include <boost/thread/thread.hpp>
#include <string>

#include "AboutDlg.h"
#include "AppContext.h"
#include "ModuleInstance.h"
#include "RunData.h"
#include "SettingsDlg.h"

namespace {

const COLORREF kResultColor = RGB(40, 90, 170);
const COLORREF kWhite = RGB(255, 255, 255);
const RECT kSkinMargins = {2, 2, 2, 2};

// The strip: a horizontal gradient of three stops, a gloss band over its top and a bevel.
const Gdiplus::ARGB kStripColors[3] = {0xFF094A74, 0xFF20798C, 0xFF056F5A};
const Gdiplus::REAL kStripPositions[3] = {0.0f, 0.5f, 1.0f};
const int kGlossHeight = 25;
const Gdiplus::ARGB kGlossTop = 0xDC91CAC3;
const Gdiplus::ARGB kGlossBottom = 0x00FFFFFF;
const Gdiplus::ARGB kBevelLight = 0xFF87C0B9;
const Gdiplus::ARGB kBevelDark = 0xFF6DA5A8;

const int kHoverPeriodMs = 50;

std::wstring Text(int id) { return g_pAppContext != nullptr ? g_pAppContext->GetText(id) : L""; }

RECT ItemRect(HWND dialog, int id) {
  RECT rc = {0, 0, 0, 0};
  HWND item = ::GetDlgItem(dialog, id);
  if (item != nullptr) {
    ::GetWindowRect(item, &rc);
    ::MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rc), 2);
  }
  return rc;
}

void DeleteFont(HFONT& font) {
  if (font != nullptr) DeleteObject(font);
  font = nullptr;
}

}  // namespace

CMainDlg::CMainDlg()
    : stripHeight(0),
      repaintPending(0),
      splitX(0),
      skinNormalBitmap(nullptr),
      skinAccentBitmap(nullptr),
      skinNormal(nullptr),
      skinAccent(nullptr),
      hoverThread(nullptr),
      animationThread(nullptr),
      processThread(nullptr),
      stopFlag(0),
      hovering(0),
      linkPressed(0),
      logoRect{0, 0, 0, 0},
      logoRectF(0, 0, 0, 0),
      frames(nullptr),
      currentFrameBitmap(nullptr),
      logoBackground(nullptr),
      stripBitmap(nullptr),
      boldFont(nullptr),
      largeFont(nullptr) {
  frames = new FrameList();
  for (UINT id = IDB_ANIMATION_FIRST; id < IDB_ANIMATION_FIRST + 10; ++id) {
    GResource* frame = new GResource();
    frame->Load(id, g_hInstance);
    frames->push_back(frame);
  }
  currentFrame = frames->begin();
  currentFrameBitmap = (*currentFrame)->bitmap;
  skinNormal = new GResource();
  skinNormal->Load(IDB_SKIN_NORMAL, g_hInstance);
  skinAccent = new GResource();
  skinAccent->Load(IDB_SKIN_ACCENT, g_hInstance);
}

CMainDlg::~CMainDlg() {
  // Only a dialog that never closed normally still holds threads here.
  StopThreads();
  for (GResource* frame : *frames) delete frame;
  delete frames;
  frames = nullptr;
  delete skinNormal;
  skinNormal = nullptr;
  delete skinAccent;
  skinAccent = nullptr;
  if (skinNormalBitmap != nullptr) DeleteObject(skinNormalBitmap);
  if (skinAccentBitmap != nullptr) DeleteObject(skinAccentBitmap);
  skinNormalBitmap = skinAccentBitmap = nullptr;
  delete logoBackground;
  logoBackground = nullptr;
  delete stripBitmap;
  stripBitmap = nullptr;
  DeleteFont(boldFont);
  DeleteFont(largeFont);
}

LRESULT CMainDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
  stopFlag.store(0);
  CenterWindow();
  HICON bigIcon = static_cast<HICON>(LoadImageW(g_hInstance, MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXICON),
                                                GetSystemMetrics(SM_CYICON), LR_SHARED));
  HICON smallIcon = static_cast<HICON>(LoadImageW(g_hInstance, MAKEINTRESOURCEW(IDI_MAIN),
                                                  IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                  GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  SetIcon(bigIcon, TRUE);
  SetIcon(smallIcon, FALSE);
  MakeFonts();
  ReadGeometry();
  AttachLabels();
  if (g_pDivData != nullptr) g_pDivData->running.store(0);
  logoRectF = Gdiplus::RectF(static_cast<Gdiplus::REAL>(logoRect.left),
                             static_cast<Gdiplus::REAL>(logoRect.top),
                             static_cast<Gdiplus::REAL>(logoRect.right - logoRect.left),
                             static_cast<Gdiplus::REAL>(logoRect.bottom - logoRect.top));
  MakeStripBitmap();
  MakeSkinBitmaps();
  AttachButtons();
  SetWindowText((boost::wformat(L"%s") % Text(1050)).str().c_str());
  if (hoverThread == nullptr) {
    hoverThread = StartDialogThread(&HoverThreadProc, this);
  }
  ShowSelection();
  repaintPending.store(0);
  return 1;
}

void CMainDlg::MakeFonts() {
  LOGFONTW lf = {};
  HFONT dialogFont = GetFont();
  if (dialogFont == nullptr || GetObjectW(dialogFont, sizeof(lf), &lf) == 0) return;
  LOGFONTW bold = lf;
  bold.lfWeight += 700;
  DeleteFont(boldFont);
  boldFont = CreateFontIndirectW(&bold);
  LOGFONTW large = lf;
  large.lfHeight = large.lfHeight <= 0 ? large.lfHeight - 5 : large.lfHeight + 5;
  DeleteFont(largeFont);
  largeFont = CreateFontIndirectW(&large);
}

void CMainDlg::ReadGeometry() {
  RECT client = {0, 0, 0, 0};
  GetClientRect(&client);
  splitX = ItemRect(m_hWnd, IDC_MAIN_DIVIDER).right;
  stripHeight = client.bottom - ItemRect(m_hWnd, IDC_STRIP_TOP).top;
  logoRect = ItemRect(m_hWnd, IDC_LINK_AREA);
}

void CMainDlg::AttachLabels() {
  resultLabel.SubclassWindow(GetDlgItem(IDC_RESULT_TEXT));
  resultLabel.SetFont(largeFont, TRUE);
  resultLabel.SetColor(kResultColor);
  resultLabel.SetFormat(DT_CENTER | DT_VCENTER);
  statusCaptionLabel.SubclassWindow(GetDlgItem(IDC_STATUS_CAPTION));
  statusCaptionLabel.SetFont(boldFont, TRUE);
  statusCaptionLabel.SetColor(kWhite);
  statusCaptionLabel.SetWindowText(Text(20).c_str());
  statusLabel.SubclassWindow(GetDlgItem(IDC_STATUS_TEXT));
  statusLabel.SetColor(kWhite);
}

void CMainDlg::MakeStripBitmap() {
  RECT client = {0, 0, 0, 0};
  GetClientRect(&client);
  const int w = client.right - client.left;
  const int h = stripHeight;
  delete stripBitmap;
  stripBitmap = nullptr;
  delete logoBackground;
  logoBackground = nullptr;
  if (w <= 0 || h <= 0) return;
  stripBitmap = new Gdiplus::Bitmap(w, h, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics graphics(stripBitmap);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::LinearGradientBrush gradient(
        Gdiplus::Rect(0, 0, w, h), Gdiplus::Color(kStripColors[0]), Gdiplus::Color(kStripColors[2]),
        Gdiplus::LinearGradientModeHorizontal);
    Gdiplus::Color stops[3] = {Gdiplus::Color(kStripColors[0]), Gdiplus::Color(kStripColors[1]),
                               Gdiplus::Color(kStripColors[2])};
    gradient.SetInterpolationColors(stops, kStripPositions, 3);
    gradient.SetWrapMode(Gdiplus::WrapModeTile);
    graphics.FillRectangle(&gradient, 0, 0, w, h);

    const Gdiplus::SmoothingMode smoothing = graphics.GetSmoothingMode();
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    Gdiplus::LinearGradientBrush gloss(Gdiplus::Rect(0, 0, w, kGlossHeight),
                                       Gdiplus::Color(kGlossTop), Gdiplus::Color(kGlossBottom),
                                       Gdiplus::LinearGradientModeVertical);
    graphics.FillRectangle(&gloss, 0, 0, w, kGlossHeight);
    graphics.SetSmoothingMode(smoothing);

    DrawBevelFrame(graphics, 0, 0, w, h, kBevelLight, kBevelDark);
  }
  // The link area's own place in the strip, so that the emblem is drawn over what lies there.
  const int stripTop = client.bottom - stripHeight;
  const int lw = logoRect.right - logoRect.left;
  const int lh = logoRect.bottom - logoRect.top;
  if (lw > 0 && lh > 0) {
    logoBackground =
        stripBitmap->Clone(logoRect.left, logoRect.top - stripTop, lw, lh, PixelFormat32bppARGB);
  }
}

void CMainDlg::DrawBevelFrame(Gdiplus::Graphics& graphics, int x, int y, int width, int height,
                              Gdiplus::ARGB light, Gdiplus::ARGB dark) {
  const Gdiplus::SmoothingMode smoothing = graphics.GetSmoothingMode();
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
  Gdiplus::Pen black(Gdiplus::Color(0xFF000000), 1.0f);
  graphics.DrawRectangle(&black, x, y, width - 1, height - 1);
  Gdiplus::Pen lightPen(Gdiplus::Color(light), 1.0f);
  graphics.DrawLine(&lightPen, x + 1, y + 1, x + 1, y + height - 2);
  graphics.DrawLine(&lightPen, x + 1, y + 1, x + width - 2, y + 1);
  Gdiplus::Pen darkPen(Gdiplus::Color(dark), 1.0f);
  graphics.DrawLine(&darkPen, x + width - 2, y + 2, x + width - 2, y + height - 2);
  graphics.DrawLine(&darkPen, x + 2, y + height - 2, x + width - 2, y + height - 2);
  graphics.SetSmoothingMode(smoothing);
}

void CMainDlg::MakeSkinBitmaps() {
  GResource* skins[2] = {skinNormal, skinAccent};
  HBITMAP* targets[2] = {&skinNormalBitmap, &skinAccentBitmap};
  for (int i = 0; i < 2; ++i) {
    HBITMAP made = nullptr;
    if (skins[i] != nullptr && skins[i]->bitmap != nullptr) {
      skins[i]->bitmap->GetHBITMAP(Gdiplus::Color(0, 0, 0, 0), &made);
    }
    if (*targets[i] != nullptr && *targets[i] != made) DeleteObject(*targets[i]);
    *targets[i] = made;
  }
}

void CMainDlg::AttachButtons() {
  struct {
    CThemedButtonCtrl* button;
    int id;
    HBITMAP skin;
    int text;
  } const buttons[] = {
      {&startButton, IDC_START, skinAccentBitmap, 1120},
      {&aboutButton, IDC_ABOUT, skinNormalBitmap, 1105},
      {&selectButton, IDC_SELECT, skinAccentBitmap, 1115},
      {&exitButton, IDC_EXIT, skinNormalBitmap, 1110},
      {&settingsButton, IDC_SETTINGS, skinNormalBitmap, 1100},
  };
  for (const auto& b : buttons) {
    b.button->SubclassWindow(GetDlgItem(b.id));
    b.button->SetBackgroundWindow(m_hWnd);
    b.button->SetImage(b.skin, kSkinMargins);
    b.button->SetFont(boldFont, TRUE);
    b.button->SetWindowText(Text(b.text).c_str());
  }
}

void CMainDlg::ShowSelection() {
  const std::size_t n =
      g_pDivData != nullptr && g_pDivData->pickedIds != nullptr ? g_pDivData->pickedIds->size() : 0;
  if (n == 0) {
    statusLabel.SetWindowText(Text(100).c_str());
    resultLabel.SetWindowText(Text(1000).c_str());
    startButton.EnableWindow(FALSE);
  } else {
    statusLabel.SetWindowText(Text(110).c_str());
    resultLabel.SetWindowText((boost::wformat(L"%d objects") % n).str().c_str());
    startButton.EnableWindow(TRUE);
  }
}

LRESULT CMainDlg::OnEraseBkgndMessage(UINT, WPARAM wParam, LPARAM, BOOL&) {
  return OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
}

LRESULT CMainDlg::OnEraseBkgnd(HDC dc) {
  RECT client = {0, 0, 0, 0};
  GetClientRect(&client);
  const int stripTop = client.bottom - stripHeight;
  RECT left = {client.left, client.top, splitX, stripTop};
  RECT right = {splitX, client.top, client.right, stripTop};
  FillRect(dc, &left, g_hbrLeftPane);
  FillRect(dc, &right, g_hbrRightPane);
  if (stripBitmap != nullptr) {
    const int w = static_cast<int>(stripBitmap->GetWidth());
    const int h = static_cast<int>(stripBitmap->GetHeight());
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP canvas = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = SelectObject(memory, canvas);
    {
      Gdiplus::Graphics graphics(memory);
      graphics.DrawImage(stripBitmap, 0, 0, w, h);
    }
    BitBlt(dc, client.left, stripTop, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(canvas);
    DeleteDC(memory);
  }
  repaintPending.store(1);
  return 1;
}

LRESULT CMainDlg::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  // The hover and animation threads draw with logoBackground: they must be gone before the
  // bitmap is. The commands that end a showing have joined them already; this covers any
  // other end.
  StopThreads();
  delete logoBackground;
  logoBackground = nullptr;
  delete stripBitmap;
  stripBitmap = nullptr;
  DeleteFont(boldFont);
  DeleteFont(largeFont);
  bHandled = FALSE;
  return 0;
}

LRESULT CMainDlg::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  // The dialog manager turns it into IDCANCEL.
  bHandled = FALSE;
  return 0;
}

void CMainDlg::SetHandCursor() const { SetCursor(LoadCursorW(nullptr, IDC_HAND)); }

LRESULT CMainDlg::OnMouseMessage(UINT, WPARAM, LPARAM, BOOL&) {
  if (hovering.load() != 0) SetHandCursor();
  return 0;
}

LRESULT CMainDlg::OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&) {
  if (hovering.load() != 0) {
    SetHandCursor();
    linkPressed.store(1);
  }
  return 0;
}

LRESULT CMainDlg::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&) {
  if (hovering.load() != 0) {
    SetHandCursor();
    if (linkPressed.load() != 0) {
      linkPressed.store(0);
      OpenWebPage();
    }
  }
  return 0;
}

void CMainDlg::OpenWebPage() const {
  wchar_t address[512] = {};
  if (LoadStringW(g_hInstance, IDS_WEB_PAGE, address, 512) <= 0) return;
  ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

LRESULT CMainDlg::OnAbout(WORD, WORD, HWND, BOOL&) {
  CAboutDlg* dlg = new CAboutDlg();
  dlg->DoModal(m_hWnd);
  delete dlg;
  return 0;
}

LRESULT CMainDlg::OnExit(WORD, WORD, HWND, BOOL&) {
  PostMessage(WM_CLOSE);
  return 0;
}

LRESULT CMainDlg::OnSettings(WORD, WORD, HWND, BOOL&) {
  // The result tells nothing: the dialog has already stored what the user applied.
  CSettingsDlg* dlg = new CSettingsDlg();
  dlg->DoModal(m_hWnd);
  delete dlg;
  return 0;
}

void CMainDlg::StopHoverThread() {
  stopFlag.store(1);
  JoinAndDelete(hoverThread);
}

void CMainDlg::StopThreads() {
  StopHoverThread();
  // A run still going would hold the wait for as long as it lasts; the dialog it reports to
  // is going for good. A finished run's processing thread has only its last texts to set.
  if (processThread != nullptr && RunInProgress()) g_bCancel.store(1);
  JoinAndDelete(processThread);
}

LRESULT CMainDlg::OnCancel(WORD, WORD, HWND, BOOL&) {
  StopHoverThread();
  g_bCancel.store(1);
  JoinAndDelete(processThread);
  EndDialog(IDCANCEL);
  return 0;
}

LRESULT CMainDlg::OnSelect(WORD, WORD, HWND, BOOL&) {
  // The pick refills the run data that a run in progress is reading.
  if (RunInProgress()) return 0;
  StopHoverThread();
  // A finished run's processing thread may still be setting its texts, which the next
  // showing sets anew.
  JoinAndDelete(processThread);
  EndDialog(static_cast<int>(IDSELECT));
  return 0;
}

LRESULT CMainDlg::OnStartCommand(WORD, WORD, HWND, BOOL&) { return OnStart(); }

void CMainDlg::RedrawLogoArea() { DrawLogoArea(); }

void CMainDlg::DrawLogoArea() {
  HWND wnd = m_hWnd;
  const int w = logoRect.right - logoRect.left;
  const int h = logoRect.bottom - logoRect.top;
  if (wnd == nullptr || w <= 0 || h <= 0) return;
  const Gdiplus::REAL W = logoRectF.Width;
  const Gdiplus::REAL H = logoRectF.Height;
  HDC dc = ::GetDC(wnd);
  if (dc == nullptr) return;
  {
    Gdiplus::Bitmap offscreen(w, h, PixelFormat32bppARGB);
    {
      Gdiplus::Graphics graphics(&offscreen);
      if (logoBackground != nullptr) graphics.DrawImage(logoBackground, 0.0f, 0.0f, W, H);
      Gdiplus::Bitmap* frame = currentFrameBitmap;
      Gdiplus::RectF bounds;
      Gdiplus::Unit unit = Gdiplus::UnitPixel;
      if (frame != nullptr && frame->GetBounds(&bounds, &unit) == Gdiplus::Ok && bounds.Width > 0) {
        const Gdiplus::RectF dest(0.0f, 0.0f, W, W * bounds.Height / bounds.Width);
        if (hovering.load() != 0) {
          Gdiplus::ColorMatrix brighten = {{{1.1f, 0.0f, 0.0f, 0.0f, 0.0f},
                                            {0.0f, 1.1f, 0.0f, 0.0f, 0.0f},
                                            {0.0f, 0.0f, 1.1f, 0.0f, 0.0f},
                                            {0.0f, 0.0f, 0.0f, 1.0f, 0.0f},
                                            {0.1f, 0.1f, 0.1f, 0.0f, 1.0f}}};
          Gdiplus::ImageAttributes attributes;
          attributes.SetColorMatrix(&brighten);
          graphics.DrawImage(frame, dest, bounds.X, bounds.Y, bounds.Width, bounds.Height, unit,
                             &attributes);
        } else {
          graphics.DrawImage(frame, dest, bounds.X, bounds.Y, bounds.Width, bounds.Height, unit);
        }
      }
    }
    Gdiplus::Graphics screen(dc);
    screen.DrawImage(&offscreen, static_cast<INT>(logoRect.left), static_cast<INT>(logoRect.top), w,
                     h);
  }
  ::ReleaseDC(wnd, dc);
}

void HoverThreadProc(CMainDlg* dialog) {
  try {
    for (;;) {
      if (dialog->stopFlag.load() != 0) return;
      if (g_bCancel.load() != 0) throw CANCEL_CODE;
      RECT area = dialog->logoRect;
      POINT origin = {0, 0};
      ::ClientToScreen(dialog->m_hWnd, &origin);
      OffsetRect(&area, origin.x, origin.y);
      POINT cursor = {0, 0};
      GetCursorPos(&cursor);
      const bool running = g_pDivData != nullptr && g_pDivData->running.load() != 0;
      if (dialog->repaintPending.load() != 0) {
        if (!running) dialog->RedrawLogoArea();
        dialog->repaintPending.store(0);
      } else {
        const bool inside = PtInRect(&area, cursor) != FALSE;
        if (inside && dialog->hovering.load() == 0) {
          dialog->hovering.store(1);
          if (!running) dialog->RedrawLogoArea();
        } else if (!inside && dialog->hovering.load() != 0) {
          dialog->hovering.store(0);
          if (!running) dialog->RedrawLogoArea();
        }
      }
      boost::this_thread::sleep(boost::posix_time::milliseconds(kHoverPeriodMs));
    }
  } catch (int) {
    // The stop code, or any other integer: the thread ends.
  }
}
