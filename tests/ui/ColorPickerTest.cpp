// The colour pop-up through its own message loop: keys and mouse messages posted to the
// open pop-up, the choice it leaves in the button, the notifications the parent gets in
// order, its layout, cells, tooltips, the custom colour dialog and its ways of ending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ColorButtonHost.h"
#include "ColorTable.h"
#include "GdiPlusBitmap.h"
#include "ModuleInstance.h"
#include "PixelBuffer.h"
#include "TestModule.h"

namespace {

// Short names for the three values that stand beside the cell numbers 0 to 39: no cell at all, the
// box below the grid and the box above it.
const int NONE = CColorButton::CELL_NONE;
const int CUSTOM = CColorButton::CELL_CUSTOM;
const int DEFAULT = CColorButton::CELL_DEFAULT;

// One input to the open pop-up: a key, or a mouse message over a cell (or at a point).
struct Input {
  // Picks the message the opening test posts. Key reads value as a virtual-key code, while the
  // three mouse kinds read it as a cell and turn it into a point.
  enum Kind { Key, Move, LeftUp, RightDown } kind;
  int value;          // the key, or the cell
  POINT at = {0, 0};  // used when value is NONE
};
Input Key(int vk) { return {Input::Key, vk}; }
Input Move(int cell) { return {Input::Move, cell}; }
Input LeftUp(int cell) { return {Input::LeftUp, cell}; }
// Passing NONE as the cell makes the test use the given point, which is how a case reaches places
// that belong to no cell, such as (-4, -4).
Input LeftUpAt(POINT pt) { return {Input::LeftUp, NONE, pt}; }
Input RightDown(int cell) { return {Input::RightDown, cell}; }

struct OpeningCase {
  // Becomes the suffix of the generated test's name, so it must be unique within the table and
  // hold only letters, digits and underscores.
  const char* name;
  COLORREF start;
  std::vector<Input> inputs;
  // Whether the opening ends with ENDOK. It is separate from a change of colour: accepting the
  // colour the button already has is still an acceptance.
  bool accepted;
  COLORREF end;
};

class ColorPickerOpenings : public ColorHostFixture,
                            public testing::WithParamInterface<OpeningCase> {
 protected:
  // Opens the host with the case's own colour, so that cases can start from different choices.
  // GetParam() is already valid in SetUp.
  void SetUp() override { Open(GetParam().start); }
};

TEST_P(ColorPickerOpenings, LeaveTheChoiceAndNotifyInOrder) {
  const OpeningCase& c = GetParam();
  // The inputs are queued before Click() because Click() returns only once the pop-up has closed;
  // its message loop then runs this step. Capturing by reference is sound for the same reason: the
  // test's locals outlive the loop.
  script_.Post([&] {
    for (const Input& in : c.inputs) {
      // Worked out here and not in the table, because the position of a cell is known only after
      // the opened pop-up has been laid out.
      const POINT pt = in.value == NONE ? in.at : CentreOf(in.value);
      switch (in.kind) {
        case Input::Key:
          PostKey(in.value);
          break;
        case Input::Move:
          PostToPopup(WM_MOUSEMOVE, 0, pt);
          break;
        case Input::LeftUp:
          PostToPopup(WM_LBUTTONUP, 0, pt);
          break;
        case Input::RightDown:
          PostToPopup(WM_RBUTTONDOWN, MK_RBUTTON, pt);
          break;
      }
    }
  });
  host_->Click();

  EXPECT_EQ(host_->button.color, c.end);
  EXPECT_FALSE(host_->button.popupActive);
  // The order is fixed: DROPDOWN, then CHANGE only when an accepted colour differs from the start,
  // then CLOSEUP, then one of the two END codes. Releasing on cell 17 with orange already set
  // therefore gives DROPDOWN, CLOSEUP, ENDOK.
  std::vector<UINT> expected = {COLORBTN_DROPDOWN};
  if (c.accepted && c.end != c.start) expected.push_back(COLORBTN_CHANGE);
  expected.push_back(COLORBTN_CLOSEUP);
  expected.push_back(c.accepted ? COLORBTN_ENDOK : COLORBTN_ENDCANCEL);
  EXPECT_EQ(host_->Codes(), expected);
  // Both the notification header and wParam must name the button, since a parent may tell its
  // controls apart by either of them.
  for (size_t i = 0; i < host_->notes.size(); ++i) {
    const RecordedNotify& n = host_->notes[i];
    EXPECT_EQ(n.from, host_->ButtonWindow()) << i;
    EXPECT_EQ(n.id, static_cast<UINT_PTR>(IDC_HOST_COLOR)) << i;
    EXPECT_EQ(n.wParam, static_cast<WPARAM>(IDC_HOST_COLOR)) << i;
    EXPECT_TRUE(n.valid) << i;
    // The colour at the time of sending: the old one before the pop-up, the final after.
    EXPECT_EQ(n.color, i == 0 ? c.start : c.end) << i;
  }
  // Nothing of the pop-up outlives the opening.
  EXPECT_EQ(host_->button.popup.m_hWnd, nullptr);
  EXPECT_EQ(host_->button.popupFont, nullptr);
  EXPECT_EQ(host_->button.palette, nullptr);
  // The lookup must fail here: the window class is registered for one opening and unregistered
  // after it. ClassPaletteAndFontExistOnlyWhileThePopupIsOpen makes the same lookup during an
  // opening and expects it to succeed.
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  EXPECT_FALSE(GetClassInfoExW(ATL::_AtlBaseModule.GetModuleInstance(), L"ColorPicker", &wc));
  // The pop-up tracks the mouse by capture, so a capture left behind would keep mouse input from
  // the other windows of this thread.
  EXPECT_EQ(GetCapture(), nullptr);
}

// A COLORREF holds red in its low byte, so this is red 255, green 173, blue 91, not the reverse.
const COLORREF kOrange = 0x5BADFF;  // cell 17, "Light orange"

// The keys walk a ring that begins with no hot cell: Right goes to the default box, then cell 0,
// while Left goes to the custom box, then cell 39. In the long walk, three Downs reach the default
// box, cell 0 and cell 8; five Ups then pass cell 0, the default box, the custom box and cell 39
// to end on cell 31, light grey. Enter with nothing hot refuses, so a case that accepts by key
// must first move.
INSTANTIATE_TEST_SUITE_P(
    Popup, ColorPickerOpenings,
    testing::Values(
        OpeningCase{"RightRightEnterTakesTheFirstCell",
                    kOrange,
                    {Key(VK_RIGHT), Key(VK_RIGHT), Key(VK_RETURN)},
                    true,
                    RGB(0, 0, 0)},
        OpeningCase{"EnterOnTheDefaultBoxTakesAutomatic",
                    kOrange,
                    {Key(VK_RIGHT), Key(VK_RETURN)},
                    true,
                    CLR_DEFAULT},
        OpeningCase{"SpaceAcceptsLikeEnter",
                    kOrange,
                    {Key(VK_LEFT), Key(VK_LEFT), Key(VK_SPACE)},
                    true,
                    RGB(255, 255, 255)},
        OpeningCase{"ArrowsWalkDownAndUpAcrossBothBoxes",
                    kOrange,
                    {Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_UP), Key(VK_UP), Key(VK_UP),
                     Key(VK_UP), Key(VK_UP), Key(VK_RETURN)},
                    true,
                    RGB(192, 192, 192)},
        OpeningCase{"ReleaseOnTheCurrentColourSendsNoChange",
                    kOrange,
                    {Move(17), LeftUp(17)},
                    true,
                    kOrange},
        OpeningCase{
            "ReleaseOnACellTakesItWithoutAMove", kOrange, {LeftUp(35)}, true, RGB(152, 251, 152)},
        OpeningCase{"ReleaseOnTheDefaultBoxTakesAutomatic",
                    RGB(0, 0, 255),
                    {LeftUp(DEFAULT)},
                    true,
                    CLR_DEFAULT},
        OpeningCase{"ReleaseOutsideEveryBoxRefuses",
                    kOrange,
                    {Move(5), LeftUpAt(POINT{-4, -4})},
                    false,
                    kOrange},
        OpeningCase{
            "RightButtonRefusesOverACell", kOrange, {Move(5), RightDown(5)}, false, kOrange},
        OpeningCase{"EscapeRefusesAfterMoving",
                    kOrange,
                    {Key(VK_DOWN), Key(VK_DOWN), Key(VK_ESCAPE)},
                    false,
                    kOrange},
        OpeningCase{"EnterWithNoHotCellRefuses", kOrange, {Key(VK_RETURN)}, false, kOrange},
        OpeningCase{"OtherKeysAreIgnored",
                    kOrange,
                    {Key(VK_HOME), Key('A'), Key(VK_RIGHT), Key(VK_TAB), Key(VK_RETURN)},
                    true,
                    CLR_DEFAULT}),
    [](const testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

// ---- Layout

TEST_F(ColorHostFixture, PopupOpensUnderTheButtonWithItsBoxesAroundThe144By90Grid) {
  // The pop-up paints its own edge inside the client area, so these metrics appear below as
  // offsets in client coordinates.
  const int cx = GetSystemMetrics(SM_CXEDGE), cy = GetSystemMetrics(SM_CYEDGE);
  RECT window = {}, client = {}, button = {};
  CColorButton& b = host_->button;
  // The window's rectangles have to be read while it exists, as it is destroyed before Click()
  // returns. The button object keeps its computed layout, so those members can be checked
  // afterwards.
  script_.Post([&] {
    b.popup.GetWindowRect(&window);
    b.popup.GetClientRect(&client);
    PostKey(VK_ESCAPE);
  });
  host_->button.GetWindowRect(&button);
  host_->Click();

  EXPECT_EQ(window.left, button.left);
  EXPECT_EQ(window.top, button.bottom);
  EXPECT_EQ(b.cellSize.cx, 18);
  EXPECT_EQ(b.cellSize.cy, 18);
  EXPECT_EQ(b.columnCount, 8);
  EXPECT_EQ(b.rowCount, 5);
  // 8 columns of 18 make 144, and 5 rows of 18 make 90.
  EXPECT_EQ(b.cellsRect.right - b.cellsRect.left, 144);
  EXPECT_EQ(b.cellsRect.bottom - b.cellsRect.top, 90);
  // Default box on top, then the grid, then the custom box, edge to edge, inside the edges.
  EXPECT_EQ(b.defaultRect.left, cx);
  EXPECT_EQ(b.defaultRect.top, cy);
  EXPECT_EQ(b.cellsRect.top, b.defaultRect.bottom);
  EXPECT_EQ(b.customRect.top, b.cellsRect.bottom);
  EXPECT_EQ(b.customRect.left, cx);
  EXPECT_EQ(b.customRect.right, b.defaultRect.right);
  EXPECT_GT(b.defaultRect.bottom - b.defaultRect.top, 10);  // the text plus 10
  EXPECT_EQ(b.customRect.bottom - b.customRect.top, b.defaultRect.bottom - b.defaultRect.top);
  // A borderless window: 2 edges wider and taller than its content.
  EXPECT_EQ(window.right - window.left, b.customRect.right - b.customRect.left + 2 * cx);
  // customRect.bottom is measured from the top of the client area and so already contains the
  // upper edge; only the lower one is added.
  EXPECT_EQ(window.bottom - window.top, b.customRect.bottom + cy);
  // Equal widths show that there is no non-client frame: the edges belong to the client area.
  EXPECT_EQ(client.right, window.right - window.left);
  // "More Colors..." is narrower than the grid in the message font: boxes as wide as it.
  EXPECT_EQ(b.customRect.right - b.customRect.left, 144);
  // With boxes exactly as wide as the grid the centring offset is 0, so the grid starts right at
  // the edge.
  EXPECT_EQ(b.cellsRect.left, cx);
}

TEST_F(ColorHostFixture, BoxesWiderThanTheGridCentreItUnderThem) {
  CColorButton& b = host_->button;
  // Has to be set before Click(), because the boxes are measured from their texts when the pop-up
  // opens.
  b.SetCustomText(L"A custom colour text that is far wider than the grid of cells");
  int width = 0;
  script_.Post([&] {
    RECT w;
    b.popup.GetWindowRect(&w);
    width = w.right - w.left;
    PostKey(VK_ESCAPE);
  });
  host_->Click();
  const int boxWidth = b.customRect.right - b.customRect.left;
  // Guards the checks below: were the box no wider than the grid, the offset would be 0 and the
  // centring would go untested.
  ASSERT_GT(boxWidth, 144);
  EXPECT_EQ(b.defaultRect.right - b.defaultRect.left, boxWidth);
  // Half of the spare width goes to the left of the grid. A box 300 wide would put the grid (300 -
  // 144) / 2 = 78 pixels in.
  EXPECT_EQ(b.cellsRect.left - b.customRect.left, (boxWidth - 144) / 2);
  EXPECT_EQ(width, boxWidth + 2 * GetSystemMetrics(SM_CXEDGE));
}

TEST_F(ColorHostFixture, WithoutBothTextsThePopupIsTheGridAlone) {
  CColorButton& b = host_->button;
  b.SetDefaultText(nullptr);
  b.SetCustomText(L"");
  int height = 0;
  script_.Post([&] {
    RECT w;
    b.popup.GetWindowRect(&w);
    height = w.bottom - w.top;
    PostKey(VK_ESCAPE);
  });
  host_->Click();
  // A box without a text collapses to zero height rather than keeping its padding, so the window
  // is just the 90 pixels of the grid and an edge above and below.
  EXPECT_EQ(b.defaultRect.bottom, b.defaultRect.top);
  EXPECT_EQ(b.customRect.bottom, b.customRect.top);
  EXPECT_EQ(height, 90 + 2 * GetSystemMetrics(SM_CYEDGE));
}

struct PointCase {
  const char* name;
  // An offset and not a position, since the boxes' height depends on the system's message font and
  // the corners are known only once the pop-up is open.
  int dx, dy;  // from the corner below
  enum Corner { GridTopLeft, DefaultTopLeft, CustomBottomRight, GridBottomRight } corner;
  int cell;
};

class CellFromPointCases : public ColorHostFixture,
                           public testing::WithParamInterface<PointCase> {};

TEST_P(CellFromPointCases, FindTheCellUnderAPoint) {
  const PointCase& c = GetParam();
  CColorButton& b = host_->button;
  // 99 is no cell and no case expects it, so the test fails if the script never gets to ask.
  int cell = 99;
  script_.Post([&] {
    POINT base = {};
    switch (c.corner) {
      case PointCase::GridTopLeft:
        base = {b.cellsRect.left, b.cellsRect.top};
        break;
      case PointCase::DefaultTopLeft:
        base = {b.defaultRect.left, b.defaultRect.top};
        break;
      case PointCase::CustomBottomRight:
        base = {b.customRect.right, b.customRect.bottom};
        break;
      case PointCase::GridBottomRight:
        base = {b.cellsRect.right, b.cellsRect.bottom};
        break;
    }
    // Asked while the pop-up is open, so that the answer comes from the layout the user would be
    // pointing at. The point is in client coordinates, like the rectangles.
    cell = b.CellFromPoint(POINT{base.x + c.dx, base.y + c.dy});
    PostKey(VK_ESCAPE);
  });
  host_->Click();
  EXPECT_EQ(cell, c.cell);
}

// Right and bottom edges are exclusive, so two boxes that touch never share a pixel: the grid's
// bottom line is already the custom box. Worked example: (27, 45) from the grid's corner is column
// 27 / 18 = 1 and row 45 / 18 = 2, hence cell 2 * 8 + 1 = 17. The cases just left of the grid and
// far outside matter because C++ division rounds toward zero: -1 / 18 is 0, so without a bounds
// check such a point would count as column 0.
INSTANTIATE_TEST_SUITE_P(
    Popup, CellFromPointCases,
    testing::Values(
        PointCase{"FirstPixelOfTheGrid", 0, 0, PointCase::GridTopLeft, 0},
        PointCase{"LastPixelOfTheFirstCell", 17, 17, PointCase::GridTopLeft, 0},
        PointCase{"NextColumnStartsAt18", 18, 0, PointCase::GridTopLeft, 1},
        PointCase{"NextRowStartsAt18", 0, 18, PointCase::GridTopLeft, 8},
        PointCase{"Row2Column1IsLightOrange", 18 + 9, 36 + 9, PointCase::GridTopLeft, 17},
        PointCase{"LastCell", -1, -1, PointCase::GridBottomRight, 39},
        PointCase{"RightEdgeOfTheGridIsOutside", 0, -1, PointCase::GridBottomRight, NONE},
        PointCase{"BottomEdgeOfTheGridIsTheCustomBox", -1, 0, PointCase::GridBottomRight, CUSTOM},
        PointCase{"LastRowOfTheDefaultBox", 0, -1, PointCase::GridTopLeft, DEFAULT},
        PointCase{"TopLeftOfTheDefaultBox", 0, 0, PointCase::DefaultTopLeft, DEFAULT},
        PointCase{"AboveTheDefaultBox", 0, -1, PointCase::DefaultTopLeft, NONE},
        PointCase{"LeftOfTheGrid", -1, 0, PointCase::GridTopLeft, NONE},
        PointCase{"LastPixelOfTheCustomBox", -1, -1, PointCase::CustomBottomRight, CUSTOM},
        PointCase{"BelowTheCustomBox", -1, 0, PointCase::CustomBottomRight, NONE},
        PointCase{"FarNegative", -500, -500, PointCase::GridTopLeft, NONE}),
    [](const testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

// ---- Chosen cell

struct ChosenCase {
  const char* name;
  COLORREF color;
  // Whether each text box is present. Without its box, DEFAULT or CUSTOM cannot be the chosen
  // cell.
  bool defaultText, customText;
  int chosen;
};

class ChosenCells : public ColorHostFixture, public testing::WithParamInterface<ChosenCase> {
 protected:
  void SetUp() override { Open(GetParam().color); }
};

TEST_P(ChosenCells, MarkTheCurrentColour) {
  const ChosenCase& c = GetParam();
  CColorButton& b = host_->button;
  // The texts are removed before the opening, because the chosen cell is settled as the pop-up
  // opens and depends on which boxes exist.
  if (!c.defaultText) b.SetDefaultText(nullptr);
  if (!c.customText) b.SetCustomText(nullptr);
  int chosen = 99, hot = 99;
  script_.Post([&] {
    // Taken before any input reaches the pop-up, so both values are those it was shown with.
    chosen = b.chosenCell;
    hot = b.hotCell;
    PostKey(VK_ESCAPE);
  });
  host_->Click();
  EXPECT_EQ(chosen, c.chosen);
  EXPECT_EQ(hot, NONE);  // shown with no cell hot
}

// The order of preference shows in the cases: automatic takes the default box if there is one, a
// colour of the table takes its cell, anything else falls to the custom box, and without that box
// nothing is marked. Automatic without a default text therefore ends on the custom box.
INSTANTIATE_TEST_SUITE_P(
    Popup, ChosenCells,
    testing::Values(ChosenCase{"DefaultPolylineColourIsCell17", 0x5BADFF, true, true, 17},
                    ChosenCase{"BlackIsCell0", 0, true, true, 0},
                    ChosenCase{"AutomaticIsTheDefaultBox", CLR_DEFAULT, true, true, DEFAULT},
                    ChosenCase{"ColourOutsideTheTableIsTheCustomBox", 0x123456, true, true, CUSTOM},
                    ChosenCase{"WithoutCustomTextNothing", 0x123456, true, false, NONE},
                    ChosenCase{"AutomaticWithoutDefaultTextIsCustom", CLR_DEFAULT, false, true,
                               CUSTOM}),
    [](const testing::TestParamInfo<ChosenCase>& info) { return std::string(info.param.name); });

// ---- Tooltips, class, palette, font

const wchar_t* const kNames[40] = {L"Black",
                                   L"Brown",
                                   L"Dark Olive Green",
                                   L"Dark Green",
                                   L"Dark Teal",
                                   L"Dark blue",
                                   L"Indigo",
                                   L"Dark grey",
                                   L"Dark red",
                                   L"Orange",
                                   L"Dark yellow",
                                   L"Green",
                                   L"Teal",
                                   L"Blue",
                                   L"Blue-grey",
                                   L"Grey - 40",
                                   L"Red",
                                   L"Light orange",
                                   L"Lime",
                                   L"Sea green",
                                   L"Aqua",
                                   L"Light blue",
                                   L"Violet",
                                   L"Grey - 50",
                                   L"Pink",
                                   L"Gold",
                                   L"Yellow",
                                   L"Bright green",
                                   L"Turquoise",
                                   L"Skyblue",
                                   L"Plum",
                                   L"Light grey",
                                   L"Rose",
                                   L"Tan",
                                   L"Light yellow",
                                   L"Pale green ",
                                   L"Pale turquoise",
                                   L"Pale blue",
                                   L"Lavender",
                                   L"White"};

TEST_F(ColorHostFixture, EveryCellHasATooltipWithItsName) {
  CColorButton& b = host_->button;
  LRESULT count = 0;
  std::vector<std::wstring> texts;
  std::vector<int> cellsOfTools;
  std::vector<std::wstring> hitTexts;
  script_.Post([&] {
    HWND tip = PopupTooltip();
    // Without a tooltip window the count stays 0 and the ASSERT after Click() reports it. The
    // Escape below is posted either way, as otherwise the pop-up would stay open and Click() would
    // not return.
    if (tip != nullptr) {
      count = SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0);
      for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        TOOLINFOW ti = {};
        ti.cbSize = sizeof(ti);
        // The tooltip copies the tool's text into the caller's buffer, which therefore has to be
        // set before each message and be long enough for the longest name.
        ti.lpszText = text;
        SendMessageW(tip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&ti));
        texts.push_back(text);
        // EXPECT is used here because a failing ASSERT returns from the lambda at once, which
        // would skip the Escape and leave the pop-up open.
        EXPECT_EQ(ti.hwnd, b.popup.m_hWnd);
        EXPECT_EQ(ti.uId, 1u);
        EXPECT_EQ(ti.rect.right - ti.rect.left, 18);
        EXPECT_EQ(ti.rect.bottom - ti.rect.top, 18);
        // Maps the tool's rectangle back to a cell through its centre, 9 pixels in, so that a name
        // attached to the wrong place is noticed even if the texts are in order.
        cellsOfTools.push_back(b.CellFromPoint(POINT{ti.rect.left + 9, ti.rect.top + 9}));
      }
      // Every tool has the id 1: the tooltip tells them apart by the point alone.
      for (int i = 0; i < 40; ++i) {
        wchar_t text[128] = {};
        TTHITTESTINFOW hit = {};
        hit.hwnd = b.popup.m_hWnd;
        // The hit test takes client coordinates of the window in hwnd, the same system CentreOf
        // answers in.
        hit.pt = CentreOf(i);
        hit.ti.cbSize = sizeof(hit.ti);
        hit.ti.lpszText = text;
        SendMessageW(tip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit));
        hitTexts.push_back(text);
      }
    }
    PostKey(VK_ESCAPE);
  });
  host_->Click();
  // Stops the test before the vectors are indexed; with fewer tools the loop would read past their
  // end.
  ASSERT_EQ(count, 40);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(texts[i], kNames[i]) << i;
    EXPECT_EQ(cellsOfTools[i], i) << "the tool of " << i << " lies over another cell";
    EXPECT_EQ(hitTexts[i], kNames[i]) << i;
  }
  // The trailing space in "Pale green " is part of the name and must not be trimmed.
  EXPECT_EQ(texts[35].back(), L' ');
}

TEST_F(ColorHostFixture, ClassPaletteAndFontExistOnlyWhileThePopupIsOpen) {
  CColorButton& b = host_->button;
  bool registered = false;
  UINT classStyle = 0;
  std::wstring faceName;
  std::vector<PALETTEENTRY> entries(40);
  UINT entryCount = 0;
  HWND owner = nullptr;
  LONG_PTR style = 0;
  script_.Post([&] {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    registered = GetClassInfoExW(ATL::_AtlBaseModule.GetModuleInstance(), L"ColorPicker", &wc);
    classStyle = wc.style;
    LOGFONTW lf = {};
    // The font, palette and window are gone once Click() returns, so their properties are copied
    // out here and compared later.
    GetObjectW(b.popupFont, sizeof(lf), &lf);
    faceName = lf.lfFaceName;
    entryCount = GetPaletteEntries(b.palette, 0, 40, entries.data());
    owner = b.popup.GetWindow(GW_OWNER);
    style = GetWindowLongPtrW(b.popup.m_hWnd, GWL_STYLE);
    PostKey(VK_ESCAPE);
  });
  host_->Click();
  EXPECT_TRUE(registered);
  // Masking first requires these style bits to be set while leaving the class free to have others.
  EXPECT_EQ(classStyle & 0x843u, 0x843u);
  // The owner is the dialog, not the button: Windows gives a pop-up the top-level window of the
  // one passed in, because a child window cannot own another.
  EXPECT_EQ(owner, host_->m_hWnd);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME));

  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
  EXPECT_EQ(faceName, metrics.lfMessageFont.lfFaceName) << "the message font was not read";
  ASSERT_EQ(entryCount, 40u);
  for (int i = 0; i < 40; ++i) {
    // Palette entries keep the order of ColorTable, so entry i is the colour of cell i.
    EXPECT_EQ(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue), ColorTable[i].color)
        << i;
  }
}

// ---- Drawing of the cells

TEST_F(ColorHostFixture, CellsDrawPlainChosenAndHotLooks) {
  CColorButton& b = host_->button;  // 0x5BADFF: cell 17 is the chosen one
  const int kHot = 5;
  struct Seen {
    // Samples from one 18-pixel cell: the first three pixels from its left side at mid-height, the
    // swatch's corner at (2, 2) and its middle at (9, 9).
    uint32_t outer, second, third, swatchFrame, swatch;
  };
  Seen plain = {}, chosen = {}, hot = {};
  uint32_t hotBoxOuter = 0, hotBoxRing = 0, hotBoxInside = 0;
  int hotTextPixels = 0;
  bool invalidated = true;
  script_.Post([&] {
    RECT client;
    b.popup.GetClientRect(&client);
    PixelBuffer pb(client.right, client.bottom, 0xFF00FF00);
    b.SetHotCell(kHot);
    RECT update;
    // Asked right after SetHotCell and before any message can be handled, so a pending repaint
    // could not have been painted away in between.
    invalidated = ::GetUpdateRect(b.popup.m_hWnd, &update, FALSE) != FALSE;
    // Draws one cell into the buffer and samples it there. Cell 17 is column 17 % 8 = 1 and row 17
    // / 8 = 2, so its corner lies 18 right and 36 down from the grid's.
    auto look = [&](int cell) {
      b.DrawCell(pb.dc(), cell);
      const int x = b.cellsRect.left + (cell % 8) * 18, y = b.cellsRect.top + (cell / 8) * 18;
      return Seen{pb.Rgb(x, y + 9), pb.Rgb(x + 1, y + 9), pb.Rgb(x + 2, y + 9),
                  pb.Rgb(x + 2, y + 2), pb.Rgb(x + 9, y + 9)};
    };
    // These three run while cell 5 is still hot. Making the default box hot first would give cell
    // 5 its plain look.
    plain = look(3);
    chosen = look(17);
    hot = look(kHot);
    b.SetHotCell(DEFAULT);
    b.DrawCell(pb.dc(), DEFAULT);
    const RECT d = b.defaultRect;
    // Mid-height keeps the samples on the left side of the ring, away from its corners.
    const int midY = (d.top + d.bottom) / 2;
    hotBoxOuter = pb.Rgb(d.left, midY);
    hotBoxRing = pb.Rgb(d.left + 2, midY);
    hotBoxInside = pb.Rgb(d.left + 3, d.top + 3);
    // The margin of 5 pixels leaves out the band and the ring, so only the inside of the box is
    // searched for text.
    for (int y = d.top + 5; y < d.bottom - 5; ++y)
      for (int x = d.left + 5; x < d.right - 5; ++x)
        hotTextPixels += pb.Rgb(x, y) == RgbOf(b.hotTextColor);
    PostKey(VK_ESCAPE);
  });
  host_->Click();

  const uint32_t menu = RgbOf(GetSysColor(COLOR_MENU));
  const uint32_t highlight = RgbOf(GetSysColor(COLOR_HIGHLIGHT));
  const uint32_t shadow = RgbOf(GetSysColor(COLOR_BTNSHADOW));
  const COLORREF m = GetSysColor(COLOR_MENU), h = GetSysColor(COLOR_HIGHLIGHT);
  // Chosen cells mix 207 parts of the menu colour with 48 of the highlight, channel by channel.
  // The weights add up to 255 but the shift divides by 256 and drops the fraction: 240 and 120
  // give 55440 >> 8 = 216. Recomputing it with different rounding could be off by one and fail the
  // exact comparison.
  const uint32_t chosenBack = RgbOf(RGB((GetRValue(m) * 207 + GetRValue(h) * 48) >> 8,
                                        (GetGValue(m) * 207 + GetGValue(h) * 48) >> 8,
                                        (GetBValue(m) * 207 + GetBValue(h) * 48) >> 8));

  // Plain: a 2-pixel band of the menu colour round the framed swatch.
  EXPECT_EQ(plain.outer, menu);
  EXPECT_EQ(plain.second, menu);
  EXPECT_EQ(plain.third, shadow);
  EXPECT_EQ(plain.swatchFrame, shadow);
  EXPECT_EQ(plain.swatch, RgbOf(ColorTable[3].color));
  // Chosen and hot: a highlight ring, then a ring of the look's background.
  EXPECT_EQ(chosen.outer, highlight);
  EXPECT_EQ(chosen.second, chosenBack);
  EXPECT_EQ(chosen.third, shadow);
  EXPECT_EQ(chosen.swatch, RgbOf(0x5BADFF));
  EXPECT_EQ(hot.outer, highlight);
  EXPECT_EQ(hot.second, RgbOf(b.hotBackColor));
  EXPECT_EQ(hot.swatch, RgbOf(ColorTable[kHot].color));
  // A hot text box: menu band of 2, highlight ring, hot background, text in the hot colour.
  EXPECT_EQ(hotBoxOuter, menu);
  EXPECT_EQ(hotBoxRing, highlight);
  EXPECT_EQ(hotBoxInside, RgbOf(b.hotBackColor));
  // A loose lower bound, because the number of pixels in the pure text colour depends on the font
  // and on how its edges are smoothed.
  EXPECT_GT(hotTextPixels, 10);
  // A new hot cell is drawn straight away, not by invalidating the pop-up.
  EXPECT_FALSE(invalidated);
}

TEST_F(ColorHostFixture, HoveringTheCustomBoxOrNoCellKeepsTheLastPickedColour) {
  CColorButton& b = host_->button;
  COLORREF afterCell = 0, afterCustom = 0, afterNothing = 0, afterDefault = 0;
  // Each step posts one move and reads its effect in a further step, because a posted move is
  // handled only after the running step has returned. Reading in the same step would see the
  // colour from before the move.
  script_.Post([&] {
    PostToPopup(WM_MOUSEMOVE, 0, CentreOf(5));
    script_.Post([&] {
      afterCell = b.pickedColor;
      PostToPopup(WM_MOUSEMOVE, 0, CentreOf(CUSTOM));
      script_.Post([&] {
        afterCustom = b.pickedColor;
        PostToPopup(WM_MOUSEMOVE, 0, POINT{-20, -20});
        script_.Post([&] {
          afterNothing = b.pickedColor;
          PostToPopup(WM_MOUSEMOVE, 0, CentreOf(DEFAULT));
          script_.Post([&] {
            afterDefault = b.pickedColor;
            PostKey(VK_ESCAPE);
          });
        });
      });
    });
  });
  host_->Click();
  // Only cells and the default box carry a colour of their own. The custom box and the outside
  // have none to offer, so the colour of cell 5 stays through both.
  EXPECT_EQ(afterCell, ColorTable[5].color);
  EXPECT_EQ(afterCustom, ColorTable[5].color);
  EXPECT_EQ(afterNothing, ColorTable[5].color);
  EXPECT_EQ(afterDefault, CLR_DEFAULT);
  EXPECT_EQ(b.color, 0x5BADFFu);  // Escape: nothing taken
}

TEST_F(ColorHostFixture, ButtonLooksPressedWhileThePopupIsOpen) {
  CColorButton& b = host_->button;
  BOOL activeInside = FALSE;
  script_.Post([&] {
    // The state is read inside the pop-up's loop, the only time it is set; after Click() it must
    // be cleared again.
    activeInside = b.popupActive;
    PostKey(VK_ESCAPE);
  });
  host_->Click();
  EXPECT_TRUE(activeInside);
  EXPECT_FALSE(b.popupActive);
}

// ---- Placement on the work area

struct PlacementCase {
  const char* name;
  enum Where { BottomRight, LeftOfTheWorkArea } where;
};

class PopupPlacement : public ColorHostFixture,
                       public testing::WithParamInterface<PlacementCase> {};

TEST_P(PopupPlacement, StaysOnTheWorkArea) {
  MONITORINFO mi = {};
  mi.cbSize = sizeof(mi);
  // The work area is taken from the monitor the host is on, so the expected edges hold with
  // several monitors and with a taskbar on any side.
  GetMonitorInfoW(MonitorFromWindow(host_->m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
  const RECT work = mi.rcWork;
  RECT hostRect;
  host_->GetWindowRect(&hostRect);
  const bool bottomRight = GetParam().where == PlacementCase::BottomRight;
  if (bottomRight) {
    // The host starts 60 pixels from the right edge and ends at the bottom one. The grid alone is
    // 144 wide, so the pop-up cannot fit to the right of the button's left side and has to move.
    MoveHostTo(POINT{work.right - 60, work.bottom - (hostRect.bottom - hostRect.top)});
  } else {
    MoveHostTo(POINT{work.left - 40, work.top + 100});
  }
  RECT popupRect = {}, button = {};
  // Read after the move, because the pop-up is placed relative to where the button is now.
  host_->button.GetWindowRect(&button);
  script_.Post([&] {
    host_->button.popup.GetWindowRect(&popupRect);
    PostKey(VK_ESCAPE);
  });
  host_->Click();
  if (bottomRight) {
    EXPECT_EQ(popupRect.bottom, button.top) << "directly above the button";
    // With edges of 2 pixels and a work area ending at 1920, a pop-up 148 wide would start at
    // 1772.
    EXPECT_EQ(popupRect.right, work.right) << "moved left to end at the work area's edge";
    EXPECT_LT(popupRect.left, button.left);
  } else {
    // Checks the setup itself: the pop-up only has to shift if the button really begins outside
    // the work area.
    ASSERT_LT(button.left, work.left);
    EXPECT_EQ(popupRect.left, work.left) << "moved right to start at the work area's edge";
    EXPECT_EQ(popupRect.top, button.bottom) << "still under the button";
  }
}

INSTANTIATE_TEST_SUITE_P(Popup, PopupPlacement,
                         testing::Values(PlacementCase{"NearTheBottomRightOpensAboveShiftedLeft",
                                                       PlacementCase::BottomRight},
                                         PlacementCase{"LeftOfTheWorkAreaShiftsRight",
                                                       PlacementCase::LeftOfTheWorkArea}),
                         [](const testing::TestParamInfo<PlacementCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- Palette messages reach the button

struct PaletteCase {
  const char* name;
  UINT message;
  bool fromTheButton;  // WM_PALETTECHANGED's wParam is the button itself
  bool invalidates;
};

class PaletteMessages : public ColorHostFixture, public testing::WithParamInterface<PaletteCase> {};

TEST_P(PaletteMessages, RepaintTheButtonUnlessItCausedTheChange) {
  const PaletteCase& c = GetParam();
  CColorButton& b = host_->button;
  // Starts as the opposite of what the case expects, so a script that never runs makes the test
  // fail.
  bool invalidated = !c.invalidates;
  script_.Post([&] {
    // Clears what was still waiting to be painted, so that an update region found below can only
    // come from the message.
    b.ValidateRect(nullptr);
    HWND cause = c.fromTheButton ? b.m_hWnd : host_->m_hWnd;
    // Sent, not posted, so it has been handled in full before the update region is read. It goes
    // to the pop-up although the button is the window examined: the pop-up has to pass it on.
    b.popup.SendMessage(c.message, reinterpret_cast<WPARAM>(cause), 0);
    RECT update;
    invalidated = ::GetUpdateRect(b.m_hWnd, &update, FALSE) != FALSE;
    PostKey(VK_ESCAPE);
  });
  host_->Click();
  EXPECT_EQ(invalidated, c.invalidates);
}

// A window that realizes its palette causes WM_PALETTECHANGED itself. Repainting in answer to its
// own change could set off the next one without end, hence the case that expects no repaint.
INSTANTIATE_TEST_SUITE_P(
    Popup, PaletteMessages,
    testing::Values(PaletteCase{"QueryNewPalette", WM_QUERYNEWPALETTE, false, true},
                    PaletteCase{"PaletteChangedElsewhere", WM_PALETTECHANGED, false, true},
                    PaletteCase{"PaletteChangedByTheButton", WM_PALETTECHANGED, true, false}),
    [](const testing::TestParamInfo<PaletteCase>& info) { return std::string(info.param.name); });

// ---- Other ways of ending

TEST_F(ColorHostFixture, AnotherWindowTakingTheCaptureRefuses) {
  // Created by this thread, because SetCapture works only on windows of the calling thread. It is
  // never shown; holding the capture does not need it to be visible.
  HWND thief = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
  script_.Post([&] {
    PostToPopup(WM_MOUSEMOVE, 0, CentreOf(9));
    // Runs one step later so that the move over cell 9 has been handled first: the loss of capture
    // must refuse even with a cell hot.
    script_.Post([&] { SetCapture(thief); });
  });
  host_->Click();
  // The capture still belongs to the other window, so it is given back before that window is
  // destroyed.
  ReleaseCapture();
  DestroyWindow(thief);
  EXPECT_EQ(host_->button.color, 0x5BADFFu);
  EXPECT_EQ(host_->Codes(),
            (std::vector<UINT>{COLORBTN_DROPDOWN, COLORBTN_CLOSEUP, COLORBTN_ENDCANCEL}));
  EXPECT_EQ(host_->button.popup.m_hWnd, nullptr);
}

TEST_F(ColorHostFixture, QuitMessageRefusesAndIsPostedAgain) {
  script_.Post([&] {
    PostToPopup(WM_MOUSEMOVE, 0, CentreOf(9));
    // WM_QUIT is delivered only once the queue holds no posted messages, so the move is handled
    // before it although both are requested in the same step.
    PostQuitMessage(7);
  });
  host_->Click();
  MSG msg = {};
  // The pop-up's loop has to hand WM_QUIT on to the loop outside it. Removing it here also keeps
  // it from ending the message loops of later tests in this process.
  const BOOL quitQueued = PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  EXPECT_TRUE(quitQueued);
  // The exit code must survive being posted a second time.
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(host_->button.color, 0x5BADFFu);
  EXPECT_EQ(host_->Codes().back(), COLORBTN_ENDCANCEL);
  EXPECT_EQ(host_->button.popup.m_hWnd, nullptr);
  EXPECT_EQ(host_->button.popupFont, nullptr);
}

// ---- The custom box: the standard colour dialog

BOOL CALLBACK VisitColorDialog(HWND wnd, LPARAM param) {
  wchar_t cls[16] = {};
  GetClassNameW(wnd, cls, 16);
  // The class name is shared by all standard dialogs, the host's kind included, so the red field
  // is what identifies the colour dialog. Requiring visibility holds the script back until the
  // dialog is really up.
  if (std::wstring(cls) == L"#32770" && IsWindowVisible(wnd) && GetDlgItem(wnd, 706)) {
    *reinterpret_cast<HWND*>(param) = wnd;
    // Ends the enumeration at the first match; TRUE asks for the next window.
    return FALSE;
  }
  return TRUE;
}

// The colour dialog of this thread, once it is up; null before. 706 to 708 are its red,
// green and blue fields.
HWND OpenColorDialog() {
  // Stays null when no window matches, which lets the caller use the result as its "not yet"
  // answer.
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &VisitColorDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

struct CustomCase {
  const char* name;
  // Posted to the dialog as a click on that button, so the dialog ends the way it would for a
  // user.
  int button;  // IDOK or IDCANCEL
  bool accepted;
  COLORREF end;
};

class CustomColourDialog : public ColorHostFixture,
                           public testing::WithParamInterface<CustomCase> {};

TEST_P(CustomColourDialog, AnswersTheCustomBox) {
  const CustomCase& c = GetParam();
  HWND dialog = nullptr;
  bool fullOpen = false;
  unsigned startRed = 0;
  // From no hot cell, Left reaches the custom box at once, and Enter on it opens the colour
  // dialog.
  script_.Post([&] {
    PostKey(VK_LEFT);
    PostKey(VK_RETURN);
  });
  // Runs in the colour dialog's own loop, once it is shown: red 18, green 52, blue 86.
  script_.When([&] { return (dialog = OpenColorDialog()) != nullptr; },
               [&] {
                 fullOpen = IsWindowVisible(GetDlgItem(dialog, 706)) != FALSE;
                 // Has to come before the fields are overwritten, as it shows the colour the
                 // dialog was opened with.
                 startRed = GetDlgItemInt(dialog, 706, nullptr, FALSE);
                 SetDlgItemInt(dialog, 706, 18, FALSE);
                 SetDlgItemInt(dialog, 707, 52, FALSE);
                 SetDlgItemInt(dialog, 708, 86, FALSE);
                 // Posted so that this step returns before the dialog starts to close.
                 PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED),
                              reinterpret_cast<LPARAM>(GetDlgItem(dialog, c.button)));
               });
  // Set up before Click(), which here waits on two nested loops and would not come back if the
  // colour dialog stayed open.
  HangWatchdog watchdog(20000, "the colour dialog");
  host_->Click();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(fullOpen);
  // 255 is the low byte of 0x5BADFF, the red of the button's colour.
  EXPECT_EQ(startRed, 255u) << "opened on the current colour";
  EXPECT_EQ(host_->button.color, c.end);
  EXPECT_EQ(host_->Codes().back(), c.accepted ? COLORBTN_ENDOK : COLORBTN_ENDCANCEL);
}

// On OK the colour comes from the three numbers typed into the fields; on Cancel they are dropped
// and the old colour stays, even though the fields had been changed.
INSTANTIATE_TEST_SUITE_P(
    Popup, CustomColourDialog,
    testing::Values(CustomCase{"OkTakesTheDialogsColour", IDOK, true, RGB(18, 52, 86)},
                    CustomCase{"CancelRefuses", IDCANCEL, false, 0x5BADFF}),
    [](const testing::TestParamInfo<CustomCase>& info) { return std::string(info.param.name); });

}  // namespace
