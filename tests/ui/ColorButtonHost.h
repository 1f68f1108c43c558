#pragma once
// A modeless dialog of the test module that owns a CColorButton attached as the settings
// dialog attaches it, records the button's notifications and reflects the rest back.
#include <gtest/gtest.h>

#include <vector>

#include "ColorButton.h"
#include "ColorButtonTestIds.h"
#include "DialogTestSupport.h"

struct RecordedNotify {
  HWND from;
  UINT_PTR id;
  UINT code;
  BOOL valid;
  COLORREF color;
  WPARAM wParam;
};

class CColorHostDlg : public ATL::CDialogImpl<CColorHostDlg> {
 public:
  enum { IDD = IDD_COLOR_HOST };

  BEGIN_MSG_MAP(CColorHostDlg)
  MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
  MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
  REFLECT_NOTIFICATIONS()
  END_MSG_MAP()

  CColorButton button;
  COLORREF initialColor = 0x5BADFF;
  std::vector<RecordedNotify> notes;

  HWND ButtonWindow() const { return GetDlgItem(IDC_HOST_COLOR); }
  // The click as the dialog manager delivers it: WM_COMMAND, reflected to the button.
  void Click() {
    SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HOST_COLOR, BN_CLICKED),
                reinterpret_cast<LPARAM>(button.m_hWnd));
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> codes;
    for (const RecordedNotify& n : notes) codes.push_back(n.code);
    return codes;
  }

 private:
  LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
    button.SubclassWindow(GetDlgItem(IDC_HOST_COLOR));
    const DWORD style = button.GetStyle();
    if ((style | BS_OWNERDRAW) != style) button.SetWindowLong(GWL_STYLE, style | BS_OWNERDRAW);
    button.color = initialColor;
    button.Invalidate();
    return TRUE;
  }
  LRESULT OnNotify(UINT, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr->code >= 0x8000 && hdr->code <= 0x8004) {
      const auto* n = reinterpret_cast<const ColorButtonNotify*>(lParam);
      notes.push_back({hdr->hwndFrom, hdr->idFrom, hdr->code, n->valid, n->color, wParam});
    }
    bHandled = FALSE;  // on to the reflection, which the button ignores
    return 0;
  }
};

// The host shown without activation at a place of the screen where the pop-up under its
// button keeps away from the resting mouse pointer, whose moves would make a cell hot.
class ColorHostFixture : public testing::Test {
 protected:
  void SetUp() override { Open(0x5BADFF); }
  void TearDown() override { Close(); }

  void Open(COLORREF color) {
    host_ = new CColorHostDlg();
    host_->initialColor = color;
    ASSERT_NE(host_->Create(nullptr), nullptr);
    MoveHostTo(PlaceAwayFromPointer());
    host_->ShowWindow(SW_SHOWNA);
    PumpFor(20);
  }
  void Close() {
    if (host_ == nullptr) return;
    if (host_->IsWindow()) host_->DestroyWindow();
    delete host_;
    host_ = nullptr;
  }
  void MoveHostTo(POINT topLeft) {
    host_->SetWindowPos(nullptr, topLeft.x, topLeft.y, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Top left, or lower down when the pointer rests up there.
  static POINT PlaceAwayFromPointer() {
    POINT cursor = {};
    GetCursorPos(&cursor);
    if (cursor.x < 500 && cursor.y < 500) return POINT{60, 560};
    return POINT{60, 60};
  }

  // The first tooltip control owned by the open pop-up.
  HWND PopupTooltip() const {
    FindOwned find = {host_->button.popup.m_hWnd, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &ColorHostFixture::VisitTooltip,
                      reinterpret_cast<LPARAM>(&find));
    return find.found;
  }

  // The centre of a cell or box of the open pop-up, in its client coordinates.
  POINT CentreOf(int cell) const {
    const CColorButton& b = host_->button;
    RECT r;
    if (cell == CColorButton::CELL_DEFAULT) {
      r = b.defaultRect;
    } else if (cell == CColorButton::CELL_CUSTOM) {
      r = b.customRect;
    } else {
      r = {b.cellsRect.left + (cell % 8) * 18, b.cellsRect.top + (cell / 8) * 18, 0, 0};
      r.right = r.left + 18;
      r.bottom = r.top + 18;
    }
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void PostToPopup(UINT msg, WPARAM wParam, POINT pt) {
    PostMessageW(host_->button.popup.m_hWnd, msg, wParam, MAKELPARAM(pt.x, pt.y));
  }
  void PostKey(WPARAM key) { PostMessageW(host_->button.popup.m_hWnd, WM_KEYDOWN, key, 0); }

  CColorHostDlg* host_ = nullptr;
  LoopScript script_;

 private:
  struct FindOwned {
    HWND owner;
    HWND found;
  };
  static BOOL CALLBACK VisitTooltip(HWND wnd, LPARAM param) {
    auto* find = reinterpret_cast<FindOwned*>(param);
    wchar_t cls[64] = {};
    GetClassNameW(wnd, cls, 64);
    if (lstrcmpiW(cls, TOOLTIPS_CLASSW) == 0 && GetWindow(wnd, GW_OWNER) == find->owner) {
      find->found = wnd;
      return FALSE;
    }
    return TRUE;
  }
};
