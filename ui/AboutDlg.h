#pragma once
// The About dialog: the product logo scaled into its frame on the left pane, the title, the
// build number and the rights notice under it, a CLOSE button on the right pane.
//
// Shown modally over its parent:  CAboutDlg dlg; dlg.DoModal(parent);  (the result, always
// 2, may be ignored). One object per showing.
#include <atlapp.h>
#include <atlbase.h>
#include <atlwin.h>

#include "../res/resource.h"
#include "GResource.h"
#include "ThemedButtonCtrl.h"
#include "ThemedLabelCtrl.h"

class CAboutDlg : public ATL::CDialogImpl<CAboutDlg> {
 public:
  enum { IDD = IDD_ABOUT };

  CAboutDlg();
  ~CAboutDlg() override;
  CAboutDlg(const CAboutDlg&) = delete;
  CAboutDlg& operator=(const CAboutDlg&) = delete;

  BEGIN_MSG_MAP(CAboutDlg)
  MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialogMessage)
  MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgndMessage)
  MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
  MESSAGE_HANDLER(WM_CLOSE, OnClose)
  COMMAND_ID_HANDLER(IDC_ABOUTBOX_CLOSE, OnCloseButton)
  COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
  REFLECT_NOTIFICATIONS()
  END_MSG_MAP()

  BOOL OnInitDialog();
  // The panes, and the logo scaled to the frame's width from the frame's top.
  LRESULT OnEraseBkgnd(HDC dc);

  CThemedButtonCtrl closeButton;  // normal skin
  HWND logoFrame;                 // hidden frame that marks where the logo goes
  HWND divider;
  int splitX;  // right edge of the divider in client coordinates; the panes meet there
  CThemedLabelCtrl buildLabel;
  CThemedLabelCtrl noticeLabel;
  CThemedLabelCtrl titleLabel;
  HFONT boldFont;            // owned; the button's font
  HBITMAP skinNormalBitmap;  // owned
  GResource* skinNormal;     // owned
  GResource* logo;           // owned; 200 x 200

 private:
  LRESULT OnInitDialogMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnEraseBkgndMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnCloseButton(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled);
  LRESULT OnCancel(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled);
};
