// The colour button's pop-up: a borderless window of its own class below the button, with
// its own message loop that holds the mouse capture until a choice is made or refused.
#include <atldlgs.h>

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <vector>

#include "ColorButton.h"
#include "ColorTable.h"
#include "SharedValue.h"

namespace {

const wchar_t kClassName[] = L"ColorPicker";

// Cell and box sizes in pixels.
const int kCellSide = 18;         // margin 2 + core 14 + margin 2
const SIZE kTextMargin = {3, 3};  // inside a text box, around the text
const SIZE kTextBorder = {2, 2};  // outer band of a hot or chosen text box
const SIZE kCellMargin = {2, 2};  // inside a colour cell, around its swatch
const SIZE kCellBorder = {0, 0};  // a colour cell has no outer band
// Margin 3 plus border 2 on both sides adds 10 pixels to the text's width and height. It has to
// agree with kTextMargin and kTextBorder, by which DrawCell insets the text.
const int kTextBoxPadding = 2 * (3 + 2);

// The message font is read with the structure size of the release's own SDK: the releases
// before 19 were built without iPaddedBorderWidth.
#if ARX_RELEASE <= 18
const UINT kNonClientMetricsSize = offsetof(NONCLIENTMETRICSW, lfMessageFont) + sizeof(LOGFONTW);
// lfMessageFont is the last member before iPaddedBorderWidth, so its end marks the shorter
// structure. The system call checks cbSize, so a layout of another size stops the build here.
static_assert(kNonClientMetricsSize == 500, "NONCLIENTMETRICSW without iPaddedBorderWidth");
#else
const UINT kNonClientMetricsSize = sizeof(NONCLIENTMETRICSW);
static_assert(kNonClientMetricsSize == 504, "NONCLIENTMETRICSW with iPaddedBorderWidth");
#endif

bool IsXpOrLater() {
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!GetVersionExW(&info)) return false;
  return info.dwPlatformId == VER_PLATFORM_WIN32_NT &&
         (info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion >= 1));
}

// Mixes about four fifths menu colour with one fifth highlight. The weights add up to 255, so the
// result is at most 254 and fits a byte. Menu 240 with highlight 51 gives (49680 + 2448) >> 8 =
// 203.
BYTE Blend(BYTE menu, BYTE highlight) {
  return static_cast<BYTE>((menu * 207 + highlight * 48) >> 8);
}

// An opaque text call without text fills the rectangle with the background colour, so no brush has
// to be made. The DC keeps that background colour; DrawCell restores the old one at its end.
void Fill(HDC dc, const RECT& rc, COLORREF fill) {
  SetBkColor(dc, fill);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
}

bool HasSize(SIZE s) { return s.cx > 0 || s.cy > 0; }

// The signed client coordinates of a mouse message (windowsx.h would also bring macros
// that clash with ATL's member names).
POINT PointOf(LPARAM lParam) {
  // While the mouse is captured the cursor may be left of or above the window, which gives
  // negative coordinates. The casts keep the sign: a low word of 0xFFFB becomes -5, not 65531.
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// The work area of the monitor nearest to window; the primary screen where the monitor
// functions are missing.
RECT WorkAreaNear(HWND window) {
  typedef HMONITOR(WINAPI * MonitorFromWindowFn)(HWND, DWORD);
  typedef BOOL(WINAPI * GetMonitorInfoFn)(HMONITOR, LPMONITORINFO);
  HMODULE user32 = GetModuleHandleW(L"USER32.DLL");
  auto monitorFromWindow = reinterpret_cast<MonitorFromWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(user32, "MonitorFromWindow")));
  // MONITORINFO holds no text, so the A entry point fills the same structure the W one would.
  auto getMonitorInfo = reinterpret_cast<GetMonitorInfoFn>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetMonitorInfoA")));
  if (monitorFromWindow != nullptr && getMonitorInfo != nullptr) {
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    HMONITOR monitor = monitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    if (monitor != nullptr && getMonitorInfo(monitor, &info)) return info.rcWork;
  }
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace

// Runs synchronously inside the click and returns once the window is gone. The order matters: the
// class before the window, the layout before the tooltips that use the cell rectangles, and the
// window's end before the class is unregistered.
BOOL CColorButton::ShowPopup() {
  HINSTANCE instance = ATL::_AtlBaseModule.GetModuleInstance();

  // 1 to 4: the system's look, and a fresh state.
  const bool xp = IsXpOrLater();
  // Stays FALSE where the setting cannot be queried, and OnPopupPaint then draws a raised edge.
  flatMenus = FALSE;
  if (xp) SystemParametersInfoW(SPI_GETFLATMENU, 0, &flatMenus, 0);
  menuColor = GetSysColor(COLOR_MENU);
  highlightColor = GetSysColor(COLOR_HIGHLIGHT);
  hotBackColor = xp ? GetSysColor(COLOR_MENUHILIGHT) : highlightColor;
  hotTextColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
  menuTextColor = GetSysColor(COLOR_MENUTEXT);
  chosenBackColor = RGB(Blend(GetRValue(menuColor), GetRValue(highlightColor)),
                        Blend(GetGValue(menuColor), GetGValue(highlightColor)),
                        Blend(GetBValue(menuColor), GetBValue(highlightColor)));
  const int cxEdge = GetSystemMetrics(SM_CXEDGE);
  const int cyEdge = GetSystemMetrics(SM_CYEDGE);
  popupMargins = {cxEdge, cyEdge, cxEdge, cyEdge};
  colorCount = kColorTableSize;
  // Starts as the current colour, so a pop-up in which no cell ever becomes hot holds no stale
  // pick from an earlier opening.
  pickedColor = color;
  hotCell = CELL_NONE;
  chosenCell = CELL_NONE;
  popupResult = FALSE;

  // 5, 6: font and palette.
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = kNonClientMetricsSize;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0);
  popupFont = CreateFontIndirectW(&metrics.lfMessageFont);

  // LOGPALETTE already contains one entry, so only colorCount - 1 more are added: for 40 colours 8
  // + 39 * 4 = 164 bytes.
  std::vector<BYTE> paletteBytes(sizeof(LOGPALETTE) + (colorCount - 1) * sizeof(PALETTEENTRY));
  auto* logPalette = reinterpret_cast<LOGPALETTE*>(paletteBytes.data());
  logPalette->palVersion = 0x300;
  logPalette->palNumEntries = static_cast<WORD>(colorCount);
  for (int i = 0; i < colorCount; ++i) {
    logPalette->palPalEntry[i] = {GetRValue(ColorTable[i].color), GetGValue(ColorTable[i].color),
                                  GetBValue(ColorTable[i].color), 0};
  }
  palette = CreatePalette(logPalette);

  // 7, 8: the class, registered only while this pop-up exists, and the window.
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.style = CS_CLASSDC | CS_SAVEBITS | CS_HREDRAW | CS_VREDRAW;
  if (xp) {
    BOOL dropShadow = FALSE;
    if (SystemParametersInfoW(SPI_GETDROPSHADOW, 0, &dropShadow, 0) && dropShadow) {
      wc.style |= CS_DROPSHADOW;
    }
  }
  wc.lpfnWndProc = ATL::CContainedWindow::StartWindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1));
  wc.lpszClassName = kClassName;
  // Fails if this module already has the class registered, for example while another colour
  // button's pop-up is open; this opening then ends with FALSE.
  const bool registered = RegisterClassExW(&wc) != 0;
  HWND window = nullptr;
  if (registered) {
    RECT button = {};
    GetWindowRect(&button);
    // Must come before the creation: the window's first message reaches StartWindowProc during
    // CreateWindowExW, and the entry tells it which object to bind to the new handle.
    ATL::_AtlWinModule.AddCreateWndData(&popup.m_thunk.cd, &popup);
    // The 100 x 100 size is provisional. LayoutPopup reads the position back, directly below the
    // button, and sets the real size.
    window = CreateWindowExW(0, kClassName, L"", WS_POPUP, button.left, button.bottom, 100, 100,
                             GetParent(), nullptr, instance, nullptr);
    ATL::_AtlWinModule.RemoveCreateWndData(&popup.m_thunk.cd);
  }
  // A window that exists but was not bound to popup would bypass message map 1, so it is treated
  // as a failed creation and everything made so far is undone.
  if (window == nullptr || popup.m_hWnd != window) {
    if (window != nullptr) ::DestroyWindow(window);
    ReleasePopupResources();
    if (registered) UnregisterClassW(kClassName, instance);
    return FALSE;
  }

  // 9 to 11: layout, tooltips, the chosen cell, shown without taking the activation.
  LayoutPopup();
  HWND tooltip = nullptr;
  AddCellTips(tooltip);
  if (color == CLR_DEFAULT && HasDefaultText()) {
    chosenCell = CELL_DEFAULT;
  } else {
    // Stops at the first match, so a colour listed twice marks its first cell. A colour outside
    // the table marks the custom box, if there is one.
    for (int i = 0; i < colorCount && chosenCell == CELL_NONE; ++i) {
      if (ColorTable[i].color == color) chosenCell = i;
    }
    if (chosenCell == CELL_NONE && HasCustomText()) chosenCell = CELL_CUSTOM;
  }
  popup.ShowWindow(SW_SHOWNA);

  // 12: paint what is pending (the pop-up, the pressed-looking button) before the loop.
  bool quit = false;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) {
    // GetMessageW returns WM_QUIT whatever the filter is, so the zero case can occur even though
    // only paint messages are asked for.
    const BOOL got = GetMessageW(&msg, nullptr, WM_PAINT, WM_PAINT);
    if (got == 0) {
      // Passed on to the loop that waits for it; the pop-up closes as refused.
      PostQuitMessage(static_cast<int>(msg.wParam));
      quit = true;
      break;
    }
    if (got < 0) break;
    DispatchMessageW(&msg);
  }

  // 13: the captured loop. It ends on a choice, a refusal, or when another window takes
  // the capture.
  if (!quit) {
    // Capture is also the loop's run flag: handlers finish the pop-up by calling ReleaseCapture,
    // and the condition below ends the loop once the current message is done. popupResult is still
    // FALSE if the capture is lost any other way.
    popup.SetCapture();
    while (::GetCapture() == popup.m_hWnd) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        popupResult = FALSE;
        break;
      }
      if (got < 0) break;
      // The tools are added without subclassing, so the tooltip learns of mouse movement only
      // through these relayed messages.
      if (tooltip != nullptr) {
        ::SendMessageW(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
      }
      switch (msg.message) {
        // The pop-up is shown without activation, so key messages are addressed to whichever
        // window has the focus. They are taken here by message type and not dispatched, which
        // keeps that window from acting on them too.
        case WM_KEYDOWN:
          OnPopupKeyDown(msg.wParam);
          break;
        case WM_KEYUP:
          break;
        case WM_MOUSEMOVE: {
          const int cell = CellFromPoint(PointOf(msg.lParam));
          if (cell != hotCell) SetHotCell(cell);
          break;
        }
        // The release decides, not the press. The cell is made hot first, because the code after
        // the loop reads hotCell and pickedColor; a release outside every box refuses.
        case WM_LBUTTONUP: {
          const int cell = CellFromPoint(PointOf(msg.lParam));
          if (cell != hotCell) SetHotCell(cell);
          ReleaseCapture();
          popupResult = cell != CELL_NONE;
          break;
        }
        case WM_RBUTTONDOWN:
          ReleaseCapture();
          popupResult = FALSE;
          break;
        default:
          DispatchMessageW(&msg);
          break;
      }
    }
  }

  // 14: the window and its tooltips go first, so the colour dialog opens alone.
  ReleaseCapture();
  if (tooltip != nullptr) ::DestroyWindow(tooltip);
  popup.DestroyWindow();

  // 15: the choice.
  if (popupResult) {
    // hotCell is tested before pickedColor is used, because making the custom box hot leaves
    // pickedColor at its previous value. Cancelling the colour dialog turns the acceptance into a
    // refusal and leaves color as it was.
    if (hotCell == CELL_CUSTOM) {
      WTL::CColorDialog dialog(color, CC_FULLOPEN | CC_ANYCOLOR, m_hWnd);
      if (dialog.DoModal(m_hWnd) == IDOK) {
        StoreShared(color, dialog.GetColor());
      } else {
        popupResult = FALSE;
      }
    } else {
      StoreShared(color, pickedColor);
    }
  }

  // 16
  ReleasePopupResources();
  UnregisterClassW(kClassName, instance);
  return popupResult;
}

// Serves the failed opening, the normal end and the destructor. Clearing the handles lets it run
// again without deleting twice.
void CColorButton::ReleasePopupResources() {
  if (popupFont != nullptr) DeleteObject(popupFont);
  if (palette != nullptr) DeleteObject(palette);
  popupFont = nullptr;
  palette = nullptr;
}

// Stacks the default box, the grid and the custom box from a zero origin, then shifts all three by
// the window margins. With 40 colours, both texts at most 80 x 13 and margins of 2, the boxes are
// 90 x 23 before widening to the grid's 144, the height is 23 + 90 + 23 = 136, and the window
// measures 148 x 140.
void CColorButton::LayoutPopup() {
  const bool hasDefault = HasDefaultText() != FALSE;
  const bool hasCustom = HasCustomText() != FALSE;

  SIZE textBox = {0, 0};
  if (hasDefault || hasCustom) {
    HDC dc = popup.GetDC();
    // The extents are valid only for the font that DrawCell will use, so it is selected before
    // measuring.
    HGDIOBJ oldFont = SelectObject(dc, popupFont);
    for (const wchar_t* text :
         {hasCustom ? customText : nullptr, hasDefault ? defaultText : nullptr}) {
      if (text == nullptr) continue;
      SIZE extent = {0, 0};
      GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &extent);
      textBox.cx = std::max(textBox.cx, extent.cx);
      textBox.cy = std::max(textBox.cy, extent.cy);
    }
    SelectObject(dc, oldFont);
    popup.ReleaseDC(dc);
    textBox.cx += kTextBoxPadding;
    textBox.cy += kTextBoxPadding;
  }

  cellSize = {kCellSide, kCellSide};
  columnCount = 8;
  // Rounds up, so a partly filled last row still gets its space: 40 colours make 5 rows, 41 would
  // make 6.
  rowCount = (colorCount + columnCount - 1) / columnCount;
  const int gridWidth = columnCount * cellSize.cx;
  const int width = std::max<int>(gridWidth, textBox.cx);

  // An absent box gets zero height. PtInRect then finds no point in it, so CellFromPoint needs no
  // separate test for hidden boxes.
  defaultRect = {0, 0, width, hasDefault ? textBox.cy : 0};
  const int gridLeft = (width - gridWidth) / 2;
  cellsRect = {gridLeft, defaultRect.bottom, gridLeft + gridWidth,
               defaultRect.bottom + rowCount * cellSize.cy};
  customRect = {0, cellsRect.bottom, width, cellsRect.bottom + (hasCustom ? textBox.cy : 0)};

  RECT current = {};
  popup.GetWindowRect(&current);
  RECT window = {current.left, current.top, current.left + width, current.top + customRect.bottom};
  window.right += popupMargins.left + popupMargins.right;
  window.bottom += popupMargins.top + popupMargins.bottom;
  OffsetRect(&defaultRect, popupMargins.left, popupMargins.top);
  OffsetRect(&cellsRect, popupMargins.left, popupMargins.top);
  OffsetRect(&customRect, popupMargins.left, popupMargins.top);

  // Kept on the work area; one that would hang below it opens above the button instead.
  const RECT limit = WorkAreaNear(m_hWnd);
  // The left edge is corrected last and therefore wins when the window is wider than the work
  // area.
  if (window.right > limit.right) OffsetRect(&window, limit.right - window.right, 0);
  if (window.left < limit.left) OffsetRect(&window, limit.left - window.left, 0);
  if (window.bottom > limit.bottom) {
    RECT button = {};
    GetWindowRect(&button);
    // The window's top is the button's bottom here, so moving up by both heights puts its bottom
    // on the button's top.
    OffsetRect(&window, 0, -((window.bottom - window.top) + (button.bottom - button.top)));
  }
  popup.MoveWindow(&window, TRUE);
}

// Needs the finished layout, since each tool's area is its cell rectangle. On failure tooltip is
// null and the pop-up works without tips.
void CColorButton::AddCellTips(HWND& tooltip) {
  HINSTANCE instance = ATL::_AtlBaseModule.GetModuleInstance();
  tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, popup.m_hWnd, nullptr, instance, nullptr);
  if (tooltip == nullptr) return;
  for (int i = 0; i < colorCount; ++i) {
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = 0;
    tool.hwnd = popup.m_hWnd;
    tool.uId = 1;  // one id for all: the tooltip tells the cells apart by their rectangles
    tool.rect = CellRect(i);
    tool.hinst = instance;
    tool.lpszText = const_cast<LPWSTR>(ColorTable[i].name);
    ::SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// The inverse of CellRect. With cellsRect starting at (2, 25), point (40, 50) lies in row 25 / 18
// = 1 and column 38 / 18 = 2, which is cell 1 * 8 + 2 = 10. Slots after the last colour in an
// incomplete row give CELL_NONE.
int CColorButton::CellFromPoint(POINT pt) const {
  if (PtInRect(&customRect, pt)) return CELL_CUSTOM;
  if (PtInRect(&defaultRect, pt)) return CELL_DEFAULT;
  if (PtInRect(&cellsRect, pt) && cellSize.cx > 0 && cellSize.cy > 0) {
    const int row = (pt.y - cellsRect.top) / cellSize.cy;
    const int column = (pt.x - cellsRect.left) / cellSize.cx;
    if (row >= 0 && row < rowCount && column >= 0 && column < columnCount) {
      const int index = row * columnCount + column;
      return index < colorCount ? index : CELL_NONE;
    }
  }
  return CELL_NONE;
}

bool CColorButton::IsValidCell(int cell) const {
  return (cell >= 0 && cell < colorCount) || cell == CELL_CUSTOM || cell == CELL_DEFAULT;
}

// Meant for colour cells only; the boxes have their own rectangles. Cell 10 is column 2, row 1, so
// with the grid at (2, 25) it starts at (38, 43).
RECT CColorButton::CellRect(int cell) const {
  const int column = columnCount > 0 ? cell % columnCount : 0;
  const int row = columnCount > 0 ? cell / columnCount : 0;
  const int left = cellsRect.left + column * cellSize.cx;
  const int top = cellsRect.top + row * cellSize.cy;
  return RECT{left, top, left + cellSize.cx, top + cellSize.cy};
}

// The border goes first, because it is drawn over the whole client area; the cells are then
// painted inside the margins.
LRESULT CColorButton::OnPopupPaint() {
  PAINTSTRUCT ps;
  HDC dc = popup.BeginPaint(&ps);
  RECT client = {};
  popup.GetClientRect(&client);
  if (flatMenus) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  } else {
    DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
  }
  if (HasDefaultText()) DrawCell(dc, CELL_DEFAULT);
  for (int i = 0; i < colorCount; ++i) DrawCell(dc, i);
  if (HasCustomText()) DrawCell(dc, CELL_CUSTOM);
  popup.EndPaint(&ps);
  return 0;
}

// Paints nested rectangles from the outside in, each fill covering the middle of the one before.
// Both looks end with the same inset, 5 pixels for a text box (2 + 1 + 2 or 3 + 2) and 2 for a
// colour cell, so text and swatch do not move when a cell becomes hot.
void CColorButton::DrawCell(HDC dc, int cell) {
  RECT rc;
  const wchar_t* text = nullptr;
  SIZE border, margin;
  if (cell == CELL_CUSTOM) {
    rc = customRect;
    text = customText;
    border = kTextBorder;
    margin = kTextMargin;
  } else if (cell == CELL_DEFAULT) {
    rc = defaultRect;
    text = defaultText;
    border = kTextBorder;
    margin = kTextMargin;
  } else if (cell >= 0 && cell < colorCount) {
    rc = CellRect(cell);
    border = kCellBorder;
    margin = kCellMargin;
  } else {
    return;
  }

  const bool hot = cell == hotCell;
  // Hot takes precedence, so the chosen cell regains its own look once the hot mark moves on.
  const bool chosen = !hot && cell == chosenCell;
  const COLORREF back = hot ? hotBackColor : chosenBackColor;
  const COLORREF textColor = hot ? hotTextColor : menuTextColor;

  HPALETTE oldPalette = nullptr;
  const bool colourCell = cell >= 0;
  // Only palette-based displays need the colours realized before drawing; on others this is
  // skipped.
  if (colourCell && palette != nullptr && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)) {
    oldPalette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  const COLORREF oldBack = GetBkColor(dc);

  if (hot || chosen) {
    // A colour cell has no outer band, so its highlight line runs along the cell's edge.
    if (HasSize(border)) {
      Fill(dc, rc, menuColor);
      InflateRect(&rc, -border.cx, -border.cy);
    }
    Fill(dc, rc, highlightColor);
    InflateRect(&rc, -1, -1);
    Fill(dc, rc, back);
    InflateRect(&rc, -(margin.cx - 1), -(margin.cy - 1));
  } else {
    Fill(dc, rc, menuColor);
    InflateRect(&rc, -(margin.cx + border.cx), -(margin.cy + border.cy));
  }

  if (text != nullptr) {
    HGDIOBJ oldFont = popupFont != nullptr ? SelectObject(dc, popupFont) : nullptr;
    const COLORREF oldText = SetTextColor(dc, textColor);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);
    if (oldFont != nullptr) SelectObject(dc, oldFont);
  } else if (colourCell) {
    // A one-pixel shadow outline around the swatch; of the 14-pixel core, 12 x 12 are left for the
    // colour.
    Fill(dc, rc, GetSysColor(COLOR_BTNSHADOW));
    InflateRect(&rc, -1, -1);
    Fill(dc, rc, ColorTable[cell].color);
  }

  SetBkColor(dc, oldBack);
  if (oldPalette != nullptr) SelectPalette(dc, oldPalette, FALSE);
}

void CColorButton::SetHotCell(int cell) {
  // Straight through a window DC: only the two cells change, nothing is invalidated.
  HDC dc = popup.m_hWnd != nullptr ? popup.GetDC() : nullptr;
  if (IsValidCell(hotCell)) {
    const int old = hotCell;
    // Cleared before the redraw, so DrawCell no longer sees the old cell as hot and paints it
    // plain or chosen.
    hotCell = CELL_NONE;
    if (dc != nullptr) DrawCell(dc, old);
  }
  hotCell = cell;
  // CELL_NONE draws nothing here: DrawCell returns at once for an unknown cell.
  if (dc != nullptr) DrawCell(dc, cell);
  if (cell >= 0 && cell < colorCount) {
    pickedColor = ColorTable[cell].color;
  } else if (cell == CELL_DEFAULT) {
    pickedColor = CLR_DEFAULT;
  }
  if (dc != nullptr) popup.ReleaseDC(dc);
}

// Treats the cells as a ring: default box, colours in order, custom box, and round again. With 40
// colours, Down from cell 12 gives 20, Down from 35 gives 43 and so the custom box, and Up from 3
// gives -5 and so the default box. From a box only the sign of step counts, so Down from the
// default box enters at cell 0.
int CColorButton::StepTarget(int step) const {
  const bool forward = step > 0;
  int target;
  if (hotCell == CELL_NONE) {
    target = forward ? CELL_DEFAULT : CELL_CUSTOM;
  } else if (hotCell == CELL_DEFAULT) {
    target = forward ? 0 : CELL_CUSTOM;
  } else if (hotCell == CELL_CUSTOM) {
    target = forward ? CELL_DEFAULT : colorCount - 1;
  } else {
    target = hotCell + step;
    if (target >= colorCount) {
      target = CELL_CUSTOM;
    } else if (target < 0) {
      target = CELL_DEFAULT;
    }
  }
  // An absent box passes the step on; this ends at a colour cell at the latest.
  for (;;) {
    if (target == CELL_DEFAULT && !HasDefaultText()) {
      target = forward ? 0 : CELL_CUSTOM;
    } else if (target == CELL_CUSTOM && !HasCustomText()) {
      target = forward ? CELL_DEFAULT : colorCount - 1;
    } else {
      return target;
    }
  }
}

LRESULT CColorButton::OnPopupKeyDown(WPARAM key) {
  int step = 0;
  switch (key) {
    case VK_RETURN:
    case VK_SPACE:
      if (hotCell == CELL_NONE) pickedColor = color;
      ReleaseCapture();
      // With nothing hot there is nothing to accept, so Enter and Space then close the pop-up as a
      // refusal.
      popupResult = hotCell != CELL_NONE;
      return 0;
    case VK_ESCAPE:
      pickedColor = color;
      ReleaseCapture();
      popupResult = FALSE;
      return 0;
    case VK_LEFT:
      step = -1;
      break;
    case VK_RIGHT:
      step = 1;
      break;
    case VK_UP:
      step = -columnCount;
      break;
    case VK_DOWN:
      step = columnCount;
      break;
    default:
      return 0;
  }
  // SetHotCell also updates pickedColor, so a later Enter accepts exactly the cell that is shown
  // hot.
  if (step != 0 && colorCount > 0) SetHotCell(StepTarget(step));
  return 0;
}

LRESULT CColorButton::OnPopupPaintMessage(UINT, WPARAM, LPARAM, BOOL&) { return OnPopupPaint(); }

LRESULT CColorButton::OnQueryNewPalette(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
  Invalidate(TRUE);
  return DefWindowProc(uMsg, wParam, lParam);
}

LRESULT CColorButton::OnPaletteChanged(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
  const LRESULT result = DefWindowProc(uMsg, wParam, lParam);
  if (reinterpret_cast<HWND>(wParam) != m_hWnd) Invalidate();
  return result;
}
