// The resource script's dialogs, icon and web page address as the test module holds them
// (ui_test_dialogs.rc includes the product's fragment): the compiled templates item by item,
// the dialogs they make, the icon's images.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../res/resource.h"
#include "TestModule.h"

namespace {

// ---- Reading a compiled DLGTEMPLATEEX

struct Reader {
  const uint8_t* p;
  const uint8_t* end;

  uint16_t Word() {
    uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
    p += 2;
    return v;
  }
  uint32_t Dword() {
    uint32_t lo = Word();
    return lo | (uint32_t(Word()) << 16);
  }
  std::wstring String() {
    std::wstring s;
    for (uint16_t c = Word(); c != 0; c = Word()) s += static_cast<wchar_t>(c);
    return s;
  }
  // A string, or an ordinal written as "#n".
  std::wstring StringOrOrdinal() {
    if (p[0] == 0xFF && p[1] == 0xFF) {
      Word();
      return L"#" + std::to_wstring(Word());
    }
    return String();
  }
  // A window class, by name in capitals: the predefined ones may come as ordinals.
  std::wstring ClassName() {
    std::wstring s = StringOrOrdinal();
    if (s == L"#128") return L"BUTTON";
    if (s == L"#129") return L"EDIT";
    if (s == L"#130") return L"STATIC";
    for (wchar_t& c : s) c = static_cast<wchar_t>(towupper(c));
    return s;
  }
  void AlignDword(const uint8_t* base) {
    while ((p - base) % 4) ++p;
  }
};

struct Item {
  int id;
  std::wstring cls;
  uint32_t style, exStyle;
  int x, y, cx, cy;
  std::wstring text;
};

struct Template {
  uint32_t style = 0, exStyle = 0;
  int cx = 0, cy = 0;
  std::wstring title, face;
  int points = 0, weight = 0, italic = 0, charset = 0;
  std::vector<Item> items;
};

bool ReadTemplate(int id, Template& t) {
  HRSRC info = FindResourceW(TestModuleHandle(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5));
  if (!info) return false;
  const auto* base =
      static_cast<const uint8_t*>(LockResource(LoadResource(TestModuleHandle(), info)));
  Reader r{base, base + SizeofResource(TestModuleHandle(), info)};
  if (r.Word() != 1 || r.Word() != 0xFFFF) return false;  // DLGTEMPLATEEX
  r.Dword();                                              // help id
  t.exStyle = r.Dword();
  t.style = r.Dword();
  const int count = r.Word();
  r.Word();
  r.Word();
  t.cx = static_cast<int16_t>(r.Word());
  t.cy = static_cast<int16_t>(r.Word());
  r.StringOrOrdinal();  // menu
  r.StringOrOrdinal();  // class
  t.title = r.String();
  if (t.style & DS_SETFONT) {
    t.points = r.Word();
    t.weight = r.Word();
    t.italic = *r.p++;
    t.charset = *r.p++;
    t.face = r.String();
  }
  for (int i = 0; i < count; ++i) {
    r.AlignDword(base);
    Item item;
    r.Dword();  // help id
    item.exStyle = r.Dword();
    item.style = r.Dword();
    item.x = static_cast<int16_t>(r.Word());
    item.y = static_cast<int16_t>(r.Word());
    item.cx = static_cast<int16_t>(r.Word());
    item.cy = static_cast<int16_t>(r.Word());
    item.id = static_cast<int>(r.Dword());
    item.cls = r.ClassName();
    item.text = r.StringOrOrdinal();
    r.p += r.Word();  // creation data
    t.items.push_back(item);
  }
  return r.p <= r.end;
}

// ---- The templates

struct TemplateCase {
  const char* name;
  int id;
  int cx, cy;
  std::vector<Item> items;  // in template order
};

const uint32_t kChildVisible = WS_CHILD | WS_VISIBLE;

const TemplateCase kTemplates[] = {
    {"Main",
     IDD_MAIN,
     175,
     125,
     {{IDC_EXIT, L"BUTTON", 0x50010001, 0, 111, 63, 53, 17, L"CLOSE"},
      {IDC_ABOUT, L"BUTTON", 0x50010000, 0, 111, 45, 53, 17, L"ABOUT"},
      {IDC_SELECT, L"BUTTON", 0x50010000, 0, 111, 9, 53, 17, L"SELECT"},
      {IDC_START, L"BUTTON", 0x50010000, 0, 14, 42, 69, 22, L"START!"},
      {IDC_RESULT_TEXT, L"STATIC", 0x50020201, 0, 12, 21, 72, 14, L"Static"},
      {IDC_STATUS_TEXT, L"STATIC", 0x50020200, 0, 6, 108, 98, 9, L"Static"},
      {IDC_STATUS_CAPTION, L"STATIC", 0x50020200, 0, 6, 97, 98, 9, L"Static"},
      {IDC_MAIN_DIVIDER, L"STATIC", 0x50000012, 0, 97, 0, 1, 89, L""},
      {IDC_SETTINGS, L"BUTTON", 0x50010000, 0, 111, 27, 53, 17, L"SETTINGS"},
      {IDC_STRIP_TOP, L"STATIC", 0x40000012, 0, 0, 89, 174, 1, L""},
      {IDC_LINK_AREA, L"STATIC", 0x40000007, 0, 112, 95, 52, 26, L""}}},
    {"Settings",
     IDD_SETTINGS,
     216,
     102,
     {{IDC_CLOSE, L"BUTTON", kChildVisible | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 152, 77, 53, 17,
       L"CLOSE"},
      {IDC_APPLY, L"BUTTON", kChildVisible | WS_TABSTOP | BS_PUSHBUTTON, 0, 152, 7, 53, 17,
       L"APPLY"},
      {IDC_DEFAULT, L"BUTTON", kChildVisible | WS_TABSTOP | BS_PUSHBUTTON, 0, 152, 25, 53, 17,
       L"DEFAULT"},
      {IDC_TOLERANCE, L"EDIT", kChildVisible | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL,
       WS_EX_CLIENTEDGE, 14, 15, 45, 12, L""},
      {IDC_TOLERANCE_LABEL, L"STATIC", kChildVisible | WS_GROUP | SS_LEFT, 0, 63, 17, 69, 8,
       L"Tolerance"},
      {IDC_WIDTH, L"EDIT", kChildVisible | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL,
       WS_EX_CLIENTEDGE, 14, 34, 45, 12, L""},
      {IDC_WIDTH_LABEL, L"STATIC", kChildVisible | WS_GROUP | SS_LEFT, 0, 63, 36, 69, 8,
       L"Polyline width"},
      {IDC_SETTINGS_DIVIDER, L"STATIC", kChildVisible | SS_ETCHEDFRAME, 0, 138, 0, 1, 102, L""},
      {IDC_COLOR, L"BUTTON", kChildVisible | WS_TABSTOP | BS_PUSHBUTTON, 0, 14, 53, 45, 12,
       L"COLOR"},
      {IDC_COLOR_LABEL, L"STATIC", kChildVisible | WS_GROUP | SS_LEFT, 0, 63, 55, 69, 8,
       L"Polyline color"}}},
    {"About",
     IDD_ABOUT,
     172,
     118,
     {{IDC_ABOUTBOX_CLOSE, L"BUTTON", kChildVisible | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 106, 91, 53,
       17, L"OK"},
      {IDC_ABOUTBOX_LOGO, L"STATIC", WS_CHILD | SS_BLACKFRAME, 0, 12, 11, 66, 57, L""},
      {IDC_ABOUTBOX_TITLE, L"STATIC", kChildVisible | WS_GROUP | SS_LEFT, 0, 6, 76, 81, 8,
       L"Rimtrace (Pello)"},
      {IDC_ABOUTBOX_NOTICE, L"STATIC", kChildVisible | WS_GROUP | SS_LEFT, 0, 6, 96, 81, 8,
       L"Copyright \u00A9 Pello"},
      {IDC_ABOUTBOX_DIVIDER, L"STATIC", kChildVisible | SS_ETCHEDFRAME, 0, 92, 0, 1, 116, L""},
      {IDC_ABOUTBOX_BUILD, L"STATIC", kChildVisible | WS_GROUP | SS_LEFT, 0, 6, 86, 81, 8,
       L"Build:"}}},
};

class DialogTemplates : public testing::TestWithParam<TemplateCase> {};

TEST_P(DialogTemplates, HoldTheItemsOfTheDialog) {
  const TemplateCase& c = GetParam();
  Template t;
  ASSERT_TRUE(ReadTemplate(c.id, t)) << "template " << c.id;
  // WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS, and no WS_POPUP.
  EXPECT_EQ(0x00C800C8u, t.style);
  EXPECT_EQ(0u, t.style & WS_POPUP);
  EXPECT_EQ(0u, t.exStyle);
  EXPECT_EQ(c.cx, t.cx);
  EXPECT_EQ(c.cy, t.cy);
  EXPECT_EQ(L"", t.title);
  EXPECT_EQ(L"MS Shell Dlg", t.face);
  EXPECT_EQ(10, t.points);
  EXPECT_EQ(0, t.weight);
  EXPECT_EQ(0, t.italic);
  EXPECT_EQ(1, t.charset);

  ASSERT_EQ(c.items.size(), t.items.size());
  for (size_t i = 0; i < c.items.size(); ++i) {
    const Item& want = c.items[i];
    const Item& got = t.items[i];
    SCOPED_TRACE("item " + std::to_string(i) + ", id " + std::to_string(want.id));
    EXPECT_EQ(want.id, got.id);
    EXPECT_EQ(want.cls, got.cls);
    EXPECT_EQ(want.style, got.style);
    EXPECT_EQ(want.exStyle, got.exStyle);
    EXPECT_EQ(want.x, got.x);
    EXPECT_EQ(want.y, got.y);
    EXPECT_EQ(want.cx, got.cx);
    EXPECT_EQ(want.cy, got.cy);
    EXPECT_EQ(want.text, got.text);
  }
}

INSTANTIATE_TEST_SUITE_P(Script, DialogTemplates, testing::ValuesIn(kTemplates),
                         [](const testing::TestParamInfo<TemplateCase>& info) {
                           return std::string(info.param.name);
                         });

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG;
}

// A dialog made from each template with an owner is a top-level window without a parent, so
// a label's parent chain ends at the dialog; the texts that stay as the template has them fit
// their items on one line in the dialog's font.
TEST(DialogTemplates, MakeDialogsWithoutParentWhoseTextsFit) {
  HWND owner = CreateWindowExW(0, L"Static", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  const struct {
    int dialog;
    std::vector<std::pair<int, std::wstring>> texts;
  } cases[] = {
      {IDD_MAIN, {}},
      {IDD_SETTINGS,
       {{IDC_TOLERANCE_LABEL, L"Tolerance"},
        {IDC_WIDTH_LABEL, L"Polyline width"},
        {IDC_COLOR_LABEL, L"Polyline color"}}},
      {IDD_ABOUT,
       {{IDC_ABOUTBOX_TITLE, L"Rimtrace (Pello)"},
        {IDC_ABOUTBOX_NOTICE, L"Copyright \u00A9 Pello"},
        {IDC_ABOUTBOX_BUILD, L"Build: 1.0.0.10"}}},  // as the About dialog fills it in
  };
  for (const auto& c : cases) {
    HWND dialog = CreateDialogParamW(TestModuleHandle(), MAKEINTRESOURCEW(c.dialog), owner,
                                     PlainDialogProc, 0);
    ASSERT_NE(nullptr, dialog) << "template " << c.dialog;
    EXPECT_EQ(nullptr, GetParent(dialog)) << "template " << c.dialog;
    EXPECT_EQ(owner, GetWindow(dialog, GW_OWNER)) << "template " << c.dialog;
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    for (const auto& [id, text] : c.texts) {
      RECT rc;
      GetClientRect(GetDlgItem(dialog, id), &rc);
      SIZE size;
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
      EXPECT_LE(size.cx, rc.right) << "item " << id;
      EXPECT_LE(size.cy, rc.bottom + 2) << "item " << id;  // descenders may touch the edge
    }
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    DestroyWindow(dialog);
  }
  DestroyWindow(owner);
}

// ---- Icon and web page

#pragma pack(push, 2)
struct GroupIconEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

TEST(ResourceScript, IconHolds32And16PixelImagesWithAlpha) {
  HRSRC info = FindResourceW(TestModuleHandle(), MAKEINTRESOURCEW(IDI_MAIN), RT_GROUP_ICON);
  ASSERT_NE(nullptr, info);
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(TestModuleHandle(), info)));
  const WORD count = *reinterpret_cast<const WORD*>(data + 4);
  ASSERT_EQ(2, count);
  std::vector<int> sizes;
  for (int i = 0; i < count; ++i) {
    const auto* e = reinterpret_cast<const GroupIconEntry*>(data + 6 + 14 * i);
    EXPECT_EQ(e->width, e->height);
    EXPECT_EQ(32, e->bitCount);
    sizes.push_back(e->width);
  }
  EXPECT_EQ((std::vector<int>{32, 16}), sizes);

  // Loaded at each size the main dialog asks for: a picture with a transparent corner and
  // an opaque middle.
  for (int size : {32, 16}) {
    HICON icon = static_cast<HICON>(LoadImageW(TestModuleHandle(), MAKEINTRESOURCEW(IDI_MAIN),
                                               IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    ASSERT_NE(nullptr, icon) << size;
    ICONINFO ii = {};
    ASSERT_TRUE(GetIconInfo(icon, &ii));
    BITMAP bm = {};
    GetObjectW(ii.hbmColor, sizeof(bm), &bm);
    EXPECT_EQ(size, bm.bmWidth);
    EXPECT_EQ(size, bm.bmHeight);

    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size;
    bi.bmiHeader.biHeight = -size;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> px(size * size);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, ii.hbmColor, 0, size, px.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(0u, px[0] >> 24) << size;
    EXPECT_EQ(0xFFu, px[(size / 2) * size + size / 2] >> 24) << size;
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    DestroyIcon(icon);
  }
}

TEST(ResourceScript, WebPageAddressIsAnHttpsAddress) {
  wchar_t address[256] = {};
  const int length = LoadStringW(TestModuleHandle(), IDS_WEB_PAGE, address, 256);
  ASSERT_GT(length, 8);
  EXPECT_EQ(0, std::wstring(address).rfind(L"https://", 0)) << address;
  EXPECT_EQ(std::wstring::npos, std::wstring(address).find_first_of(L" \t\"")) << address;
}

}  // namespace
