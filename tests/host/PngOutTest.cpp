// PNGOUT: a drawing's picture, read back pixel by pixel: entities in their colours (by
// index, by layer, true colour), polylines as wide as their width, hidden layers left out,
// zoomed to the extents.
#include <windows.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>
#include <gtest/gtest.h>

#include "AciColors.h"
#include "HostTestSupport.h"
#include "PngOut.h"
#include "SceneRenderer.h"

using namespace hosttest;

namespace {

// The probes in the first test depend on these coordinates, so change both together. The true
// colour 6008319 is 0x5BADFF, which the probes spell as RGB(0x5B, 0xAD, 0xFF).
const char* const kDrawing =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
    "0\nLAYER\n2\nBlue\n70\n0\n62\n5\n"
    "0\nLAYER\n2\nHidden\n70\n0\n62\n-6\n"
    "0\nLAYER\n2\nIce\n70\n1\n62\n6\n"
    "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    // a red line along the bottom and a green one along the top: the extents
    "0\nLINE\n8\n0\n62\n1\n10\n0\n20\n0\n11\n100\n21\n0\n"
    "0\nLINE\n8\n0\n62\n3\n10\n0\n20\n50\n11\n100\n21\n50\n"
    // by layer: blue
    "0\nLINE\n8\nBlue\n10\n0\n20\n40\n11\n100\n21\n40\n"
    // a polyline 4 units wide in true colour
    "0\nLWPOLYLINE\n8\n0\n420\n6008319\n90\n2\n43\n4\n10\n10\n20\n25\n10\n90\n20\n25\n"
    // tapering from nothing to 6 units, in yellow
    "0\nLWPOLYLINE\n8\n0\n62\n2\n90\n2\n10\n10\n20\n10\n40\n0\n41\n6\n10\n90\n20\n10\n"
    // on a layer that is off, and on one that is frozen: not drawn
    "0\nCIRCLE\n8\nHidden\n62\n1\n10\n50\n20\n33\n40\n3\n"
    "0\nCIRCLE\n8\nIce\n62\n1\n10\n30\n20\n33\n40\n3\n"
    "0\nENDSEC\n0\nEOF\n";

// Keeps GDI+ running for as long as the object lives. Every GDI+ object, such as a Bitmap, has to
// be destroyed before the shutdown in the destructor.
class GdiplusRun {
 public:
  GdiplusRun() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
  }
  ~GdiplusRun() { Gdiplus::GdiplusShutdown(m_token); }

 private:
  ULONG_PTR m_token = 0;
};

// Repacks the GDI+ colour as a COLORREF, dropping alpha, so it can be compared with RGB() values.
COLORREF PixelAt(Gdiplus::Bitmap& bitmap, POINT p) {
  Gdiplus::Color c;
  bitmap.GetPixel(p.x, p.y, &c);
  return RGB(c.GetR(), c.GetG(), c.GetB());
}

// Writes red first, as in 5BADFF, so a failed comparison reads as a familiar colour; the raw
// COLORREF holds red in its lowest byte.
std::string Hex(COLORREF c) {
  char buf[16];
  snprintf(buf, sizeof buf, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

// Gives each test a freshly built scene and an emptied folder to write into. GDI+ starts with the
// fixture's construction, before SetUp, and stops after TearDown, so a Bitmap local to a test body
// always lies within its lifetime.
class PngOutTest : public testing::Test {
 protected:
  void SetUp() override {
    m_db = Open(kDrawing);
    // A fatal failure here leaves SetUp before BuildScene is given a null database, and the test
    // body is then skipped.
    ASSERT_TRUE(m_db);
    m_scene = BuildScene(m_db.get());
    m_folder = ScratchFolder(L"png");
    m_path = m_folder + L"\\picture.png";
  }
  // A Bitmap keeps its file open, but one local to the test body is gone by now, so the picture
  // can be deleted.
  void TearDown() override { RemoveScratchFolder(m_folder); }
  std::wstring m_folder;
  std::unique_ptr<AcDbDatabase> m_db;
  Scene m_scene;
  std::wstring m_path;
  GdiplusRun m_gdiplus;
};

TEST_F(PngOutTest, DrawsEntitiesInTheirColoursZoomedToTheExtents) {
  const int w = 400, h = 200;
  std::wstring error;
  ASSERT_TRUE(WriteScenePng(m_scene, m_path, w, h, error)) << Narrow(error);
  Gdiplus::Bitmap bitmap(m_path.c_str());
  ASSERT_EQ(bitmap.GetLastStatus(), Gdiplus::Ok);
  ASSERT_EQ(bitmap.GetWidth(), static_cast<UINT>(w));
  ASSERT_EQ(bitmap.GetHeight(), static_cast<UINT>(h));

  // The extents are the two lines (and half the width of nothing wider): 100 x 50.
  EXPECT_DOUBLE_EQ(m_scene.minX, 0.0);
  EXPECT_DOUBLE_EQ(m_scene.maxX, 100.0);
  EXPECT_DOUBLE_EQ(m_scene.minY, 0.0);
  EXPECT_DOUBLE_EQ(m_scene.maxY, 50.0);
  // Has to use the size given to WriteScenePng, since the probes find their pixels through this
  // view. Here the margin is 8, leaving 184 pixels for 50 units: a scale of 3.68, at which the 100
  // units of width take 368 of the 400 pixels.
  SceneView view = ZoomExtents(m_scene, w, h);
  // The drawing fills the picture but for a margin: its height is the tighter side.
  EXPECT_NEAR(50.0 * view.scale, h - 2 * std::max(2.0, h * 0.04), 1e-9);
  // Drawing y grows upwards and pixel y downwards, so the top right corner has the smaller pixel
  // y.
  POINT bottomLeft = view.ToPixel({0, 0}), topRight = view.ToPixel({100, 50});
  EXPECT_GT(bottomLeft.x, 0);
  EXPECT_LT(topRight.x, w - 1);
  EXPECT_GT(topRight.y, 0);
  EXPECT_LT(bottomLeft.y, h - 1);

  // Points are in drawing units. The wide polyline covers y from 23 to 27, so 26.4 and 23.6 lie
  // about two pixels inside its edges and 28 lies outside. The tapering one is 5.6 wide at x = 85,
  // reaching 2.8 above its centre line at y = 10, but under 0.4 wide at x = 15. The circles are
  // probed at y = 36, the top of their outline, because their centres would show background even
  // if they were drawn.
  struct Probe {
    const char* what;
    ScenePoint at;
    COLORREF color;
  } probes[] = {
      {"red line (index 1)", {50, 0}, RGB(255, 0, 0)},
      {"green line (index 3)", {50, 50}, RGB(0, 255, 0)},
      {"line by layer (layer colour 5)", {50, 40}, RGB(0, 0, 255)},
      {"wide polyline, on its centre line", {50, 25}, RGB(0x5B, 0xAD, 0xFF)},
      {"wide polyline, inside its width", {50, 26.4}, RGB(0x5B, 0xAD, 0xFF)},
      {"wide polyline, inside its width below", {50, 23.6}, RGB(0x5B, 0xAD, 0xFF)},
      {"beyond the wide polyline's width", {50, 28}, kSceneBackground},
      {"tapering polyline where it is wide", {85, 12}, AciToRgb(2)},
      {"above the tapering polyline where it is narrow", {15, 12}, kSceneBackground},
      {"circle on a layer that is off", {50, 36}, kSceneBackground},
      {"circle on a frozen layer", {30, 36}, kSceneBackground},
      {"empty drawing area", {75, 45}, kSceneBackground},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(Hex(PixelAt(bitmap, view.ToPixel(p.at))), Hex(p.color)) << p.what;
  }
  EXPECT_EQ(Hex(PixelAt(bitmap, POINT{0, 0})), Hex(kSceneBackground)) << "the margin";
}

TEST_F(PngOutTest, WritesARealPngFile) {
  std::wstring error;
  ASSERT_TRUE(WriteScenePng(m_scene, m_path, 64, 32, error)) << Narrow(error);
  std::string bytes = ReadFile(Narrow(m_path));
  // The signature takes 8 bytes and the IHDR chunk 25, so a file with picture data must be longer
  // than 33.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  // PNG stores numbers with the highest byte first. The casts keep bytes from 0x80 up from being
  // sign-extended. Width starts at 16, after the signature, chunk length and chunk type, and
  // height follows at 20.
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  EXPECT_EQ(be32(16), 64);
  EXPECT_EQ(be32(20), 32);
}

TEST_F(PngOutTest, RefusesSizesOutOfRangeAndPathsThatCannotBeWritten) {
  std::wstring error;
  EXPECT_FALSE(WriteScenePng(m_scene, m_path, 0, 100, error));
  // One past the limit, to pin down the boundary itself; the check below expects the message to
  // speak of a range.
  EXPECT_FALSE(WriteScenePng(m_scene, m_path, 100, kPngMaxSize + 1, error));
  EXPECT_NE(error.find(L"between"), std::wstring::npos);
  // Without this the last check could pass on the text left by the size error.
  error.clear();
  EXPECT_FALSE(WriteScenePng(m_scene, L"Q:\\no\\such\\folder\\x.png", 100, 100, error));
  EXPECT_FALSE(error.empty());
}

TEST(SceneViewTest, AnEmptyDrawingOrASinglePointSitsInTheMiddle) {
  Scene empty;
  SceneView v = ZoomExtents(empty, 200, 100);
  // With no extents there is nothing to divide by, so the scale falls back to 1 and the origin
  // lands in the middle.
  EXPECT_EQ(v.scale, 1.0);
  POINT c = v.ToPixel({0, 0});
  EXPECT_EQ(c.x, 100);
  EXPECT_EQ(c.y, 50);
  Scene dot;
  dot.Extend(7, 8);
  v = ZoomExtents(dot, 200, 100);
  c = v.ToPixel({7, 8});
  EXPECT_EQ(c.x, 100);
  EXPECT_EQ(c.y, 50);
  // A horizontal line: only its width limits the zoom.
  Scene line;
  line.Extend(0, 5);
  line.Extend(10, 5);
  v = ZoomExtents(line, 200, 100);
  // The margin is 4 pixels on each side, 0.04 of the height of 100, so 10 units fill 192 pixels at
  // a scale of 19.2. The zero height must not enter the division.
  EXPECT_NEAR(10 * v.scale, 200 - 2 * 4.0, 1e-9);
}

TEST(AciColorsTest, KnowsTheStandardColours) {
  EXPECT_EQ(AciToRgb(1), RGB(255, 0, 0));
  EXPECT_EQ(AciToRgb(2), RGB(255, 255, 0));
  EXPECT_EQ(AciToRgb(3), RGB(0, 255, 0));
  EXPECT_EQ(AciToRgb(4), RGB(0, 255, 255));
  EXPECT_EQ(AciToRgb(5), RGB(0, 0, 255));
  EXPECT_EQ(AciToRgb(6), RGB(255, 0, 255));
  EXPECT_EQ(AciToRgb(7), RGB(255, 255, 255));
  EXPECT_EQ(AciToRgb(8), RGB(128, 128, 128));
  EXPECT_EQ(AciToRgb(10), RGB(255, 0, 0));
  EXPECT_EQ(AciToRgb(11), RGB(255, 128, 128));
  EXPECT_EQ(AciToRgb(250), RGB(51, 51, 51));
  // Index 0 and numbers beyond the table give white, the same as index 7.
  EXPECT_EQ(AciToRgb(0), RGB(255, 255, 255));
  EXPECT_EQ(AciToRgb(999), RGB(255, 255, 255));
  AcCmColor byLayer, byBlock, index, rgb;
  byLayer.setByLayer();
  byBlock.setByBlock();
  index.setColorIndex(1);
  rgb.setRGB(1, 2, 3);
  // The second argument answers for by-layer and the third for by-block; they differ so that a
  // mix-up shows. The index and true colour cases pass 0 for both, so their results can only come
  // from the colour itself.
  EXPECT_EQ(ResolveColor(byLayer, RGB(9, 9, 9), RGB(8, 8, 8)), RGB(9, 9, 9));
  EXPECT_EQ(ResolveColor(byBlock, RGB(9, 9, 9), RGB(8, 8, 8)), RGB(8, 8, 8));
  EXPECT_EQ(ResolveColor(index, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(ResolveColor(rgb, 0, 0), RGB(1, 2, 3));
}

}  // namespace
