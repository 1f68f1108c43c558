/*
 * Paints a button with a colour swatch and turns a click into a modal palette session reported to
 * the parent. Drawing and clicks arrive as messages the parent reflects back, and end in
 * OnDrawItem and OnClicked. OnClicked blocks inside ShowPopup, which writes an accepted choice
 * into color; comparing that with the earlier value decides whether a change is announced.
 * popupActive links the two sides: it bars a second opening and keeps the button looking pressed
 * meanwhile.
 */
#include "ColorButton.h"

#include <cstdlib>
#include <cwchar>

#include "SharedValue.h"

namespace {

// Null stays null. _wcsdup allocates with malloc, so the copies are released with free, which also
// accepts null.
wchar_t* CopyText(const wchar_t* text) { return text != nullptr ? _wcsdup(text) : nullptr; }

BOOL IsSet(const wchar_t* text) { return text != nullptr && text[0] != L'\0'; }

}  // namespace

// color starts as CLR_DEFAULT, so the swatch shows defaultColor, read here from the system
// colours, until something else is chosen.
CColorButton::CColorButton()
    : color(CLR_DEFAULT),
      defaultColor(GetSysColor(COLOR_APPWORKSPACE)),
      defaultText(CopyText(L"Automatic")),
      customText(CopyText(L"More Colors...")),
      popupActive(FALSE),
      mouseOver(FALSE),
      popup(this, 1),
      columnCount(0),
      rowCount(0),
      colorCount(0),
      popupFont(nullptr),
      palette(nullptr),
      pickedColor(CLR_DEFAULT),
      popupMargins{0, 0, 0, 0},
      customRect{0, 0, 0, 0},
      defaultRect{0, 0, 0, 0},
      cellsRect{0, 0, 0, 0},
      flatMenus(FALSE),
      cellSize{0, 0},
      hotCell(CELL_NONE),
      chosenCell(CELL_NONE),
      popupResult(FALSE),
      menuColor(0),
      highlightColor(0),
      hotBackColor(0),
      chosenBackColor(0),
      hotTextColor(0),
      menuTextColor(0) {}

CColorButton::~CColorButton() {
  free(defaultText);
  free(customText);
  ReleasePopupResources();
}

BOOL CColorButton::HasDefaultText() const { return IsSet(defaultText); }
BOOL CColorButton::HasCustomText() const { return IsSet(customText); }

// No redraw is needed: the text appears only in the pop-up, which measures it afresh at each
// opening.
void CColorButton::SetDefaultText(const wchar_t* text) {
  free(defaultText);
  defaultText = CopyText(text);
}

void CColorButton::SetCustomText(const wchar_t* text) {
  free(customText);
  customText = CopyText(text);
}

// Sent synchronously with a structure on this stack frame, so the parent must copy what it wants
// to keep before its handler returns.
void CColorButton::NotifyParent(UINT code, COLORREF notifiedColor, BOOL valid) {
  ColorButtonNotify notify = {};
  notify.hdr.hwndFrom = m_hWnd;
  notify.hdr.idFrom = static_cast<UINT_PTR>(static_cast<INT_PTR>(GetDlgCtrlID()));
  notify.hdr.code = code;
  notify.valid = valid;
  notify.color = notifiedColor;
  ::SendMessageW(GetParent(), WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

BOOL CColorButton::OnClicked() {
  // A click delivered while the pop-up runs (a posted BM_CLICK, say) must not open a
  // second one over the members the first is using.
  if (popupActive) return TRUE;
  popupActive = TRUE;
  Invalidate();
  NotifyParent(COLORBTN_DROPDOWN, color, TRUE);
  // Read after DROPDOWN has been handled, so a colour the parent sets in that handler counts as
  // the old one and raises no CHANGE.
  const COLORREF old = color;
  const BOOL accepted = ShowPopup();
  // Cleared before the closing notifications, so their handlers already find the pop-up closed.
  popupActive = FALSE;
  if (accepted) {
    if (color != old) NotifyParent(COLORBTN_CHANGE, color, TRUE);
    NotifyParent(COLORBTN_CLOSEUP, color, TRUE);
    NotifyParent(COLORBTN_ENDOK, color, TRUE);
  } else {
    NotifyParent(COLORBTN_CLOSEUP, color, TRUE);
    NotifyParent(COLORBTN_ENDCANCEL, color, TRUE);
  }
  Invalidate();
  return TRUE;
}

// Works from the outside in, shrinking rc after each part: frame, arrow, separator, swatch. With
// SM_CXEDGE 2 and rc.right at 100 after the insets, the arrow spans 95 to 99, the separator is
// drawn at the edge of a rectangle ending at 94, and the swatch ends at 89.
BOOL CColorButton::OnDrawItem(const DRAWITEMSTRUCT& dis) {
  HDC dc = dis.hDC;
  const UINT state = dis.itemState;
  const bool disabled = (state & ODS_DISABLED) != 0;
  const int cxEdge = GetSystemMetrics(SM_CXEDGE);
  const int cyEdge = GetSystemMetrics(SM_CYEDGE);
  RECT rc = dis.rcItem;

  // DFCS_ADJUSTRECT makes DrawFrameControl shrink rc to the area inside the frame, which the later
  // steps build on.
  UINT frame = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
  if (state & ODS_SELECTED) frame |= DFCS_PUSHED;
  if (disabled) frame |= DFCS_INACTIVE;
  DrawFrameControl(dc, &rc, DFC_BUTTON, frame);

  if ((state & ODS_SELECTED) || popupActive) OffsetRect(&rc, 1, 1);
  if ((state & ODS_FOCUS) || popupActive) {
    RECT focus = {rc.left, rc.top, rc.right - 1, rc.bottom};
    DrawFocusRect(dc, &focus);
  }
  InflateRect(&rc, -cxEdge, -cyEdge);

  const int arrowX = rc.right - cxEdge / 2;
  const int middle = (rc.top + rc.bottom) / 2;
  const RECT arrow = {arrowX - 4, middle - 1, arrowX, middle + 1};
  DrawArrow(dc, arrow, disabled ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));

  rc.right = arrowX - 4 - cxEdge / 2;
  DrawEdge(dc, &rc, EDGE_ETCHED, BF_RIGHT);
  rc.right -= 2 * cxEdge + 1;

  if (!disabled) {
    const COLORREF current = LoadShared(color);
    // CLR_DEFAULT is a marker and not a paintable colour, so defaultColor stands in for it.
    const COLORREF oldBack = SetBkColor(dc, current == CLR_DEFAULT ? defaultColor : current);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    SetBkColor(dc, oldBack);
    FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  return TRUE;
}

// The outline uses the fill's colour, so the edges are covered too. A rect of (95, 11, 99, 13)
// gives the corners (95, 11), (99, 11) and (97, 13).
void CColorButton::DrawArrow(HDC dc, const RECT& rect, COLORREF arrowColor) {
  POINT corners[3] = {
      {rect.left, rect.top}, {rect.right, rect.top}, {(rect.left + rect.right) / 2, rect.bottom}};
  HBRUSH brush = CreateSolidBrush(arrowColor);
  HPEN pen = CreatePen(PS_SOLID, 0, arrowColor);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  const int oldMode = SetPolyFillMode(dc, WINDING);
  Polygon(dc, corners, 3);
  SetPolyFillMode(dc, oldMode);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

LRESULT CColorButton::OnMouseMove(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  // Leave tracking ends with each WM_MOUSELEAVE, so it is requested on the first move after
  // entering, not on every move.
  if (!mouseOver) {
    mouseOver = TRUE;
    TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
    _TrackMouseEvent(&track);
    Invalidate();
  }
  // Left unhandled so that the standard button still does its own mouse processing.
  bHandled = FALSE;
  return 0;
}

LRESULT CColorButton::OnMouseLeave(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  if (mouseOver) {
    mouseOver = FALSE;
    Invalidate();
  }
  bHandled = FALSE;
  return 0;
}

LRESULT CColorButton::OnReflectedDrawItem(UINT, WPARAM, LPARAM lParam, BOOL&) {
  return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
}

LRESULT CColorButton::OnReflectedClicked(WORD, WORD, HWND, BOOL&) { return OnClicked(); }
