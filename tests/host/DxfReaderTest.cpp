// The DXF reader and writer on their own: damaged files, what is skipped, the flaws of
// other programs' files that are let pass, text encodings, and a drawing of every entity
// kind written and read back unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DxfFile.h"
#include "DxfReader.h"
#include "DxfTokenizer.h"
#include "DxfWriter.h"

using namespace dxf;

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return out;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Lines 1-4 open the section, the LINE runs from line 5 to 24, ENDSEC is 25-26, EOF 27-28.
const char* const kOneLine =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n5\n2A\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n1.0\n31\n0.0\n62\n1\n"
    "0\nENDSEC\n0\nEOF\n";

std::string Entities(const std::string& body) {
  return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

struct DamageCase {
  const char* name;
  std::function<std::string()> text;
  long line;
  const char* message;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

std::string Edited(const std::function<void(std::vector<std::string>&)>& edit) {
  std::vector<std::string> l = Lines(kOneLine);
  edit(l);
  return Join(l);
}

const DamageCase kDamages[] = {
    {"TruncatedInsideAPair", [] { return Edited([](auto& l) { l.resize(11); }); }, 12, "unexpected end of file"},
    {"TruncatedAfterAPair", [] { return Edited([](auto& l) { l.resize(12); }); }, 13, "unexpected end of file"},
    {"NoEof", [] { return Edited([](auto& l) { l.resize(26); }); }, 27, "no EOF"},
    {"EmptyFile", [] { return std::string(); }, 1, "no EOF"},
    {"LettersForAGroupCode", [] { return Edited([](auto& l) { l[10] = "abc"; }); }, 11, "invalid group code"},
    {"GroupCodeDxfDoesNotHave", [] { return Edited([](auto& l) { l[10] = "5000"; }); }, 11, "invalid group code"},
    {"EmptyGroupCode", [] { return Edited([](auto& l) { l[10] = ""; }); }, 11, "invalid group code"},
    {"NonNumericCoordinate", [] { return Edited([](auto& l) { l[11] = "1.0x"; }); }, 12, "invalid number"},
    {"EmptyCoordinate", [] { return Edited([](auto& l) { l[11] = "  "; }); }, 12, "invalid number"},
    {"NanCoordinate", [] { return Edited([](auto& l) { l[13] = "nan"; }); }, 14, "number"},
    {"InfiniteCoordinate", [] { return Edited([](auto& l) { l[15] = "-inf"; }); }, 16, "number"},
    {"OverflowingCoordinate", [] { return Edited([](auto& l) { l[17] = "1e999"; }); }, 18, "out of range"},
    {"NonNumericInteger", [] { return Edited([](auto& l) { l[23] = "red"; }); }, 24, "invalid integer"},
    {"OverflowingInteger", [] { return Edited([](auto& l) { l[23] = "99999999999999999999"; }); }, 24, "out of range"},
    {"ColourNumberOutOfRange", [] { return Edited([](auto& l) { l[23] = "300"; }); }, 24, "colour"},
    {"NonHexHandle", [] { return Edited([](auto& l) { l[7] = "2G"; }); }, 8, "invalid handle"},
    {"YBeforeX", [] { return Edited([](auto& l) { l[10] = "20"; l[12] = "10"; }); }, 11, "without group 10"},
    // A lost line puts every code where a value belongs: "0.0" is no group code.
    {"GroupCodesOutOfStep", [] { return Edited([](auto& l) { l.erase(l.begin() + 8); }); }, 11, "invalid group code"},
    {"NoSectionAround",
     [] { return std::string("0\nLINE\n8\n0\n0\nEOF\n"); }, 1, "expected SECTION"},
    {"SectionWithoutName", [] { return std::string("0\nSECTION\n0\nENDSEC\n0\nEOF\n"); }, 3, "without a name"},
    {"MissingEndsec", [] { return std::string("0\nSECTION\n2\nENTITIES\n0\nEOF\n"); }, 5, "without ENDSEC"},
    {"MissingEndsecOfSkippedSection",
     [] { return std::string("0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n0\nEOF\n"); }, 9, "without ENDSEC"},
    {"MissingEndtab",
     [] { return std::string("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n0\nENDSEC\n0\nEOF\n"); },
     13, "without ENDTAB"},
    {"BinaryDxf", [] { return std::string("AutoCAD Binary DXF\r\n\x1a\0\x01\x02", 24); }, 1, "binary"},
    {"Garbage", [] { return std::string("\x7f\x45\x4c\x46\x02\x01\x01\0\0\0", 10); }, 1, "invalid group code"},
    {"AbsurdVertexCount",
     [] { return Entities("0\nLWPOLYLINE\n90\n2000000000\n10\n0\n20\n0\n10\n1\n20\n0\n"); }, 5,
     "LWPOLYLINE has 2 vertices but says 2000000000"},
    {"NegativeVertexCount",
     [] { return Entities("0\nLWPOLYLINE\n90\n-3\n10\n0\n20\n0\n10\n1\n20\n0\n"); }, 5, "says -3"},
    {"AbsurdKnotCount",
     [] {
       return Entities("0\nSPLINE\n71\n1\n72\n999999999\n73\n2\n40\n0\n40\n0\n40\n1\n40\n1\n"
                       "10\n0\n20\n0\n10\n1\n20\n0\n");
     },
     5, "knots but says 999999999"},
    {"KnotsForTooFewControlPoints",
     [] { return Entities("0\nSPLINE\n71\n3\n40\n0\n40\n1\n10\n0\n20\n0\n10\n1\n20\n0\n"); }, 8, "too few control points"},
    {"DecreasingKnots",
     [] {
       return Entities("0\nSPLINE\n71\n1\n40\n0\n40\n1\n40\n0.5\n40\n1\n10\n0\n20\n0\n10\n1\n20\n0\n");
     },
     5, "knots decrease"},
    {"SplineDegreeOutOfRange", [] { return Entities("0\nSPLINE\n71\n400\n11\n0\n21\n0\n11\n1\n21\n0\n"); }, 8, "degree"},
    {"WeightOfZero",
     [] {
       return Entities("0\nSPLINE\n70\n4\n71\n1\n40\n0\n40\n0\n40\n1\n40\n1\n41\n1\n41\n0\n10\n0\n20\n0\n10\n1\n20\n0\n");
     },
     22, "weight"},
    {"LwPolylineWithoutVertices", [] { return Entities("0\nLWPOLYLINE\n90\n0\n70\n1\n"); }, 5, "without vertices"},
    {"NegativeWidth", [] { return Entities("0\nLWPOLYLINE\n10\n0\n20\n0\n40\n-1\n"); }, 12, "negative width"},
    {"WidthBeforeAnyVertex", [] { return Entities("0\nLWPOLYLINE\n40\n1\n10\n0\n20\n0\n"); }, 7, "before the first vertex"},
    {"PolylineWithoutSeqend",
     [] { return Entities("0\nPOLYLINE\n66\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n"); },
     15, "without SEQEND"},
    {"PolylineRunningIntoEof", [] { return std::string("0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n0\nVERTEX\n"); }, 9,
     "unexpected end of file"},
    {"VertexOutsideAPolyline", [] { return Entities("0\nVERTEX\n10\n0\n20\n0\n"); }, 5, "outside a POLYLINE"},
    {"CircleWithoutRadius", [] { return Entities("0\nCIRCLE\n10\n0\n20\n0\n"); }, 5, "without a radius"},
    {"ArcWithNegativeRadius", [] { return Entities("0\nARC\n10\n0\n20\n0\n40\n-2\n50\n0\n51\n90\n"); }, 12, "radius"},
    {"EllipseRatioAboveOne",
     [] { return Entities("0\nELLIPSE\n10\n0\n20\n0\n11\n1\n21\n0\n40\n2\n"); }, 16, "axis ratio"},
    {"InsertOfUndefinedBlock", [] { return Entities("0\nINSERT\n2\nNowhere\n10\n0\n20\n0\n"); }, 5, "undefined block"},
    {"BlockInsertingItself",
     [] {
       return std::string(
           "0\nSECTION\n2\nBLOCKS\n"
           "0\nBLOCK\n2\nA\n10\n0\n20\n0\n0\nINSERT\n2\nB\n10\n0\n20\n0\n0\nENDBLK\n"
           "0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nINSERT\n2\nA\n10\n1\n20\n0\n0\nENDBLK\n"
           "0\nENDSEC\n0\nEOF\n");
     },
     31, "inserts itself"},
    {"BlockWithoutEndblk",
     [] { return std::string("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nA\n0\nLINE\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n"); },
     15, "without ENDBLK"},
    {"LayerColourZero",
     [] {
       return std::string("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n62\n0\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n");
     },
     14, "layer colour"},
    {"DuplicateLayer",
     [] {
       return std::string(
           "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nWalls\n0\nLAYER\n2\nWALLS\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n");
     },
     13, "duplicate layer"},
    {"HeaderHandseedNotHex",
     [] { return std::string("0\nSECTION\n2\nHEADER\n9\n$HANDSEED\n5\nZZ\n0\nENDSEC\n0\nEOF\n"); }, 8, "invalid handle"},
};

class DxfDamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(DxfDamageTest, StopsAtTheDamageWithItsLine) {
  const DamageCase& c = GetParam();
  std::string text = c.text();
  try {
    ReadDxf(text);
    FAIL() << "read without complaint";
  } catch (const DxfError& e) {
    EXPECT_EQ(e.line(), c.line) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

TEST_P(DxfDamageTest, OpeningDiscardsTheDrawingWithTheMessage) {
  const DamageCase& c = GetParam();
  std::wstring messages;
  AcDbDatabase* db = OpenDxfBytes(c.text(), messages);
  EXPECT_EQ(db, nullptr);
  delete db;
  std::wstring head = L"Invalid or incomplete DXF input on line " + std::to_wstring(c.line) + L": ";
  EXPECT_EQ(messages.rfind(head, 0), 0u) << std::string(messages.begin(), messages.end());
  EXPECT_NE(messages.find(L" -- drawing discarded.\n"), std::wstring::npos);
}

INSTANTIATE_TEST_SUITE_P(Damages, DxfDamageTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// A damage that lies in a skipped part is a damage all the same.
TEST(DxfReaderTest, OwnHandlesMustStillBeHandles) {
  EXPECT_THROW(ReadDxf("0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nRoot\n0\nENDSEC\n0\nEOF\n"), DxfError);
}

TEST(DxfReaderTest, PointersThatAreNotHandlesAreReadAsNoneAndCounted) {
  Drawing d = ReadDxf(
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n5\nA\n0\nDIMSTYLE\n105\n40\n330\nA\n2\nStandard\n340\nStandard\n"
      "0\nENDTAB\n0\nTABLE\n2\nLAYER\n0\nLAYER\n5\n10\n2\nP\n390\n\n347\n123456789ABCDEF01\n0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\n20\n330\n*Model_Space\n2\nB\n0\nENDBLK\n"
      "0\nBLOCK\n5\n21\n330\n1e\n2\nC\n0\nENDBLK\n0\nENDSEC\n0\nEOF\n");
  // A name, an empty value, a number too long for a handle, and a block's owner by name.
  EXPECT_EQ(d.ignoredPointers, 4);
  EXPECT_EQ(d.renumberedHandles, 0);
  ASSERT_EQ(d.blocks.size(), 2u);
  EXPECT_EQ(d.blocks[0].handle, 0u);
  EXPECT_EQ(d.blocks[1].handle, 0x1Eu);
  ASSERT_EQ(d.layers.size(), 1u);
  EXPECT_EQ(d.layers[0].handle, 0x10u);
}

TEST(DxfReaderTest, AnObjectWithAHandleTakenBeforeIsKeptWithoutIt) {
  Drawing d = ReadDxf(
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n5\n2\n0\nLAYER\n5\n10\n2\nA\n0\nLAYER\n5\n2\n2\nB\n0\nENDTAB\n"
      "0\nTABLE\n2\nBLOCK_RECORD\n0\nBLOCK_RECORD\n5\n1F\n2\n*Model_Space\n0\nBLOCK_RECORD\n5\n10\n2\nBolt\n"
      "0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\n30\n330\n10\n2\nBolt\n0\nENDBLK\n5\n31\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n5\n2A\n10\n0\n20\n0\n11\n1\n21\n0\n"
      "0\nCIRCLE\n5\n2a\n10\n0\n20\n0\n40\n1\n"
      "0\nPOLYLINE\n5\n40\n66\n1\n0\nVERTEX\n5\n10\n10\n0\n20\n0\n0\nVERTEX\n5\n41\n10\n1\n20\n0\n"
      "0\nSEQEND\n5\n1F\n0\nENDSEC\n0\nEOF\n");
  // B (2, the table's), the block record Bolt (10, layer A's), the circle, the vertex, the SEQEND.
  EXPECT_EQ(d.renumberedHandles, 5);
  ASSERT_EQ(d.layers.size(), 2u);
  EXPECT_EQ(d.layers[0].handle, 0x10u);
  EXPECT_EQ(d.layers[1].handle, 0u);
  ASSERT_EQ(d.entities.size(), 3u);
  EXPECT_EQ(d.entities[0].handle, 0x2Au);
  EXPECT_EQ(d.entities[1].handle, 0u);
  EXPECT_EQ(std::get<Circle>(d.entities[1].geometry).radius, 1.0);
  const Polyline2d& p = std::get<Polyline2d>(d.entities[2].geometry);
  EXPECT_EQ(d.entities[2].handle, 0x40u);
  ASSERT_EQ(p.vertices.size(), 2u);
  EXPECT_EQ(p.vertices[0].handle, 0u);
  EXPECT_EQ(p.vertices[1].handle, 0x41u);
  EXPECT_EQ(p.seqendHandle, 0u);
  // The block's pointer to its record is ambiguous now: the block gets a new handle.
  EXPECT_EQ(d.modelSpaceHandle, 0x1Fu);
  ASSERT_EQ(d.blocks.size(), 1u);
  EXPECT_EQ(d.blocks[0].handle, 0u);
}

TEST(DxfReaderTest, AZeroNormalIsTheDefault) {
  Drawing d = ReadDxf(Entities(
      "0\nCIRCLE\n10\n0\n20\n0\n40\n1\n210\n0\n220\n0\n230\n0\n"
      "0\nSPLINE\n210\n0.0\n220\n0.0\n230\n0.0\n71\n1\n40\n0\n40\n0\n40\n1\n40\n1\n10\n0\n20\n0\n10\n1\n20\n1\n"
      "0\nARC\n10\n0\n20\n0\n40\n1\n50\n0\n51\n90\n210\n0\n220\n0\n230\n-2\n"));
  ASSERT_EQ(d.entities.size(), 3u);
  EXPECT_EQ(d.entities[0].extrusion, (Vec3{0, 0, 1}));
  EXPECT_EQ(d.entities[1].extrusion, (Vec3{0, 0, 1}));
  EXPECT_EQ(d.entities[2].extrusion, (Vec3{0, 0, -1}));
}

TEST(DxfReaderTest, DegenerateCurvesAreReadForTheBuilderToSkip) {
  Drawing d = ReadDxf(Entities(
      "0\nARC\n10\n1\n20\n1\n40\n0\n50\n0\n51\n90\n"
      "0\nCIRCLE\n10\n1\n20\n1\n40\n0.0\n"
      "0\nELLIPSE\n10\n0\n20\n0\n11\n0\n21\n0\n40\n0.5\n"
      "0\nELLIPSE\n10\n0\n20\n0\n11\n2\n21\n0\n40\n0\n"
      "0\nLINE\n10\n3\n20\n3\n11\n3\n21\n3\n"));
  EXPECT_EQ(d.entities.size(), 5u);
}

TEST(DxfReaderTest, OpeningCountsWhatWasLetPassInOneLine) {
  const std::string text =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n5\n2\n0\nLAYER\n5\n10\n2\nA\n390\nNormal\n0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n5\n2A\n330\nModel\n8\nA\n10\n0\n20\n0\n11\n1\n21\n0\n"
      "0\nLINE\n5\n2A\n8\nA\n10\n1\n20\n0\n11\n1\n21\n1\n"
      "0\nARC\n5\n10\n10\n1\n20\n1\n40\n0\n50\n0\n51\n90\n"
      "0\nCIRCLE\n5\n2\n10\n5\n20\n5\n40\n1\n"
      "0\nSPLINE\n71\n3\n74\n2\n11\n1\n21\n1\n11\n1\n21\n1\n"
      "0\nENDSEC\n0\nEOF\n";
  std::wstring messages;
  std::unique_ptr<AcDbDatabase> db(OpenDxfBytes(text, messages));
  ASSERT_TRUE(db);
  EXPECT_EQ(messages, L"2 pointers ignored, 3 duplicate handles renumbered, 2 degenerate entities skipped.\n");
  // The singular, and nothing at all for a file without flaws.
  messages.clear();
  db.reset(OpenDxfBytes(Entities("0\nLINE\n340\nx\n10\n0\n20\n0\n11\n1\n21\n0\n0\nCIRCLE\n5\n2A\n10\n0\n20\n0\n40\n1\n"
                                 "0\nARC\n5\n2A\n10\n0\n20\n0\n40\n1\n50\n0\n51\n90\n"
                                 "0\nCIRCLE\n10\n0\n20\n0\n40\n0\n"),
                        messages));
  ASSERT_TRUE(db);
  EXPECT_EQ(messages, L"1 pointer ignored, 1 duplicate handle renumbered, 1 degenerate entity skipped.\n");
  messages.clear();
  db.reset(OpenDxfBytes(kOneLine, messages));
  ASSERT_TRUE(db);
  EXPECT_EQ(messages, L"");
}

TEST(DxfReaderTest, DropsCommentsWhereverTheyStand) {
  Drawing d = ReadDxf(
      "999\ntop\n0\nSECTION\n999\nbefore the name\n2\nENTITIES\n0\nLINE\n999\nin the line\n10\n1\n20\n2\n"
      "11\n3\n999\nbetween x and y\n21\n4\n999\nafter the line\n0\nENDSEC\n999\nbefore EOF\n0\nEOF\n");
  ASSERT_EQ(d.entities.size(), 1u);
  const Line& l = std::get<Line>(d.entities[0].geometry);
  EXPECT_EQ(l.end.x, 3.0);
  EXPECT_EQ(l.end.y, 4.0);
}

TEST(DxfReaderTest, NamesLoseTheBlanksAfterThem) {
  Drawing d = ReadDxf(
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nWalls  \n0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nBolt \n0\nENDBLK\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\nWalls\t\n2\nBolt   \n10\n0\n20\n0\n"
      "0\nTEXT\n8\nWalls\n7\nStandard \n1\nkept  \n0\nENDSEC\n0\nEOF\n");
  ASSERT_EQ(d.layers.size(), 1u);
  EXPECT_EQ(d.layers[0].name, L"Walls");
  ASSERT_EQ(d.blocks.size(), 1u);
  EXPECT_EQ(d.blocks[0].name, L"Bolt");
  ASSERT_EQ(d.entities.size(), 2u);
  EXPECT_EQ(d.entities[0].layer, L"Walls");
  EXPECT_EQ(std::get<Insert>(d.entities[0].geometry).block, L"Bolt");
  // A text's own blanks are its own.
  EXPECT_EQ(std::get<Text>(d.entities[1].geometry).text, L"kept  ");
  EXPECT_EQ(std::get<Text>(d.entities[1].geometry).style, L"Standard");
}

TEST(DxfReaderTest, ReadsTheBaseFileOfTheDamages) {
  Drawing d = ReadDxf(kOneLine);
  ASSERT_EQ(d.entities.size(), 1u);
  const Line& l = std::get<Line>(d.entities[0].geometry);
  EXPECT_EQ(d.entities[0].handle, 0x2Au);
  EXPECT_EQ(d.entities[0].color, 1);
  EXPECT_EQ(l.end.x, 1.0);
  EXPECT_EQ(d.entities[0].line, 5);
}

TEST(DxfReaderTest, FollowsBlocksNestedDeeperThanAStackWouldGo) {
  const int kDepth = 50000;
  std::string text = "0\nSECTION\n2\nBLOCKS\n";
  for (int i = 0; i < kDepth; ++i) {
    text += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n10\n0\n20\n0\n";
    if (i + 1 < kDepth) text += "0\nINSERT\n2\nB" + std::to_string(i + 1) + "\n10\n1\n20\n0\n";
    text += "0\nENDBLK\n";
  }
  text += "0\nENDSEC\n0\nEOF\n";
  Drawing d = ReadDxf(text);
  EXPECT_EQ(d.blocks.size(), static_cast<std::size_t>(kDepth));
  // The same chain closed into a ring is refused, at the insert that closes it.
  std::string ring = text;
  std::string last = "2\nB" + std::to_string(kDepth - 1) + "\n10\n0\n20\n0\n";
  ring.replace(ring.rfind(last), last.size(), last + "0\nINSERT\n2\nB0\n10\n0\n20\n0\n");
  EXPECT_THROW(ReadDxf(ring), DxfError);
}

TEST(DxfReaderTest, AcceptsCrLfBlanksCommentsAndAByteOrderMark) {
  std::string text = "\xEF\xBB\xBF  0\r\nSECTION\r\n  2\r\nENTITIES\r\n999\r\na comment\r\n  0\r\nLINE\r\n 10\r\n  1.5 \r\n"
                     " 20\r\n+2\r\n 11\r\n 3e0\r\n 21\r\n-4\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\nanything after EOF";
  Drawing d = ReadDxf(text);
  ASSERT_EQ(d.entities.size(), 1u);
  const Line& l = std::get<Line>(d.entities[0].geometry);
  EXPECT_EQ(l.start.x, 1.5);
  EXPECT_EQ(l.start.y, 2.0);
  EXPECT_EQ(l.end.x, 3.0);
  EXPECT_EQ(l.end.y, -4.0);
}

TEST(DxfReaderTest, CountsWhatItSkips) {
  Drawing d = ReadDxf(
      "0\nSECTION\n2\nMINE\n0\nX\n1\ny\n0\nENDSEC\n"
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nODD\n0\nODD\n2\nx\n0\nENDTAB\n"
      "0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nDASHED\n0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nMTEXT\n1\nx\n0\nMTEXT\n1\ny\n0\nHATCH\n2\nSOLID\n0\nLINE\n10\n0\n20\n0\n"
      "11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n");
  EXPECT_EQ(d.entities.size(), 1u);
  EXPECT_EQ(d.skippedSections, (std::map<std::string, int>{{"MINE", 1}}));
  EXPECT_EQ(d.skippedTables, (std::map<std::string, int>{{"ODD", 1}}));
  EXPECT_EQ(d.skippedEntities, (std::map<std::string, int>{{"HATCH", 1}, {"MTEXT", 2}}));
}

TEST(DxfReaderTest, DecodesUtf8FromAc1021AndTheCodePageBefore) {
  Drawing utf8 = ReadDxf(
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n\xC3\x84 \\U+03A9\n0\nENDSEC\n0\nEOF\n");
  EXPECT_EQ(std::get<Text>(utf8.entities[0].geometry).text, L"\u00C4 \u03A9");
  Drawing ansi = ReadDxf(
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1251\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n\xC4\xE0\n0\nENDSEC\n0\nEOF\n");
  EXPECT_EQ(std::get<Text>(ansi.entities[0].geometry).text, L"\u0414\u0430");
  EXPECT_EQ(ansi.version, "AC1015");
  // Some programs write a later version with the text still in the code page.
  Drawing late = ReadDxf(
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n9\n$DWGCODEPAGE\n3\nANSI_1252\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\nM\xFC\x6Cler\n0\nTEXT\n1\nM\xC3\xBCller\n0\nENDSEC\n0\nEOF\n");
  EXPECT_EQ(std::get<Text>(late.entities[0].geometry).text, L"M\u00FCller");
  EXPECT_EQ(std::get<Text>(late.entities[1].geometry).text, L"M\u00FCller");
}

TEST(DxfReaderTest, TakesLayerStatesFromFlagsAndTheColourSign) {
  Drawing d = ReadDxf(
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
      "0\nLAYER\n5\n11\n2\nA\n70\n5\n62\n-3\n420\n1193046\n"
      "0\nLAYER\n5\n12\n2\nB\n70\n0\n62\n7\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n");
  ASSERT_EQ(d.layers.size(), 2u);
  EXPECT_TRUE(d.layers[0].off);
  EXPECT_TRUE(d.layers[0].frozen);
  EXPECT_TRUE(d.layers[0].locked);
  EXPECT_EQ(d.layers[0].color, 3);
  EXPECT_EQ(d.layers[0].trueColor, 0x123456);
  EXPECT_EQ(d.layers[0].handle, 0x11u);
  EXPECT_FALSE(d.layers[1].off || d.layers[1].frozen || d.layers[1].locked);
}

TEST(DxfWriterTest, RealsReadBackExactly) {
  const double values[] = {0.1, 1.0 / 3.0, -2.5, 1e-300, 1e300, 123456789.123456789, 5e-324,
                           std::nextafter(1.0, 2.0), -0.0};
  for (double v : values) {
    std::string s = FormatReal(v);
    EXPECT_EQ(ParseReal(s, 1), v) << s;
    EXPECT_NE(s.find_first_of(".e"), std::string::npos) << s;
  }
}

// One entity of each kind, with extrusions, colours and layer states.
Drawing EveryKind() {
  Drawing d;
  d.version = "AC1027";
  d.handseed = 0x500;
  Layer a{L"Walls", 1, kNoTrueColor, false, false, false, 0x20};
  Layer b{L"Hidden \u00C4", 4, 0x102030, true, true, true, 0x21};
  d.layers = {Layer{L"0"}, a, b};
  auto add = [&](std::uint64_t h, Geometry g, Vec3 extrusion = Vec3{0, 0, 1}) {
    Entity e;
    e.handle = h;
    e.layer = h % 2 ? L"Walls" : L"Hidden \u00C4";
    e.color = static_cast<int>(h % 7);
    e.extrusion = extrusion;
    e.geometry = std::move(g);
    d.entities.push_back(std::move(e));
    return &d.entities.back();
  };
  add(0x100, Line{{0.1, 0.2, 0.3}, {1.0 / 3, 2, -5}, 0.5}, Vec3{0, 0, -1});
  add(0x101, Circle{{1, 2, 3}, 0.75, 0});
  add(0x102, Arc{{-1, 2, 0}, 2, 350, 10, 0}, Vec3{0.6, 0, 0.8});
  add(0x103, Ellipse{{1, 1, 0}, {3, 4, 0}, 0.25, 0.5, 4.5});
  Spline s;
  s.flags = 4 | 8;
  s.degree = 2;
  s.knots = {0, 0, 0, 1, 1, 1};
  s.weights = {1, 0.7071067811865476, 1};
  s.controlPoints = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  s.fitPoints = {{1, 0, 0}, {0, 1, 0}};
  s.hasStartTangent = true;
  s.startTangent = {0, 1, 0};
  add(0x104, s);
  LwPolyline lw;
  lw.closed = true;
  lw.elevation = 2.5;
  lw.vertices = {{0, 0, 0.1, 0.2, 0.5}, {4, 0, 0.2, 0.3, 0}, {4, 3, 0, 0, -1}};
  add(0x105, lw, Vec3{0, 0, -1});
  Polyline2d p2;
  p2.flags = 4;
  p2.curveType = 6;
  p2.elevation = -1;
  p2.vertices = {Vertex{{0, 0, -1}, 0, 0, 0, 0, 16, 0x107}, Vertex{{1, 1, -1}, 0, 0, 0, 0, 16, 0x108},
                 Vertex{{0.5, 0.4, -1}, 0.1, 0.2, 0.3, 45, 8 | 2, 0x109}};
  p2.seqendHandle = 0x10A;
  add(0x106, p2);
  Polyline3d p3;
  p3.flags = 8 | 1;
  p3.vertices = {Vertex{{0, 0, 0}, 0, 0, 0, 0, 0, 0x10C}, Vertex{{1, 2, 3}, 0, 0, 0, 0, 0, 0x10D}};
  p3.seqendHandle = 0x10E;
  add(0x10B, p3);
  add(0x10F, Text{{1, 2, 0}, 2.5, 30, L"Text \u03A9", L"Standard"});
  Entity* ins = add(0x110, Insert{L"Bolt", {5, 5, 0}, {2, 2, 1}, 45});
  ins->paperSpace = true;
  ins->trueColor = 0x5BADFF;
  ins->lineWeight = 35;
  ins->linetypeScale = 2.5;
  Block bolt;
  bolt.name = L"Bolt";
  bolt.base = {1, 1, 0};
  bolt.handle = 0x30;
  Entity c;
  c.handle = 0x31;
  c.geometry = Circle{{0, 0, 0}, 1, 0};
  bolt.entities.push_back(c);
  d.blocks.push_back(bolt);
  d.modelSpaceHandle = 0x1F;
  d.paperSpaceHandle = 0x1B;
  return d;
}

void ExpectSameGeometry(const Geometry& a, const Geometry& b) {
  ASSERT_EQ(a.index(), b.index());
  std::visit(
      [&](const auto& ga) {
        using T = std::decay_t<decltype(ga)>;
        const T& gb = std::get<T>(b);
        if constexpr (std::is_same_v<T, Line>) {
          EXPECT_EQ(ga.start, gb.start);
          EXPECT_EQ(ga.end, gb.end);
          EXPECT_EQ(ga.thickness, gb.thickness);
        } else if constexpr (std::is_same_v<T, Circle>) {
          EXPECT_EQ(ga.center, gb.center);
          EXPECT_EQ(ga.radius, gb.radius);
        } else if constexpr (std::is_same_v<T, Arc>) {
          EXPECT_EQ(ga.center, gb.center);
          EXPECT_EQ(ga.startAngle, gb.startAngle);
          EXPECT_EQ(ga.endAngle, gb.endAngle);
        } else if constexpr (std::is_same_v<T, Ellipse>) {
          EXPECT_EQ(ga.majorAxis, gb.majorAxis);
          EXPECT_EQ(ga.ratio, gb.ratio);
          EXPECT_EQ(ga.startParam, gb.startParam);
          EXPECT_EQ(ga.endParam, gb.endParam);
        } else if constexpr (std::is_same_v<T, Spline>) {
          EXPECT_EQ(ga.flags, gb.flags);
          EXPECT_EQ(ga.knots, gb.knots);
          EXPECT_EQ(ga.weights, gb.weights);
          ASSERT_EQ(ga.controlPoints.size(), gb.controlPoints.size());
          for (std::size_t i = 0; i < ga.controlPoints.size(); ++i) EXPECT_EQ(ga.controlPoints[i], gb.controlPoints[i]);
          ASSERT_EQ(ga.fitPoints.size(), gb.fitPoints.size());
          EXPECT_EQ(ga.hasStartTangent, gb.hasStartTangent);
          EXPECT_EQ(ga.hasEndTangent, gb.hasEndTangent);
        } else if constexpr (std::is_same_v<T, LwPolyline>) {
          EXPECT_EQ(ga.closed, gb.closed);
          EXPECT_EQ(ga.elevation, gb.elevation);
          ASSERT_EQ(ga.vertices.size(), gb.vertices.size());
          for (std::size_t i = 0; i < ga.vertices.size(); ++i) {
            EXPECT_EQ(ga.vertices[i].x, gb.vertices[i].x);
            EXPECT_EQ(ga.vertices[i].bulge, gb.vertices[i].bulge);
            EXPECT_EQ(ga.vertices[i].startWidth, gb.vertices[i].startWidth);
            EXPECT_EQ(ga.vertices[i].endWidth, gb.vertices[i].endWidth);
          }
        } else if constexpr (std::is_same_v<T, Polyline2d> || std::is_same_v<T, Polyline3d>) {
          EXPECT_EQ(ga.flags & 0xFF, gb.flags & 0xFF);
          EXPECT_EQ(ga.curveType, gb.curveType);
          EXPECT_EQ(ga.seqendHandle, gb.seqendHandle);
          ASSERT_EQ(ga.vertices.size(), gb.vertices.size());
          for (std::size_t i = 0; i < ga.vertices.size(); ++i) {
            EXPECT_EQ(ga.vertices[i].position, gb.vertices[i].position);
            EXPECT_EQ(ga.vertices[i].flags & ~32, gb.vertices[i].flags & ~32);
            EXPECT_EQ(ga.vertices[i].handle, gb.vertices[i].handle);
            EXPECT_EQ(ga.vertices[i].bulge, gb.vertices[i].bulge);
            EXPECT_EQ(ga.vertices[i].endWidth, gb.vertices[i].endWidth);
          }
        } else if constexpr (std::is_same_v<T, Text>) {
          EXPECT_EQ(ga.position, gb.position);
          EXPECT_EQ(ga.text, gb.text);
          EXPECT_EQ(ga.height, gb.height);
          EXPECT_EQ(ga.rotation, gb.rotation);
        } else if constexpr (std::is_same_v<T, Insert>) {
          EXPECT_EQ(ga.block, gb.block);
          EXPECT_EQ(ga.position, gb.position);
          EXPECT_EQ(ga.scale, gb.scale);
          EXPECT_EQ(ga.rotation, gb.rotation);
        }
      },
      a);
}

TEST(DxfWriterTest, EveryKindReadsBackUnchanged) {
  Drawing d = EveryKind();
  std::string text = WriteDxf(d);
  Drawing r = ReadDxf(text);
  EXPECT_EQ(r.version, "AC1027");
  EXPECT_TRUE(r.skippedEntities.empty());
  EXPECT_TRUE(r.skippedSections.empty());
  EXPECT_TRUE(r.skippedTables.empty());
  ASSERT_EQ(r.layers.size(), d.layers.size());
  for (std::size_t i = 0; i < d.layers.size(); ++i) {
    EXPECT_EQ(r.layers[i].name, d.layers[i].name);
    EXPECT_EQ(r.layers[i].color, d.layers[i].color);
    EXPECT_EQ(r.layers[i].trueColor, d.layers[i].trueColor);
    EXPECT_EQ(r.layers[i].off, d.layers[i].off);
    EXPECT_EQ(r.layers[i].frozen, d.layers[i].frozen);
    EXPECT_EQ(r.layers[i].locked, d.layers[i].locked);
  }
  ASSERT_EQ(r.entities.size(), d.entities.size());
  for (std::size_t i = 0; i < d.entities.size(); ++i) {
    SCOPED_TRACE(EntityTypeName(d.entities[i]));
    const Entity& a = d.entities[i];
    const Entity& b = r.entities[i];
    EXPECT_EQ(a.handle, b.handle);
    EXPECT_EQ(a.layer, b.layer);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.trueColor, b.trueColor);
    EXPECT_EQ(a.lineWeight, b.lineWeight);
    EXPECT_EQ(a.linetypeScale, b.linetypeScale);
    EXPECT_EQ(a.paperSpace, b.paperSpace);
    EXPECT_EQ(a.extrusion, b.extrusion);
    ExpectSameGeometry(a.geometry, b.geometry);
  }
  ASSERT_EQ(r.blocks.size(), 1u);
  EXPECT_EQ(r.blocks[0].name, L"Bolt");
  EXPECT_EQ(r.blocks[0].handle, 0x30u);
  EXPECT_EQ(r.blocks[0].base, (Vec3{1, 1, 0}));
  ASSERT_EQ(r.blocks[0].entities.size(), 1u);
  EXPECT_EQ(r.modelSpaceHandle, 0x1Fu);
  EXPECT_EQ(r.paperSpaceHandle, 0x1Bu);
  // The file's own objects lie past every handle of the drawing.
  EXPECT_GT(r.handseed, 0x500u);
}

TEST(DxfWriterTest, TheFileHasNoDuplicateHandleEvenWhenTheSeedIsLow) {
  Drawing d = EveryKind();
  d.handseed = 1;  // below the drawing's own handles
  Drawing r = ReadDxf(WriteDxf(d));  // a duplicate would throw
  EXPECT_GT(r.handseed, 0x110u);
}

}  // namespace
