#include "ThemedButtonCtrl.h"

#include "NineGrid.h"
#include "ParentBackground.h"

namespace {
// The caption is read into this many characters, so at most one fewer are drawn.
const int kCaptionBuffer = 199;
}  // namespace

CThemedButtonCtrl::~CThemedButtonCtrl() { DropBackgroundBrush(backgroundBrush); }

BOOL CThemedButtonCtrl::SubclassWindow(HWND hWnd) {
  if (!CWindowImpl::SubclassWindow(hWnd)) return FALSE;
  InitAppearance();
  return TRUE;
}

void CThemedButtonCtrl::InitAppearance() {
  // For a button of a modal dialog this is the dialog's outermost owner; owners replace it
  // with SetBackgroundWindow.
  topLevelWindow = GetTopLevelWindow();
  defaultFrame = kFrameNormal;
  textColor = RGB(255, 255, 255);
  pressedTextColor = RGB(148, 215, 255);
  hotTextColor = RGB(148, 215, 255);
  margins = {1, 1, 1, 1};
}

void CThemedButtonCtrl::SetBackgroundWindow(HWND window) {
  topLevelWindow = window;
  DropBackgroundBrush(backgroundBrush);
}

void CThemedButtonCtrl::SetImage(HBITMAP skin, RECT skinMargins) {
  image = skin;
  margins = skinMargins;
  if (IsWindow()) InvalidateRect(nullptr, TRUE);
}

int CThemedButtonCtrl::ChooseFrame(UINT itemState, int normalFrame) {
  if (itemState & CDIS_DISABLED) return kFrameDisabled;
  if (itemState & CDIS_SELECTED) return kFramePressed;
  if (itemState & CDIS_HOT) return kFrameHot;
  return normalFrame;
}

DWORD CThemedButtonCtrl::OnPrePaint(int /*idCtrl*/, LPNMCUSTOMDRAW cd) {
  // The pre-erase stage answers CDRF_SKIPDEFAULT, after which a button sends no paint
  // stage; one that arrives comes from a button that sent no pre-erase stage, so the whole
  // button is drawn here instead. Drawing twice would be harmless: it starts from the
  // background again.
  return Draw(cd);
}

DWORD CThemedButtonCtrl::OnPreErase(int /*idCtrl*/, LPNMCUSTOMDRAW cd) { return Draw(cd); }

DWORD CThemedButtonCtrl::Draw(LPNMCUSTOMDRAW cd) {
  HDC dc = cd->hdc;
  const RECT rc = cd->rc;
  if (backgroundBrush == nullptr) {
    backgroundBrush = CreateParentBackgroundBrush(m_hWnd, topLevelWindow);
  }
  if (backgroundBrush != nullptr) {
    HGDIOBJ oldBrush = SelectObject(dc, backgroundBrush);
    PatBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, PATCOPY);
    SelectObject(dc, oldBrush);
  }
  DrawSkin(dc, rc, ChooseFrame(cd->uItemState, defaultFrame));
  DrawCaption(dc, rc, cd->uItemState);
  return CDRF_SKIPDEFAULT;
}

void CThemedButtonCtrl::DrawSkin(HDC dc, const RECT& rc, int frame) const {
  BITMAP bm = {};
  if (image == nullptr || !GetObjectW(image, sizeof(bm), &bm)) return;
  const int frameWidth = bm.bmWidth / kFrameCount;
  const RECT src = {frame * frameWidth, 0, (frame + 1) * frameWidth, bm.bmHeight};
  HDC memDC = CreateCompatibleDC(dc);
  HGDIOBJ oldBitmap = SelectObject(memDC, image);
  DrawNineGrid(dc, rc, memDC, src, margins);
  SelectObject(memDC, oldBitmap);
  DeleteDC(memDC);
}

void CThemedButtonCtrl::DrawCaption(HDC dc, RECT rc, UINT itemState) const {
  wchar_t caption[kCaptionBuffer] = {};
  ::GetWindowTextW(m_hWnd, caption, kCaptionBuffer);
  // A disabled button keeps the normal caption colour: the red frame says it is disabled.
  COLORREF color = textColor;
  if (itemState & CDIS_SELECTED) {
    color = pressedTextColor;
  } else if (itemState & CDIS_HOT) {
    color = hotTextColor;
  }
  HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(dc, color);
  DrawTextW(dc, caption, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  if (oldFont != nullptr) SelectObject(dc, oldFont);
}

LRESULT CThemedButtonCtrl::OnCreate(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  InitAppearance();
  bHandled = FALSE;
  return 0;
}

LRESULT CThemedButtonCtrl::OnMoveOrSize(UINT, WPARAM, LPARAM, BOOL&) {
  DropBackgroundBrush(backgroundBrush);
  return 1;
}

LRESULT CThemedButtonCtrl::OnSetFont(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
  font = reinterpret_cast<HFONT>(wParam);
  bHandled = FALSE;  // the button keeps the font too
  return 0;
}
