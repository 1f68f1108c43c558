#pragma once
// A push button drawn from a skin strip of five frames with per-pixel alpha, over the
// pixels of the dialog under it. It subclasses a button the dialog template has made and
// draws in the NM_CUSTOMDRAW pre-erase stage that the dialog reflects back to it.
#include <atlapp.h>
#include <atlbase.h>
#include <atlctrls.h>
#include <atlwin.h>

class CThemedButtonCtrl : public ATL::CWindowImpl<CThemedButtonCtrl, WTL::CButtonT<ATL::CWindow>,
                                                  ATL::CControlWinTraits>,
                          public WTL::CCustomDraw<CThemedButtonCtrl> {
 public:
  // Frames of the skin strip, left to right; frame 2 is drawn by no state.
  enum { kFrameNormal = 0, kFrameHot = 1, kFrameDisabled = 3, kFramePressed = 4, kFrameCount = 5 };

  CThemedButtonCtrl() = default;
  ~CThemedButtonCtrl() override;

  BEGIN_MSG_MAP(CThemedButtonCtrl)
  MESSAGE_HANDLER(WM_CREATE, OnCreate)
  MESSAGE_HANDLER(WM_MOVE, OnMoveOrSize)
  MESSAGE_HANDLER(WM_SIZE, OnMoveOrSize)
  MESSAGE_HANDLER(WM_SETFONT, OnSetFont)
  CHAIN_MSG_MAP_ALT(WTL::CCustomDraw<CThemedButtonCtrl>, 1)
  END_MSG_MAP()

  // Attaches the object to an existing button and sets the defaults of InitAppearance.
  BOOL SubclassWindow(HWND hWnd);
  void InitAppearance();
  // The window whose rendering is the button's background; drops the captured one.
  void SetBackgroundWindow(HWND window);
  // image: the skin strip, owned by the caller; margins: the borders kept unscaled.
  void SetImage(HBITMAP skin, RECT skinMargins);

  // The frame a button in the custom-draw item state shows: disabled wins over pressed,
  // pressed over hot.
  static int ChooseFrame(UINT itemState, int normalFrame);

  // Custom-draw stages (CCustomDraw). The pre-erase stage draws everything; the paint stage
  // draws only for a button that sent no pre-erase stage.
  DWORD OnPrePaint(int idCtrl, LPNMCUSTOMDRAW cd);
  DWORD OnPreErase(int idCtrl, LPNMCUSTOMDRAW cd);

  HWND topLevelWindow = nullptr;     // not owned
  HBRUSH backgroundBrush = nullptr;  // owned; null while not captured
  HFONT font = nullptr;              // caption font from WM_SETFONT; not owned
  HBITMAP image = nullptr;           // 32-bit premultiplied skin strip; not owned
  RECT margins = {0, 0, 0, 0};       // left, top, right, bottom, in pixels
  int defaultFrame = kFrameNormal;
  COLORREF textColor = 0;
  COLORREF pressedTextColor = 0;
  COLORREF hotTextColor = 0;

 private:
  LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnMoveOrSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnSetFont(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  DWORD Draw(LPNMCUSTOMDRAW cd);
  void DrawSkin(HDC dc, const RECT& rc, int frame) const;
  void DrawCaption(HDC dc, RECT rc, UINT itemState) const;
};
