// The colour button itself: keyboard stepping of the pop-up's hot cell, the keys that end
// it, the swatch drawing, and (on the screen) hovering and clicking with the real pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ColorButtonHost.h"
#include "ColorTable.h"
#include "PixelBuffer.h"

namespace {

const int NONE = CColorButton::CELL_NONE;
const int CUSTOM = CColorButton::CELL_CUSTOM;
const int DEFAULT = CColorButton::CELL_DEFAULT;
const COLORREF kUntouched = 0x00010203;

// A button with the pop-up's grid set up as ShowPopup leaves it, and no window: the keys
// only move the hot cell then, nothing is drawn.
void PrepareGrid(CColorButton& b, bool defaultText, bool customText) {
  b.colorCount = 40;
  b.columnCount = 8;
  b.rowCount = 5;
  b.cellSize = {18, 18};
  if (!defaultText) b.SetDefaultText(nullptr);
  if (!customText) b.SetCustomText(nullptr);
}

struct StepCase {
  const char* name;
  int from;
  WPARAM key;
  bool defaultText, customText;
  int to;
};

class HotCellSteps : public testing::TestWithParam<StepCase> {};

TEST_P(HotCellSteps, MoveRoundTheGridAndTheBoxes) {
  const StepCase& c = GetParam();
  CColorButton b;
  PrepareGrid(b, c.defaultText, c.customText);
  b.hotCell = c.from;
  b.pickedColor = kUntouched;
  b.OnPopupKeyDown(c.key);
  EXPECT_EQ(b.hotCell, c.to);
  // A colour cell or the default box is picked; the custom box, or a key that moves
  // nothing, leaves the last pick.
  COLORREF picked = c.to >= 0 ? ColorTable[c.to].color : c.to == DEFAULT ? CLR_DEFAULT : kUntouched;
  if (c.key == VK_HOME) picked = kUntouched;
  EXPECT_EQ(b.pickedColor, picked);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HotCellSteps,
    testing::Values(
        StepCase{"NoneRightIsTheDefaultBox", NONE, VK_RIGHT, true, true, DEFAULT},
        StepCase{"NoneDownIsTheDefaultBox", NONE, VK_DOWN, true, true, DEFAULT},
        StepCase{"NoneLeftIsTheCustomBox", NONE, VK_LEFT, true, true, CUSTOM},
        StepCase{"NoneUpIsTheCustomBox", NONE, VK_UP, true, true, CUSTOM},
        StepCase{"DefaultRightIsCell0", DEFAULT, VK_RIGHT, true, true, 0},
        StepCase{"DefaultDownIsCell0", DEFAULT, VK_DOWN, true, true, 0},
        StepCase{"DefaultLeftWrapsToTheCustomBox", DEFAULT, VK_LEFT, true, true, CUSTOM},
        StepCase{"CustomRightWrapsToTheDefaultBox", CUSTOM, VK_RIGHT, true, true, DEFAULT},
        StepCase{"CustomLeftIsTheLastCell", CUSTOM, VK_LEFT, true, true, 39},
        StepCase{"CustomUpIsTheLastCell", CUSTOM, VK_UP, true, true, 39},
        StepCase{"RightIsTheNextCell", 9, VK_RIGHT, true, true, 10},
        StepCase{"LeftIsThePreviousCell", 9, VK_LEFT, true, true, 8},
        StepCase{"RightAtARowsEndGoesOnInTheNextRow", 7, VK_RIGHT, true, true, 8},
        StepCase{"DownIsTheCellBelow", 9, VK_DOWN, true, true, 17},
        StepCase{"UpIsTheCellAbove", 17, VK_UP, true, true, 9},
        StepCase{"DownFromTheLastRowIsTheCustomBox", 35, VK_DOWN, true, true, CUSTOM},
        StepCase{"UpFromTheFirstRowIsTheDefaultBox", 3, VK_UP, true, true, DEFAULT},
        StepCase{"RightFromTheLastCellIsTheCustomBox", 39, VK_RIGHT, true, true, CUSTOM},
        StepCase{"LeftFromCell0IsTheDefaultBox", 0, VK_LEFT, true, true, DEFAULT},
        StepCase{"WithoutDefaultLeftFromCell0IsCustom", 0, VK_LEFT, false, true, CUSTOM},
        StepCase{"WithoutDefaultUpFromTheFirstRowIsCustom", 3, VK_UP, false, true, CUSTOM},
        StepCase{"WithoutDefaultNoneRightIsCell0", NONE, VK_RIGHT, false, true, 0},
        StepCase{"WithoutDefaultCustomRightIsCell0", CUSTOM, VK_RIGHT, false, true, 0},
        StepCase{"WithoutCustomRightFromCell39IsDefault", 39, VK_RIGHT, true, false, DEFAULT},
        StepCase{"WithoutCustomDownFromTheLastRowIsDefault", 35, VK_DOWN, true, false, DEFAULT},
        StepCase{"WithoutCustomDefaultLeftIsCell39", DEFAULT, VK_LEFT, true, false, 39},
        StepCase{"WithoutBothNoneLeftIsCell39", NONE, VK_LEFT, false, false, 39},
        StepCase{"WithoutBothNoneRightIsCell0", NONE, VK_RIGHT, false, false, 0},
        StepCase{"WithoutBothCell39RightIsCell0", 39, VK_RIGHT, false, false, 0},
        StepCase{"OtherKeysLeaveTheHotCell", 9, VK_HOME, true, true, 9}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

struct EndKeyCase {
  const char* name;
  int hot;
  WPARAM key;
  BOOL result;
  bool pickedIsCurrent;  // else the pick is left as it was
};

class PopupEndKeys : public testing::TestWithParam<EndKeyCase> {};

TEST_P(PopupEndKeys, AcceptOrRefuse) {
  const EndKeyCase& c = GetParam();
  CColorButton b;
  PrepareGrid(b, true, true);
  b.color = 0x5BADFF;
  b.hotCell = c.hot;
  b.pickedColor = kUntouched;
  b.popupResult = !c.result;
  b.OnPopupKeyDown(c.key);
  EXPECT_EQ(b.popupResult, c.result);
  EXPECT_EQ(b.pickedColor, c.pickedIsCurrent ? 0x5BADFFu : kUntouched);
  EXPECT_EQ(b.hotCell, c.hot);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PopupEndKeys,
    testing::Values(EndKeyCase{"EnterWithoutHotCellRefuses", NONE, VK_RETURN, FALSE, true},
                    EndKeyCase{"SpaceWithoutHotCellRefuses", NONE, VK_SPACE, FALSE, true},
                    EndKeyCase{"EnterOnACellAccepts", 5, VK_RETURN, TRUE, false},
                    EndKeyCase{"SpaceOnACellAccepts", 5, VK_SPACE, TRUE, false},
                    EndKeyCase{"EnterOnTheDefaultBoxAccepts", DEFAULT, VK_RETURN, TRUE, false},
                    EndKeyCase{"EnterOnTheCustomBoxAccepts", CUSTOM, VK_RETURN, TRUE, false},
                    EndKeyCase{"EscapeRefusesAndRestoresThePick", 5, VK_ESCAPE, FALSE, true}),
    [](const testing::TestParamInfo<EndKeyCase>& info) { return std::string(info.param.name); });

// ---- The swatch

const int kW = 80, kH = 24;

// The button drawn into a buffer of its own; the DC only, no window.
void DrawButton(CColorButton& b, UINT state, PixelBuffer& pb) {
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_BUTTON;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = state;
  dis.hDC = pb.dc();
  dis.rcItem = {0, 0, kW, kH};
  EXPECT_TRUE(b.OnDrawItem(dis));
}

int CountIn(const PixelBuffer& pb, uint32_t rgb, int x0, int x1) {
  int n = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = x0; x < x1; ++x) n += pb.Rgb(x, y) == rgb;
  return n;
}

// The top-left corner of the swatch's black frame: the first black pixel of the left half.
POINT SwatchCorner(const PixelBuffer& pb) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW / 2; ++x)
      if (pb.Rgb(x, y) == 0) return POINT{x, y};
  return POINT{-1, -1};
}

TEST(ColorButtonDrawing, SwatchShowsTheColourLeftOfTheSeparatorAndTheArrow) {
  CColorButton b;
  b.color = RGB(18, 52, 86);
  PixelBuffer pb(kW, kH, 0xFF00FF00);
  DrawButton(b, 0, pb);
  EXPECT_EQ(pb.Rgb(kW / 4, kH / 2), RgbOf(b.color));
  const POINT corner = SwatchCorner(pb);
  ASSERT_GE(corner.x, 0);
  EXPECT_EQ(pb.Rgb(corner.x + 1, corner.y + 1), RgbOf(b.color)) << "framed in black";
  // The swatch ends left of the etched separator; the black arrow lies right of it.
  EXPECT_EQ(CountIn(pb, RgbOf(b.color), kW - 16, kW), 0);
  EXPECT_GT(CountIn(pb, 0, kW - 12, kW - 2), 2) << "no black arrow";
  EXPECT_EQ(CountIn(pb, 0x00FF00, 0, kW), 0) << "left undrawn";
}

TEST(ColorButtonDrawing, AutomaticShowsTheApplicationWorkspaceColour) {
  CColorButton b;                 // the constructor's colour is CLR_DEFAULT
  b.defaultColor = RGB(1, 2, 3);  // as if the system colour had been this one then
  PixelBuffer pb(kW, kH);
  DrawButton(b, 0, pb);
  EXPECT_EQ(pb.Rgb(kW / 4, kH / 2), RgbOf(RGB(1, 2, 3)));
  CColorButton fresh;
  EXPECT_EQ(fresh.defaultColor, GetSysColor(COLOR_APPWORKSPACE));
}

TEST(ColorButtonDrawing, DisabledShowsAGreyArrowAndNoSwatch) {
  CColorButton b;
  b.color = RGB(18, 52, 86);
  PixelBuffer pb(kW, kH);
  DrawButton(b, ODS_DISABLED, pb);
  EXPECT_EQ(CountIn(pb, RgbOf(b.color), 0, kW), 0);
  EXPECT_EQ(CountIn(pb, 0, kW - 12, kW - 2), 0) << "the arrow must not be black";
  EXPECT_GT(CountIn(pb, RgbOf(GetSysColor(COLOR_GRAYTEXT)), kW - 12, kW - 2), 2);
}

TEST(ColorButtonDrawing, OpenPopupMovesTheContentByOnePixel) {
  CColorButton b;
  b.color = RGB(18, 52, 86);
  PixelBuffer plain(kW, kH), open(kW, kH), pressed(kW, kH);
  DrawButton(b, 0, plain);
  DrawButton(b, ODS_SELECTED, pressed);
  b.popupActive = TRUE;
  DrawButton(b, 0, open);
  const POINT p = SwatchCorner(plain), o = SwatchCorner(open), s = SwatchCorner(pressed);
  EXPECT_EQ(o.x, p.x + 1);
  EXPECT_EQ(o.y, p.y + 1);
  EXPECT_EQ(s.x, p.x + 1);
  EXPECT_EQ(s.y, p.y + 1);
}

// ---- Attachment and the parent's side

TEST_F(ColorHostFixture, AttachedButtonIsOwnerDrawnAndShowsItsColour) {
  EXPECT_EQ(host_->button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  host_->button.color = RGB(18, 52, 86);
  host_->button.RedrawWindow();
  RECT rc;
  host_->button.GetClientRect(&rc);
  PixelBuffer pb(rc.right, rc.bottom);
  // The button's own drawing, through the dialog's reflection of WM_DRAWITEM.
  DRAWITEMSTRUCT dis = {
      ODT_BUTTON, IDC_HOST_COLOR, 0, ODA_DRAWENTIRE, 0, host_->ButtonWindow(), pb.dc(), rc, 0};
  host_->SendMessage(WM_DRAWITEM, IDC_HOST_COLOR, reinterpret_cast<LPARAM>(&dis));
  EXPECT_EQ(pb.Rgb(rc.right / 4, rc.bottom / 2), RgbOf(RGB(18, 52, 86)));
}

// ---- With the real pointer

void MovePointerTo(POINT screen) {
  SetCursorPos(screen.x, screen.y);
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_MOVE;  // a relative move of 0 makes Wine report the position
  SendInput(1, &in, sizeof(in));
}

void ClickPointer() {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof(INPUT));
}

POINT CentreOnScreen(HWND wnd) {
  RECT r;
  GetWindowRect(wnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(ColorHostFixture, HoverTracksThePointerOnTheScreen) {
  host_->ShowWindow(SW_SHOW);
  host_->SetForegroundWindow();
  MovePointerTo(POINT{5, 5});
  PumpFor(50);
  EXPECT_FALSE(host_->button.mouseOver);
  MovePointerTo(CentreOnScreen(host_->ButtonWindow()));
  EXPECT_TRUE(PumpUntil([&] { return host_->button.mouseOver != FALSE; }, 3000));
  MovePointerTo(POINT{5, 5});
  EXPECT_TRUE(PumpUntil([&] { return host_->button.mouseOver == FALSE; }, 3000));
}

TEST_F(ColorHostFixture, PointerOpensThePopupAndPicksACellOnTheScreen) {
  host_->ShowWindow(SW_SHOW);
  host_->SetForegroundWindow();
  CColorButton& b = host_->button;
  int hotBeforeClick = NONE;
  HangWatchdog watchdog(30000, "the pointer test");
  // Inside the pop-up's loop: over cell 35, then a click there.
  script_.When([&] { return b.popup.m_hWnd != nullptr && b.cellSize.cx > 0; },
               [&] {
                 POINT cell = CentreOf(35);
                 b.popup.ClientToScreen(&cell);
                 MovePointerTo(cell);
                 script_.When([&] { return b.hotCell == 35; },
                              [&] {
                                hotBeforeClick = b.hotCell;
                                ClickPointer();
                              });
               });
  MovePointerTo(CentreOnScreen(host_->ButtonWindow()));
  ClickPointer();
  EXPECT_TRUE(PumpUntil([&] { return host_->Codes().size() >= 3 && !b.popupActive; }, 20000));
  EXPECT_EQ(hotBeforeClick, 35) << "the pointer's move made the cell hot";
  EXPECT_EQ(b.color, RGB(152, 251, 152));
  EXPECT_EQ(host_->Codes().back(), COLORBTN_ENDOK);
  MovePointerTo(POINT{5, 5});
}

}  // namespace
