#pragma once
#include <windows.h>

#include <array>

// One piece of a nine-grid: where it goes and where it comes from, each as x, y, width,
// height (a rectangle smaller than its margins gives pieces of zero or negative size).
struct NineGridPiece {
  int destX, destY, destWidth, destHeight;
  int srcX, srcY, srcWidth, srcHeight;
};

// The nine pieces in drawing order: top-left, top, top-right, left, centre, right,
// bottom-left, bottom, bottom-right. margins holds the left, top, right and bottom border
// widths; corners keep their size, edges stretch along their length, the centre both ways.
std::array<NineGridPiece, 9> NineGridPieces(const RECT& dest, const RECT& src, const RECT& margins);

// Draws the source rectangle of srcDC (a memory DC holding a 32-bit premultiplied bitmap)
// into the destination rectangle of destDC with one per-pixel-alpha AlphaBlend per piece.
// Pieces of zero or negative size are simply missing.
void DrawNineGrid(HDC destDC, RECT dest, HDC srcDC, RECT src, RECT margins);
