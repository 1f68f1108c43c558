#include "ThemedLabelCtrl.h"

#include "ParentBackground.h"

namespace {
// The text is read into this many characters, so at most one fewer are drawn.
const int kTextBuffer = 600;
}  // namespace

CThemedLabelCtrl::~CThemedLabelCtrl() { DropBackgroundBrush(backgroundBrush); }

BOOL CThemedLabelCtrl::SubclassWindow(HWND hWnd) {
  if (!CWindowImpl::SubclassWindow(hWnd)) return FALSE;
  InitAppearance();
  return TRUE;
}

void CThemedLabelCtrl::InitAppearance() {
  // The dialogs have no WS_POPUP, so the parent chain ends at the dialog itself.
  topLevelWindow = GetTopLevelParent();
  format = DT_SINGLELINE | DT_NOPREFIX;
  font = reinterpret_cast<HFONT>(::SendMessageW(GetParent(), WM_GETFONT, 0, 0));
  textColor = RGB(0, 0, 0);
}

void CThemedLabelCtrl::SetColor(COLORREF color) {
  textColor = color;
  if (IsWindow()) InvalidateRect(nullptr, TRUE);
}

void CThemedLabelCtrl::SetFormat(UINT drawTextFormat) {
  format = drawTextFormat;
  if (IsWindow()) InvalidateRect(nullptr, TRUE);
}

void CThemedLabelCtrl::DoPaint(HDC dc) {
  RECT rc = {};
  GetClientRect(&rc);
  if (backgroundBrush == nullptr) {
    backgroundBrush = CreateParentBackgroundBrush(m_hWnd, topLevelWindow);
  }
  if (backgroundBrush != nullptr) {
    HGDIOBJ oldBrush = SelectObject(dc, backgroundBrush);
    PatBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, PATCOPY);
    SelectObject(dc, oldBrush);
  }
  wchar_t text[kTextBuffer] = {};
  ::GetWindowTextW(m_hWnd, text, kTextBuffer);
  HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(dc, textColor);
  DrawTextW(dc, text, -1, &rc, format);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  if (oldFont != nullptr) SelectObject(dc, oldFont);
}

LRESULT CThemedLabelCtrl::OnCreate(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  InitAppearance();
  bHandled = FALSE;
  return 0;
}

LRESULT CThemedLabelCtrl::OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) {
  return 1;  // the paint covers the whole client area
}

LRESULT CThemedLabelCtrl::OnMoveOrSize(UINT, WPARAM, LPARAM, BOOL&) {
  DropBackgroundBrush(backgroundBrush);
  return 1;
}

LRESULT CThemedLabelCtrl::OnSetFont(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
  font = reinterpret_cast<HFONT>(wParam);
  bHandled = FALSE;
  return 0;
}

LRESULT CThemedLabelCtrl::OnSetText(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
  // The static stores the text first; then the label repaints at once, so a text set from
  // another thread shows before that thread's SetWindowText returns.
  LRESULT result = DefWindowProc(uMsg, wParam, lParam);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return result;
}

LRESULT CThemedLabelCtrl::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&) {
  HDC dc = reinterpret_cast<HDC>(wParam);
  if (dc != nullptr) {
    DoPaint(dc);
  } else {
    PAINTSTRUCT ps;
    dc = BeginPaint(&ps);
    DoPaint(dc);
    EndPaint(&ps);
  }
  return 0;
}
