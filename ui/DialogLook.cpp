#include "DialogLook.h"

#include "AppContext.h"
#include "GResource.h"

HFONT CreateBoldDialogFont(HWND dialog) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  LOGFONTW lf = {};
  if (font == nullptr || GetObjectW(font, sizeof(lf), &lf) == 0) return nullptr;
  lf.lfWeight += 700;
  return CreateFontIndirectW(&lf);
}

void ReplaceSkinBitmap(HBITMAP& bitmap, const GResource* skin) {
  if (skin == nullptr || skin->bitmap == nullptr) return;
  HBITMAP made = nullptr;
  if (skin->bitmap->GetHBITMAP(Gdiplus::Color(0, 0, 0, 0), &made) != Gdiplus::Ok) return;
  if (bitmap != nullptr && bitmap != made) DeleteObject(bitmap);
  bitmap = made;
}

int ChildRightEdge(HWND dialog, HWND child) {
  RECT rc = {};
  GetWindowRect(child, &rc);
  MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rc), 2);
  return rc.right;
}

void FillPanes(HDC dc, const RECT& client, int splitX) {
  const RECT left = {client.left, client.top, splitX, client.bottom};
  const RECT right = {splitX, client.top, client.right, client.bottom};
  if (g_hbrLeftPane != nullptr) FillRect(dc, &left, g_hbrLeftPane);
  if (g_hbrRightPane != nullptr) FillRect(dc, &right, g_hbrRightPane);
}
