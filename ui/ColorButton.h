#pragma once
// An owner-drawn push button that shows the current colour as a swatch with a drop arrow;
// a click opens a pop-up palette of 40 named colours with a default box ("Automatic") and
// a custom box ("More Colors...", the standard colour dialog). It subclasses a push button
// of the owner's template; the owner's map must end with REFLECT_NOTIFICATIONS so that the
// button gets its WM_DRAWITEM and WM_COMMAND back as OCM_DRAWITEM and OCM_COMMAND.
#include <atlapp.h>
#include <atlbase.h>
#include <atlwin.h>

// What the button sends its parent with WM_NOTIFY (wParam: the control id).
struct ColorButtonNotify {
  NMHDR hdr;       // hwndFrom: the button; idFrom: its control id, sign-extended
  BOOL valid;      // always TRUE as sent here
  COLORREF color;  // the button's colour when the notification was sent
};

// Notification codes, in the order of one opening: DROPDOWN, then CHANGE (only when an
// accepted choice differs from the colour before the opening), CLOSEUP, and last ENDOK or
// ENDCANCEL.
const UINT COLORBTN_CHANGE = 0x8000;
const UINT COLORBTN_DROPDOWN = 0x8001;
const UINT COLORBTN_CLOSEUP = 0x8002;
const UINT COLORBTN_ENDOK = 0x8003;
const UINT COLORBTN_ENDCANCEL = 0x8004;

class CColorButton
    : public ATL::CWindowImpl<
          CColorButton, ATL::CWindow,
          ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>> {
 public:
  // Cell identifiers of the pop-up besides the colour cells 0 to colorCount - 1.
  enum { CELL_NONE = -1, CELL_CUSTOM = -2, CELL_DEFAULT = -3 };

  CColorButton();
  ~CColorButton() override;
  CColorButton(const CColorButton&) = delete;
  CColorButton& operator=(const CColorButton&) = delete;

  BEGIN_MSG_MAP(CColorButton)
  MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
  MESSAGE_HANDLER(WM_MOUSELEAVE, OnMouseLeave)
  MESSAGE_HANDLER(OCM_DRAWITEM, OnReflectedDrawItem)
  REFLECTED_COMMAND_CODE_HANDLER(BN_CLICKED, OnReflectedClicked)
  ALT_MSG_MAP(1)  // the pop-up window
  MESSAGE_HANDLER(WM_PAINT, OnPopupPaintMessage)
  MESSAGE_HANDLER(WM_QUERYNEWPALETTE, OnQueryNewPalette)
  MESSAGE_HANDLER(WM_PALETTECHANGED, OnPaletteChanged)
  END_MSG_MAP()

  // TRUE when the text is set and not empty; an absent text hides its box.
  BOOL HasDefaultText() const;
  BOOL HasCustomText() const;
  // Replace the box texts with heap copies of text; null or empty hides the box.
  void SetDefaultText(const wchar_t* text);
  void SetCustomText(const wchar_t* text);

  void NotifyParent(UINT code, COLORREF notifiedColor, BOOL valid);
  // The click: runs the pop-up between the DROPDOWN and the END notifications.
  BOOL OnClicked();
  BOOL OnDrawItem(const DRAWITEMSTRUCT& dis);
  // A downward triangle filling rect: (left, top), (right, top), (middle, bottom).
  static void DrawArrow(HDC dc, const RECT& rect, COLORREF arrowColor);

  // ---- The pop-up (ColorPicker.cpp). UI thread only.

  // Runs the whole pop-up; TRUE when a choice was accepted, which is then in color (it may
  // equal the old one). FALSE when refused or when the pop-up could not be shown.
  BOOL ShowPopup();
  // The three boxes, the grid's size, and the window's place, kept on the work area.
  void LayoutPopup();
  // Creates a tooltip control into tooltip (null when that fails) with one tool per cell.
  void AddCellTips(HWND& tooltip);
  // Makes cell hot, redraws the old and the new hot cell, and updates pickedColor.
  void SetHotCell(int cell);
  // Draws one colour cell or box in its current look: hot, chosen or plain.
  void DrawCell(HDC dc, int cell);
  // Keyboard in the pop-up's loop: Enter and Space accept, Escape refuses, the arrows move
  // the hot cell round the grid and the two boxes.
  LRESULT OnPopupKeyDown(WPARAM key);
  LRESULT OnPopupPaint();
  // The cell at a point in client coordinates; CELL_NONE outside every box. Right and
  // bottom edges are outside.
  int CellFromPoint(POINT pt) const;

  // ---- Button members

  COLORREF color;         // current colour; CLR_DEFAULT: the default box was chosen
  COLORREF defaultColor;  // swatch colour while color is CLR_DEFAULT
  wchar_t* defaultText;   // owned (malloc); null or empty hides the default box
  wchar_t* customText;    // owned (malloc); null or empty hides the custom box
  BOOL popupActive;       // TRUE while the pop-up is open
  BOOL mouseOver;         // the cursor is over the button (leave tracking requested)

  // ---- Pop-up members; ShowPopup sets them all before it uses them

  ATL::CContainedWindow popup;  // messages go to map 1
  int columnCount;
  int rowCount;
  int colorCount;
  HFONT popupFont;       // font of the two boxes; owned while the pop-up exists
  HPALETTE palette;      // the 40 colours; owned while the pop-up exists
  COLORREF pickedColor;  // taken when a colour cell or the default box is accepted
  RECT popupMargins;     // window edge to boxes: SM_CXEDGE, SM_CYEDGE on each side
  RECT customRect;       // client coordinates
  RECT defaultRect;
  RECT cellsRect;
  BOOL flatMenus;
  SIZE cellSize;
  int hotCell;     // under the mouse or the keyboard
  int chosenCell;  // of the colour that was current when the pop-up opened
  BOOL popupResult;
  COLORREF menuColor;
  COLORREF highlightColor;
  COLORREF hotBackColor;
  COLORREF chosenBackColor;
  COLORREF hotTextColor;
  COLORREF menuTextColor;

 private:
  LRESULT OnMouseMove(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnMouseLeave(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnReflectedDrawItem(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnReflectedClicked(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled);
  LRESULT OnPopupPaintMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnQueryNewPalette(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnPaletteChanged(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);

  bool IsValidCell(int cell) const;
  RECT CellRect(int cell) const;
  // Steps the hot cell by step cells (the arrows), wrapping over the two boxes.
  int StepTarget(int step) const;
  void ReleasePopupResources();
};
