// The nine-grid: which piece of the source goes where, and what AlphaBlend makes of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "NineGrid.h"
#include "PixelBuffer.h"

// Outside the anonymous namespace, where GoogleTest looks for them beside the type.
inline bool operator==(const NineGridPiece& a, const NineGridPiece& b) {
  return a.destX == b.destX && a.destY == b.destY && a.destWidth == b.destWidth &&
         a.destHeight == b.destHeight && a.srcX == b.srcX && a.srcY == b.srcY &&
         a.srcWidth == b.srcWidth && a.srcHeight == b.srcHeight;
}

inline void PrintTo(const NineGridPiece& p, std::ostream* os) {
  *os << "dest " << p.destX << "," << p.destY << " " << p.destWidth << "x" << p.destHeight
      << " src " << p.srcX << "," << p.srcY << " " << p.srcWidth << "x" << p.srcHeight;
}

namespace {

const char* const kPieceNames[9] = {"top-left", "top",         "top-right", "left",        "centre",
                                    "right",    "bottom-left", "bottom",    "bottom-right"};

// ---- Geometry

struct GeometryCase {
  const char* name;
  RECT dest, src, margins;
  NineGridPiece expected[9];
};

const GeometryCase kGeometry[] = {
    // A 170 x 54 skin frame into a 100 x 30 button: the middle stretches, corners stay 2 x 2.
    {"Larger",
     {10, 20, 110, 50},
     {170, 0, 340, 54},
     {2, 2, 2, 2},
     {{10, 20, 2, 2, 170, 0, 2, 2},
      {12, 20, 96, 2, 172, 0, 166, 2},
      {108, 20, 2, 2, 338, 0, 2, 2},
      {10, 22, 2, 26, 170, 2, 2, 50},
      {12, 22, 96, 26, 172, 2, 166, 50},
      {108, 22, 2, 26, 338, 2, 2, 50},
      {10, 48, 2, 2, 170, 52, 2, 2},
      {12, 48, 96, 2, 172, 52, 166, 2},
      {108, 48, 2, 2, 338, 52, 2, 2}}},
    // Four different margins, so that no two can be swapped unnoticed.
    {"AsymmetricMargins",
     {0, 0, 40, 20},
     {0, 0, 20, 12},
     {3, 1, 5, 7},
     {{0, 0, 3, 1, 0, 0, 3, 1},
      {3, 0, 32, 1, 3, 0, 12, 1},
      {35, 0, 5, 1, 15, 0, 5, 1},
      {0, 1, 3, 12, 0, 1, 3, 4},
      {3, 1, 32, 12, 3, 1, 12, 4},
      {35, 1, 5, 12, 15, 1, 5, 4},
      {0, 13, 3, 7, 0, 5, 3, 7},
      {3, 13, 32, 7, 3, 5, 12, 7},
      {35, 13, 5, 7, 15, 5, 5, 7}}},
    // Exactly the corners: the middle row and column have no size.
    {"EqualToCorners",
     {0, 0, 4, 4},
     {0, 0, 20, 10},
     {2, 2, 2, 2},
     {{0, 0, 2, 2, 0, 0, 2, 2},
      {2, 0, 0, 2, 2, 0, 16, 2},
      {2, 0, 2, 2, 18, 0, 2, 2},
      {0, 2, 2, 0, 0, 2, 2, 6},
      {2, 2, 0, 0, 2, 2, 16, 6},
      {2, 2, 2, 0, 18, 2, 2, 6},
      {0, 2, 2, 2, 0, 8, 2, 2},
      {2, 2, 0, 2, 2, 8, 16, 2},
      {2, 2, 2, 2, 18, 8, 2, 2}}},
    // Smaller than the corners: negative middle sizes, overlapping corners.
    {"SmallerThanCorners",
     {5, 5, 8, 8},
     {0, 0, 20, 10},
     {2, 2, 2, 2},
     {{5, 5, 2, 2, 0, 0, 2, 2},
      {7, 5, -1, 2, 2, 0, 16, 2},
      {6, 5, 2, 2, 18, 0, 2, 2},
      {5, 7, 2, -1, 0, 2, 2, 6},
      {7, 7, -1, -1, 2, 2, 16, 6},
      {6, 7, 2, -1, 18, 2, 2, 6},
      {5, 6, 2, 2, 0, 8, 2, 2},
      {7, 6, -1, 2, 2, 8, 16, 2},
      {6, 6, 2, 2, 18, 8, 2, 2}}},
};

class NineGridGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(NineGridGeometry, PiecesInDrawingOrder) {
  const GeometryCase& c = GetParam();
  const auto pieces = NineGridPieces(c.dest, c.src, c.margins);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(c.expected[i], pieces[i]) << kPieceNames[i];
}

INSTANTIATE_TEST_SUITE_P(Cases, NineGridGeometry, testing::ValuesIn(kGeometry),
                         [](const testing::TestParamInfo<GeometryCase>& info) {
                           return std::string(info.param.name);
                         });

// Pieces of a destination at least as large as its corners cover it exactly once, and their
// sources cover the source rectangle exactly once.
TEST(NineGridGeometry, PiecesTileBothRectangles) {
  const RECT src = {7, 3, 47, 33};
  const RECT margins = {3, 1, 5, 7};
  for (const RECT& dest : {RECT{0, 0, 8, 8}, RECT{2, 4, 60, 19}, RECT{-5, -5, 100, 80}}) {
    const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    std::vector<int> destHits(dw * dh, 0), srcHits(40 * 30, 0);
    for (const NineGridPiece& p : NineGridPieces(dest, src, margins)) {
      for (int y = 0; y < p.destHeight; ++y)
        for (int x = 0; x < p.destWidth; ++x)
          ++destHits[(p.destY - dest.top + y) * dw + (p.destX - dest.left + x)];
      for (int y = 0; y < p.srcHeight; ++y)
        for (int x = 0; x < p.srcWidth; ++x)
          ++srcHits[(p.srcY - src.top + y) * 40 + (p.srcX - src.left + x)];
    }
    for (int hits : destHits) ASSERT_EQ(1, hits) << "destination " << dw << " x " << dh;
    for (int hits : srcHits) ASSERT_EQ(1, hits);
  }
}

// ---- Pixels

// The source: 20 x 12 with margins 3, 2, 4, 5. Every corner pixel has a colour of its own;
// edge pixels vary only across their edge (so a stretch along it cannot change them); the
// centre is half transparent, premultiplied.
const RECT kSrc = {0, 0, 20, 12};
const RECT kMargins = {3, 2, 4, 5};
const uint32_t kCentre = 0x80402010;  // alpha 128 over colour 0x804020
const uint32_t kBackground = 0x00C0C0C0;

int Region(int v, int low, int high) { return v < low ? 0 : v >= high ? 2 : 1; }

uint32_t SourcePixel(int x, int y) {
  const int col = Region(x, kMargins.left, kSrc.right - kMargins.right);
  const int row = Region(y, kMargins.top, kSrc.bottom - kMargins.bottom);
  if (col == 1 && row == 1) return kCentre;
  if (col != 1 && row != 1) return 0xFF000000u | ((row * 3 + col) << 20) | (x << 8) | y;
  if (col == 1) return 0xFF800000u | (row << 12) | y;  // top or bottom edge
  return 0xFF900000u | (col << 12) | (x << 8);         // left or right edge
}

// What per-pixel-alpha source-over makes of a premultiplied source over an opaque pixel.
uint32_t Over(uint32_t src, uint32_t dst) {
  const uint32_t a = src >> 24;
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    out |= std::min<uint32_t>(255, s + (d * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
  }
  return true;
}

class NineGridPixels : public testing::TestWithParam<RECT> {};

TEST_P(NineGridPixels, CornersUnscaledEdgesStretchedPiecesWithoutSizeMissing) {
  const RECT dest = GetParam();
  PixelBuffer source(20, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) source.Set(x, y, SourcePixel(x, y));
  PixelBuffer target(64, 44, kBackground);

  // The expected picture: the pieces painted in order, each of them only when it has a
  // size; a source pixel is the one at the same place across the stretch direction.
  std::vector<uint32_t> expected(64 * 44, kBackground);
  for (const NineGridPiece& p : NineGridPieces(dest, kSrc, kMargins)) {
    if (p.destWidth <= 0 || p.destHeight <= 0 || p.srcWidth <= 0 || p.srcHeight <= 0) continue;
    for (int y = 0; y < p.destHeight; ++y) {
      for (int x = 0; x < p.destWidth; ++x) {
        const int sx = p.srcX + x * p.srcWidth / p.destWidth;
        const int sy = p.srcY + y * p.srcHeight / p.destHeight;
        uint32_t& px = expected[(p.destY + y) * 64 + p.destX + x];
        px = Over(SourcePixel(sx, sy), px) & 0xFFFFFF;
      }
    }
  }

  DrawNineGrid(target.dc(), dest, source.dc(), kSrc, kMargins);

  int mismatches = 0;
  for (int y = 0; y < 44; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (!Near(expected[y * 64 + x], target.Rgb(x, y)) && ++mismatches <= 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << ": expected " << std::hex
                      << (expected[y * 64 + x] & 0xFFFFFF) << ", got " << target.Rgb(x, y);
      }
    }
  }
  EXPECT_EQ(0, mismatches);
}

INSTANTIATE_TEST_SUITE_P(Destinations, NineGridPixels,
                         testing::Values(RECT{5, 6, 55, 36},     // larger than the corners
                                         RECT{5, 6, 12, 13},     // exactly the corners
                                         RECT{5, 6, 10, 10},     // smaller than the corners
                                         RECT{30, 3, 33, 41}));  // narrower, but taller

}  // namespace
