#pragma once
// The settings dialog: tolerance and polyline width in edit fields, the polyline colour on
// a colour button. A watcher thread checks the fields every 50 ms, corrects values out of
// range in place, and keeps APPLY and DEFAULT enabled only while they would change
// something. APPLY and DEFAULT change *g_pSettings in place and write the settings file at
// once; the dialog stays open until CLOSE, Escape or the close box.
//
// Shown modally over its parent:  CSettingsDlg dlg; dlg.DoModal(parent);  (the result,
// always 2, may be ignored). One object per showing.
#include <atlapp.h>
#include <atlbase.h>
#include <atlwin.h>

#include <boost/thread/thread.hpp>

#include "../res/resource.h"
#include "ColorButton.h"
#include "GResource.h"
#include "ThemedButtonCtrl.h"
#include "ThemedLabelCtrl.h"

class CSettingsData;

class CSettingsDlg : public ATL::CDialogImpl<CSettingsDlg> {
 public:
  enum { IDD = IDD_SETTINGS };

  CSettingsDlg();
  ~CSettingsDlg() override;
  CSettingsDlg(const CSettingsDlg&) = delete;
  CSettingsDlg& operator=(const CSettingsDlg&) = delete;

  BEGIN_MSG_MAP(CSettingsDlg)
  MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialogMessage)
  MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
  MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
  MESSAGE_HANDLER(WM_CLOSE, OnClose)
  COMMAND_ID_HANDLER(IDC_CLOSE, OnCloseButton)
  COMMAND_ID_HANDLER(IDC_DEFAULT, OnDefaultButton)
  COMMAND_ID_HANDLER(IDC_APPLY, OnApplyButton)
  COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
  REFLECT_NOTIFICATIONS()
  END_MSG_MAP()

  BOOL OnInitDialog();
  // DEFAULT: the defaults into *g_pSettings and the file, and into the fields.
  void OnDefault();
  // APPLY: the values the watcher accepted last into *g_pSettings and the file.
  void OnApply();
  // One pass of the watcher thread (WatchThreadProc) over APPLY and DEFAULT.
  void WatchPass(HWND applyWindow, HWND defaultWindow);

  CThemedButtonCtrl applyButton;    // accent skin
  CThemedButtonCtrl closeButton;    // normal skin
  CThemedButtonCtrl defaultButton;  // normal skin
  HWND toleranceEdit;               // read by the watcher
  HWND widthEdit;                   // read by the watcher
  HWND divider;
  int splitX;  // right edge of the divider in client coordinates; the panes meet there
  CColorButton colorButton;
  CThemedLabelCtrl toleranceLabel;
  CThemedLabelCtrl widthLabel;
  CThemedLabelCtrl colorLabel;
  HFONT boldFont;              // owned; the buttons' font
  HBITMAP skinNormalBitmap;    // owned
  HBITMAP skinAccentBitmap;    // owned
  GResource* skinNormal;       // owned
  GResource* skinAccent;       // owned
  boost::thread* watchThread;  // owned; null until started
  unsigned char stopFlag;      // set to ask the watcher to end
  double editedTolerance;      // the tolerance the watcher accepted last
  double editedWidth;          // the width the watcher accepted last
  COLORREF editedColor;        // the colour button's colour the watcher took last

 private:
  LRESULT OnInitDialogMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnEraseBkgnd(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnCloseButton(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled);
  LRESULT OnDefaultButton(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled);
  LRESULT OnApplyButton(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled);
  LRESULT OnCancel(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled);

  void SetUpButton(CThemedButtonCtrl& button, int id, HBITMAP skin, int textId);
  void StopWatcher();
  // Writes the record to the settings file; tells the user when it cannot be written.
  void Save(const CSettingsData& record);
};

// Body of the watcher thread: a pass every 50 ms until stopFlag is set.
void WatchThreadProc(CSettingsDlg* dialog);
