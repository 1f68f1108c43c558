#pragma once
// A static text drawn transparently, in its own font, colour and DrawText format, over the
// pixels of the dialog under it. It subclasses a static the dialog template has made.
#include <atlapp.h>
#include <atlbase.h>
#include <atlctrls.h>
#include <atlwin.h>

class CThemedLabelCtrl : public ATL::CWindowImpl<CThemedLabelCtrl, WTL::CStaticT<ATL::CWindow>,
                                                 ATL::CControlWinTraits> {
 public:
  CThemedLabelCtrl() = default;
  ~CThemedLabelCtrl() override;

  BEGIN_MSG_MAP(CThemedLabelCtrl)
  MESSAGE_HANDLER(WM_CREATE, OnCreate)
  MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
  MESSAGE_HANDLER(WM_MOVE, OnMoveOrSize)
  MESSAGE_HANDLER(WM_SIZE, OnMoveOrSize)
  MESSAGE_HANDLER(WM_SETFONT, OnSetFont)
  MESSAGE_HANDLER(WM_SETTEXT, OnSetText)
  MESSAGE_HANDLER(WM_PAINT, OnPaint)
  MESSAGE_HANDLER(WM_PRINTCLIENT, OnPaint)
  END_MSG_MAP()

  // Attaches the object to an existing static and sets the defaults of InitAppearance.
  BOOL SubclassWindow(HWND hWnd);
  void InitAppearance();
  void SetColor(COLORREF color);
  void SetFormat(UINT drawTextFormat);
  void DoPaint(HDC dc);

  HWND topLevelWindow = nullptr;     // not owned
  HBRUSH backgroundBrush = nullptr;  // owned; kept until the label moves or is resized
  HFONT font = nullptr;              // not owned
  COLORREF textColor = 0;
  UINT format = 0;  // DrawText flags

 private:
  LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnEraseBkgnd(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnMoveOrSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnSetFont(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnSetText(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnPaint(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
};
