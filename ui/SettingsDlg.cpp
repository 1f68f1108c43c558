#include "SettingsDlg.h"

#include <boost/bind/bind.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/format.hpp>
#include <boost/lexical_cast.hpp>
#include <cmath>
#include <exception>
#include <string>

#include "AppContext.h"
#include "DialogLook.h"
#include "DispatchingJoin.h"
#include "FormatNumber.h"
#include "ModuleInstance.h"
#include "SettingsData.h"
#include "SharedValue.h"
#include "ShowMessage.h"
#include "acedads.h"

namespace {

const double kMaxTolerance = 0.1;
const double kMinTolerance = 0.0;
const double kMinWidth = 0.0;
const int kEditTextBuffer = 260;  // at most 259 characters are read
const int kWatchPeriodMs = 50;

// Told once per failed APPLY or DEFAULT; the new values stay in *g_pSettings.
const wchar_t kCannotWriteSettings[] =
    L"Settings file cannot be written!\nThe new settings are used until RIMTRACE ends.";

CSettingsData CurrentSettings() {
  CSettingsData s;
  if (g_pSettings != nullptr) {
    s.tolerance = LoadShared(g_pSettings->tolerance);
    s.polylineWidth = LoadShared(g_pSettings->polylineWidth);
    s.polylineColor = LoadShared(g_pSettings->polylineColor);
  }
  return s;
}

void StoreSettings(const CSettingsData& s) {
  if (g_pSettings == nullptr) return;
  StoreShared(g_pSettings->tolerance, s.tolerance);
  StoreShared(g_pSettings->polylineWidth, s.polylineWidth);
  StoreShared(g_pSettings->polylineColor, s.polylineColor);
}

std::wstring Text(int id) {
  return g_pAppContext != nullptr ? g_pAppContext->GetText(id) : std::wstring();
}

// The whole text of an edit as a double; throws bad_lexical_cast for anything else.
// "nan" and "inf" convert, but no setting can hold them: they are refused like any text
// that is not a number.
double ReadNumber(HWND edit) {
  wchar_t text[kEditTextBuffer] = {};
  GetWindowTextW(edit, text, kEditTextBuffer);
  const double value = boost::lexical_cast<double>(std::wstring(text));
  if (!std::isfinite(value)) throw boost::bad_lexical_cast();
  return value;
}

void SetEnabled(HWND window, bool enabled) {
  if ((IsWindowEnabled(window) != FALSE) != enabled) EnableWindow(window, enabled);
}

}  // namespace

CSettingsDlg::CSettingsDlg()
    : toleranceEdit(nullptr),
      widthEdit(nullptr),
      divider(nullptr),
      splitX(0),
      boldFont(nullptr),
      skinNormalBitmap(nullptr),
      skinAccentBitmap(nullptr),
      skinNormal(new GResource()),
      skinAccent(new GResource()),
      watchThread(nullptr),
      stopFlag(0),
      editedTolerance(0.02),
      editedWidth(0.1),
      editedColor(0x5BADFF) {
  skinNormal->Load(IDB_SKIN_NORMAL, g_hInstance);
  skinAccent->Load(IDB_SKIN_ACCENT, g_hInstance);
}

CSettingsDlg::~CSettingsDlg() {
  // The dialog may have ended some other way than IDCANCEL, with the watcher still on.
  StopWatcher();
  delete skinNormal;
  delete skinAccent;
  if (skinNormalBitmap != nullptr) DeleteObject(skinNormalBitmap);
  if (skinAccentBitmap != nullptr) DeleteObject(skinAccentBitmap);
  if (boldFont != nullptr) DeleteObject(boldFont);
}

void CSettingsDlg::StopWatcher() {
  // Taken out first: a close sent to the dialog while it waits finds nothing to stop.
  boost::thread* thread = watchThread;
  watchThread = nullptr;
  if (thread == nullptr) return;
  StoreShared(stopFlag, static_cast<unsigned char>(1));
  JoinDispatchingMessages(*thread);
  delete thread;
}

BOOL CSettingsDlg::OnInitDialog() {
  StoreShared(stopFlag, static_cast<unsigned char>(0));
  CenterWindow(adsw_acadMainWnd());

  HFONT bold = CreateBoldDialogFont(m_hWnd);
  if (boldFont != nullptr) DeleteObject(boldFont);
  boldFont = bold;
  ReplaceSkinBitmap(skinNormalBitmap, skinNormal);
  ReplaceSkinBitmap(skinAccentBitmap, skinAccent);

  SetUpButton(applyButton, IDC_APPLY, skinAccentBitmap, 1125);
  SetUpButton(closeButton, IDC_CLOSE, skinNormalBitmap, 1135);
  SetUpButton(defaultButton, IDC_DEFAULT, skinNormalBitmap, 1130);

  SetWindowText((boost::wformat(L"%s") % Text(1052)).str().c_str());

  if (watchThread == nullptr) {
    try {
      watchThread = new boost::thread(boost::bind(&WatchThreadProc, this));
    } catch (const std::exception&) {
      // No thread to be had: the dialog still opens, and APPLY reads the fields itself.
      watchThread = nullptr;
    }
  }

  toleranceLabel.SubclassWindow(GetDlgItem(IDC_TOLERANCE_LABEL));
  widthLabel.SubclassWindow(GetDlgItem(IDC_WIDTH_LABEL));
  colorLabel.SubclassWindow(GetDlgItem(IDC_COLOR_LABEL));

  // The watcher is already running and reads the two handles.
  StoreShared(toleranceEdit, GetDlgItem(IDC_TOLERANCE));
  StoreShared(widthEdit, GetDlgItem(IDC_WIDTH));
  divider = GetDlgItem(IDC_SETTINGS_DIVIDER);
  splitX = ChildRightEdge(m_hWnd, divider);

  const CSettingsData current = CurrentSettings();
  ::SetWindowTextW(toleranceEdit, FormatNumber(current.tolerance).c_str());
  ::SetWindowTextW(widthEdit, FormatNumber(current.polylineWidth).c_str());

  colorButton.SubclassWindow(GetDlgItem(IDC_COLOR));
  const DWORD style = colorButton.GetStyle();
  if ((style | BS_OWNERDRAW) != style) colorButton.SetWindowLong(GWL_STYLE, style | BS_OWNERDRAW);
  StoreShared(colorButton.color, current.polylineColor);
  colorButton.Invalidate();
  return TRUE;  // the focus goes to the first tab stop, CLOSE
}

void CSettingsDlg::SetUpButton(CThemedButtonCtrl& button, int id, HBITMAP skin, int textId) {
  button.SubclassWindow(GetDlgItem(id));
  button.SetBackgroundWindow(m_hWnd);
  button.SetImage(skin, RECT{2, 2, 2, 2});
  button.SetFont(boldFont, TRUE);
  button.SetWindowText(Text(textId).c_str());
}

void WatchThreadProc(CSettingsDlg* dialog) {
  // Taken once: both buttons are attached before the thread starts, and ATL clears the
  // members when the windows go.
  HWND applyWindow = dialog->applyButton.m_hWnd;
  HWND defaultWindow = dialog->defaultButton.m_hWnd;
  try {
    while (LoadShared(dialog->stopFlag) == 0) {
      dialog->WatchPass(applyWindow, defaultWindow);
      boost::this_thread::sleep(boost::posix_time::milliseconds(kWatchPeriodMs));
    }
  } catch (...) {
    // Nothing may leave a thread function; the fields are simply no longer watched.
    OutputDebugStringW(L"\nSettings watcher stopped");
  }
}

void CSettingsDlg::WatchPass(HWND applyWindow, HWND defaultWindow) {
  HWND tolerance = LoadShared(toleranceEdit);
  HWND width = LoadShared(widthEdit);
  const CSettingsData current = CurrentSettings();
  try {
    double t = ReadNumber(tolerance);
    if (t > kMaxTolerance) {
      t = kMaxTolerance;
      ::SetWindowTextW(tolerance, L"0.1");
    } else if (!IsUsableTolerance(t)) {
      t = kMinTolerance;
      ::SetWindowTextW(tolerance, L"0");
    }
    double w = ReadNumber(width);
    if (w < kMinWidth) {
      w = kMinWidth;
      ::SetWindowTextW(width, L"0");
    }
    StoreShared(editedTolerance, t);
    StoreShared(editedWidth, w);
    const COLORREF c = LoadShared(colorButton.color);
    StoreShared(editedColor, c);
    const bool unchanged =
        w == current.polylineWidth && c == current.polylineColor && t == current.tolerance;
    SetEnabled(applyWindow, !unchanged);
  } catch (const boost::bad_lexical_cast&) {
    SetEnabled(applyWindow, false);
  }
  const CSettingsData defaults;
  const bool atDefaults = current.polylineWidth == defaults.polylineWidth &&
                          current.polylineColor == defaults.polylineColor &&
                          current.tolerance == defaults.tolerance;
  SetEnabled(defaultWindow, !atDefaults);
}

void CSettingsDlg::OnDefault() {
  const CSettingsData defaults;
  StoreSettings(defaults);
  Save(defaults);
  ::SetWindowTextW(widthEdit, FormatNumber(defaults.polylineWidth).c_str());
  ::SetWindowTextW(toleranceEdit, FormatNumber(defaults.tolerance).c_str());
  StoreShared(colorButton.color, CurrentSettings().polylineColor);
  colorButton.Invalidate();
}

void CSettingsDlg::OnApply() {
  // Without a watcher nobody else has taken the edits.
  if (watchThread == nullptr) WatchPass(applyButton.m_hWnd, defaultButton.m_hWnd);
  OutputDebugStringW(
      (boost::wformat(L"\nColor: %d") % static_cast<int>(LoadShared(colorButton.color)))
          .str()
          .c_str());
  CSettingsData record;
  record.tolerance = LoadShared(editedTolerance);
  record.polylineWidth = LoadShared(editedWidth);
  record.polylineColor = LoadShared(editedColor);
  StoreSettings(record);
  Save(record);
}

void CSettingsDlg::Save(const CSettingsData& record) {
  if (g_pAppContext == nullptr) return;
  try {
    g_pAppContext->SaveSettings(record);
  } catch (const std::exception&) {
    // The archive or filesystem library refused the file; nothing may leave the window
    // procedure. Owned by this dialog, which stays disabled under it: no second APPLY can
    // stack a second box.
    ShowMessage(kCannotWriteSettings, m_hWnd);
  }
}

LRESULT CSettingsDlg::OnInitDialogMessage(UINT, WPARAM, LPARAM, BOOL&) { return OnInitDialog(); }

LRESULT CSettingsDlg::OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&) {
  RECT client = {};
  GetClientRect(&client);
  FillPanes(reinterpret_cast<HDC>(wParam), client, splitX);
  return 1;
}

LRESULT CSettingsDlg::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  if (boldFont != nullptr) DeleteObject(boldFont);
  boldFont = nullptr;
  bHandled = FALSE;
  return 0;
}

LRESULT CSettingsDlg::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  OutputDebugStringW(L"--OnClose---");
  bHandled = FALSE;  // the dialog manager makes it IDCANCEL
  return 0;
}

LRESULT CSettingsDlg::OnCloseButton(WORD, WORD, HWND, BOOL&) {
  OutputDebugStringW(L"\nCloseBtn Click!");
  PostMessage(WM_CLOSE);
  return 0;
}

LRESULT CSettingsDlg::OnDefaultButton(WORD, WORD, HWND, BOOL&) {
  OnDefault();
  return 0;
}

LRESULT CSettingsDlg::OnApplyButton(WORD, WORD, HWND, BOOL&) {
  OnApply();
  return 0;
}

LRESULT CSettingsDlg::OnCancel(WORD, WORD, HWND, BOOL&) {
  StopWatcher();
  OutputDebugStringW(L"\n--OnCancel---");
  EndDialog(IDCANCEL);
  return 0;
}
