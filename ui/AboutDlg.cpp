/*
 * Runs a modal dialog that paints its own two-pane background and logo and ends through a single
 * cancel path. The constructor loads the images; OnInitDialog then builds the font and skin
 * bitmap, attaches the themed controls and records logoFrame and splitX. OnEraseBkgnd depends on
 * those two values for placing the logo and dividing the panes. The close button posts WM_CLOSE,
 * which comes back as IDCANCEL, and OnCancel is where the dialog really ends.
 */
#include "AboutDlg.h"

#include <boost/format.hpp>
#include <string>

#include "AppContext.h"
#include "DialogLook.h"
#include "ModuleInstance.h"
#include "ModuleVersion.h"
#include "acedads.h"

CAboutDlg::CAboutDlg()
    : logoFrame(nullptr),
      divider(nullptr),
      splitX(0),
      boldFont(nullptr),
      skinNormalBitmap(nullptr),
      skinNormal(new GResource()),
      logo(new GResource()) {
  skinNormal->Load(IDB_SKIN_NORMAL, g_hInstance);
  logo->Load(IDB_LOGO, g_hInstance);
}

CAboutDlg::~CAboutDlg() {
  delete skinNormal;
  delete logo;
  if (skinNormalBitmap != nullptr) DeleteObject(skinNormalBitmap);
  if (boldFont != nullptr) DeleteObject(boldFont);
}

BOOL CAboutDlg::OnInitDialog() {
  CenterWindow(adsw_acadMainWnd());

  HFONT bold = CreateBoldDialogFont(m_hWnd);
  // The member is replaced only after the new font exists; it is null on the first showing, hence
  // the test.
  if (boldFont != nullptr) DeleteObject(boldFont);
  boldFont = bold;
  ReplaceSkinBitmap(skinNormalBitmap, skinNormal);

  // Without an application context the button gets an empty caption instead of a crash on the null
  // pointer.
  const std::wstring closeText = g_pAppContext != nullptr ? g_pAppContext->GetText(1135) : L"";
  closeButton.SubclassWindow(GetDlgItem(IDC_ABOUTBOX_CLOSE));
  closeButton.SetBackgroundWindow(m_hWnd);
  closeButton.SetImage(skinNormalBitmap, RECT{2, 2, 2, 2});
  closeButton.SetFont(boldFont, TRUE);
  closeButton.SetWindowText(closeText.c_str());

  logoFrame = GetDlgItem(IDC_ABOUTBOX_LOGO);

  // The title and the notice keep their template texts.
  CThemedLabelCtrl* labels[] = {&titleLabel, &noticeLabel, &buildLabel};
  // Runs parallel to labels: entry i names the control that labels[i] takes over, so both arrays
  // and the loop's count must change together.
  const int ids[] = {IDC_ABOUTBOX_TITLE, IDC_ABOUTBOX_NOTICE, IDC_ABOUTBOX_BUILD};
  for (int i = 0; i < 3; ++i) {
    labels[i]->SubclassWindow(GetDlgItem(ids[i]));
    labels[i]->SetFormat(DT_CENTER | DT_VCENTER);
  }

  divider = GetDlgItem(IDC_ABOUTBOX_DIVIDER);
  splitX = ChildRightEdge(m_hWnd, divider);

  const std::wstring title = g_pAppContext != nullptr ? g_pAppContext->GetText(1054) : L"";
  SetWindowText((boost::wformat(L"%s") % title).str().c_str());

  std::wstring version, language;
  ReadModuleVersion(version, language);
  buildLabel.SetWindowText((boost::wformat(L"Build: %s") % version).str().c_str());
  return TRUE;
}

LRESULT CAboutDlg::OnEraseBkgnd(HDC dc) {
  RECT client = {};
  GetClientRect(&client);
  FillPanes(dc, client, splitX);

  RECT frame = {};
  ::GetWindowRect(logoFrame, &frame);
  ::MapWindowPoints(HWND_DESKTOP, m_hWnd, reinterpret_cast<POINT*>(&frame), 2);
  const int w = frame.right - frame.left;
  const int h = frame.bottom - frame.top;
  if (w <= 0 || h <= 0) return 1;

  // Drawn off screen and copied in one step to avoid flicker. The canvas is exactly the frame's
  // size, which is what crops a logo that is too tall.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP canvas = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ oldBitmap = SelectObject(memory, canvas);
  SetViewportOrgEx(memory, 0, 0, nullptr);
  const RECT all = {0, 0, w, h};
  if (g_hbrLeftPane != nullptr) FillRect(memory, &all, g_hbrLeftPane);

  if (logo != nullptr && logo->bitmap != nullptr) {
    // The frame's width, the logo's aspect kept, from the frame's top; the rest of the
    // logo falls below the frame and is cut off.
    Gdiplus::RectF bounds;
    Gdiplus::Unit unit = Gdiplus::UnitPixel;
    // The width test keeps the division below valid. A 200 x 200 logo in a frame 150 wide and 100
    // high is drawn 150 x 150, and its lowest 50 rows are lost.
    if (logo->bitmap->GetBounds(&bounds, &unit) == Gdiplus::Ok && bounds.Width > 0) {
      const Gdiplus::REAL drawnHeight =
          bounds.Height / bounds.Width * static_cast<Gdiplus::REAL>(w);
      Gdiplus::Graphics graphics(memory);
      graphics.DrawImage(logo->bitmap,
                         Gdiplus::RectF(0, 0, static_cast<Gdiplus::REAL>(w), drawnHeight), bounds.X,
                         bounds.Y, bounds.Width, bounds.Height, unit);
    }
  }

  BitBlt(dc, frame.left, frame.top, w, h, memory, 0, 0, SRCCOPY);
  // The canvas must leave the DC before it is deleted, as GDI does not delete a bitmap that is
  // still selected.
  SelectObject(memory, oldBitmap);
  DeleteObject(canvas);
  DeleteDC(memory);
  // Nonzero tells Windows that the background is done, so it does not paint the class brush over
  // it.
  return 1;
}

LRESULT CAboutDlg::OnInitDialogMessage(UINT, WPARAM, LPARAM, BOOL&) { return OnInitDialog(); }

LRESULT CAboutDlg::OnEraseBkgndMessage(UINT, WPARAM wParam, LPARAM, BOOL&) {
  return OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
}

LRESULT CAboutDlg::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  if (boldFont != nullptr) DeleteObject(boldFont);
  // Cleared so that the destructor does not delete the same font again.
  boldFont = nullptr;
  bHandled = FALSE;
  return 0;
}

LRESULT CAboutDlg::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  OutputDebugStringW(L"--OnClose---");
  bHandled = FALSE;  // the dialog manager makes it IDCANCEL
  return 0;
}

LRESULT CAboutDlg::OnCloseButton(WORD, WORD, HWND, BOOL&) {
  OutputDebugStringW(L"\nCloseBtn Click!");
  // Posted, not sent, so this click handler returns before the dialog starts to close.
  PostMessage(WM_CLOSE);
  return 0;
}

LRESULT CAboutDlg::OnCancel(WORD, WORD, HWND, BOOL&) {
  OutputDebugStringW(L"\n--OnCancel---");
  EndDialog(IDCANCEL);
  return 0;
}
