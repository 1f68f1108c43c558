#include "ParentBackground.h"

HBRUSH CreateParentBackgroundBrush(HWND child, HWND source) {
  HDC sourceDC = GetDC(source);
  RECT sourceRect = {};
  GetWindowRect(source, &sourceRect);

  // The source paints its background into a bitmap with its client origin at (0,0).
  HDC wholeDC = CreateCompatibleDC(sourceDC);
  HBITMAP whole = CreateCompatibleBitmap(sourceDC, sourceRect.right - sourceRect.left,
                                         sourceRect.bottom - sourceRect.top);
  HGDIOBJ oldWhole = SelectObject(wholeDC, whole);
  SendMessageW(source, WM_ERASEBKGND, reinterpret_cast<WPARAM>(wholeDC), 0);
  SendMessageW(source, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(wholeDC),
               PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);

  RECT childRect = {};
  GetWindowRect(child, &childRect);
  MapWindowPoints(HWND_DESKTOP, source, reinterpret_cast<POINT*>(&childRect), 2);
  const int width = childRect.right - childRect.left;
  const int height = childRect.bottom - childRect.top;

  HDC pieceDC = CreateCompatibleDC(nullptr);
  HBITMAP piece = CreateCompatibleBitmap(wholeDC, width, height);
  HGDIOBJ oldPiece = SelectObject(pieceDC, piece);
  BitBlt(pieceDC, 0, 0, width, height, wholeDC, childRect.left, childRect.top, SRCCOPY);
  SelectObject(pieceDC, oldPiece);
  SelectObject(wholeDC, oldWhole);
  // Deselected first: the brush takes a copy of the pixels, which a bitmap still selected
  // into a DC does not promise to give.
  HBRUSH brush = CreatePatternBrush(piece);

  DeleteObject(piece);
  DeleteDC(pieceDC);
  DeleteObject(whole);
  DeleteDC(wholeDC);
  ReleaseDC(source, sourceDC);
  return brush;
}

void DropBackgroundBrush(HBRUSH& brush) {
  if (brush != nullptr && DeleteObject(brush)) brush = nullptr;
}
