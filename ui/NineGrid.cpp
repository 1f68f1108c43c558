#include "NineGrid.h"

std::array<NineGridPiece, 9> NineGridPieces(const RECT& d, const RECT& s, const RECT& m) {
  const int L = m.left, T = m.top, R = m.right, B = m.bottom;
  // Widths and heights of the middle column and row, on each side.
  const int dw = d.right - R - d.left - L, dh = d.bottom - B - d.top - T;
  const int sw = s.right - R - s.left - L, sh = s.bottom - B - s.top - T;
  return {{
      {d.left, d.top, L, T, s.left, s.top, L, T},
      {d.left + L, d.top, dw, T, s.left + L, s.top, sw, T},
      {d.right - R, d.top, R, T, s.right - R, s.top, R, T},
      {d.left, d.top + T, L, dh, s.left, s.top + T, L, sh},
      {d.left + L, d.top + T, dw, dh, s.left + L, s.top + T, sw, sh},
      {d.right - R, d.top + T, R, dh, s.right - R, s.top + T, R, sh},
      {d.left, d.bottom - B, L, B, s.left, s.bottom - B, L, B},
      {d.left + L, d.bottom - B, dw, B, s.left + L, s.bottom - B, sw, B},
      {d.right - R, d.bottom - B, R, B, s.right - R, s.bottom - B, R, B},
  }};
}

void DrawNineGrid(HDC destDC, RECT dest, HDC srcDC, RECT src, RECT margins) {
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  for (const NineGridPiece& p : NineGridPieces(dest, src, margins)) {
    // A piece without size is left out rather than handed to AlphaBlend, which would fail
    // on it (or, in some GDI implementations, mirror it).
    if (p.destWidth <= 0 || p.destHeight <= 0 || p.srcWidth <= 0 || p.srcHeight <= 0) continue;
    AlphaBlend(destDC, p.destX, p.destY, p.destWidth, p.destHeight, srcDC, p.srcX, p.srcY,
               p.srcWidth, p.srcHeight, blend);
  }
}
