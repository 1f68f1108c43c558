// getSplitCurves: pieces in order that make up the curve, the caller owning them.
#include <functional>

#include "db_test_support.h"

namespace {

// Runs getSplitCurves over a table of curves and checks the returned pieces against each row. A
// row makes its curve, and the parameterised test splits it at the row's points, then compares
// piece count, class and end points. Lengths and midpoints are checked as well, because matching
// ends alone do not prove that the pieces cover the curve. Two separate tests cover what a piece
// inherits from its polyline and which inputs are refused.
const double kRoot2 = 1.41421356237309504880;

// The table is filled during static initialisation, so curves and classes are stored as functions
// and only called once a test runs. Each call of make gives a new curve that the caller must
// delete.
struct SplitCase {
  const char* name;
  std::function<AcDbCurve*()> make;
  std::vector<AcGePoint3d> points;
  AcRxClass* (*pieceClass)();
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> pieces;  // start and end of each piece, in order
};

AcDbCurve* line10() { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)); }
AcDbCurve* halfCircleArc() { return new AcDbArc(AcGePoint3d(0, 0, 0), 1.0, 0.0, kGePi); }
AcDbCurve* unitCircle() { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0); }
// The third number of each vertex is its bulge, here 0 for straight sides. The outline starts at
// the origin and has length 8.
AcDbCurve* square() { return makePolyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true); }

// Pieces follow the curve's direction, whatever the order of the points; end points and repeats
// add no piece. An open curve with n distinct inner points gives n + 1 pieces, a closed one gives
// n, since the last piece runs through the curve's start. On the square, (1,0) lies at distance 1
// and (2,1) at 3, so the pieces measure 2 and 6. With normal -Z, angle 0 points along -X, hence
// the arc starting at (-1,0,0).
const SplitCase kSplits[] = {
    {"LineAtOnePoint", line10, {{4, 0, 0}}, &AcDbLine::desc, {{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {10, 0, 0}}}},
    {"LineAtTwoPointsUnsorted", line10, {{7, 0, 0}, {3, 0, 0}}, &AcDbLine::desc,
     {{{0, 0, 0}, {3, 0, 0}}, {{3, 0, 0}, {7, 0, 0}}, {{7, 0, 0}, {10, 0, 0}}}},
    {"LineAtEndAndInside", line10, {{5, 0, 0}, {10, 0, 0}}, &AcDbLine::desc,
     {{{0, 0, 0}, {5, 0, 0}}, {{5, 0, 0}, {10, 0, 0}}}},
    {"LineAtItsEndsOnly", line10, {{0, 0, 0}, {10, 0, 0}}, &AcDbLine::desc, {{{0, 0, 0}, {10, 0, 0}}}},
    {"LineAtOnePointTwice", line10, {{4, 0, 0}, {4, 0, 0}}, &AcDbLine::desc,
     {{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {10, 0, 0}}}},
    {"ArcAtOnePoint", halfCircleArc, {{0, 1, 0}}, &AcDbArc::desc, {{{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {-1, 0, 0}}}},
    {"ArcAtTwoPoints", halfCircleArc, {{kRoot2 / 2, kRoot2 / 2, 0}, {-kRoot2 / 2, kRoot2 / 2, 0}}, &AcDbArc::desc,
     {{{1, 0, 0}, {kRoot2 / 2, kRoot2 / 2, 0}},
      {{kRoot2 / 2, kRoot2 / 2, 0}, {-kRoot2 / 2, kRoot2 / 2, 0}},
      {{-kRoot2 / 2, kRoot2 / 2, 0}, {-1, 0, 0}}}},
    {"ArcMinusZAtOnePoint",
     [] { return new AcDbArc(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, -1), 1.0, 0.0, kGePi / 2); },
     {{-kRoot2 / 2, kRoot2 / 2, 0}}, &AcDbArc::desc,
     {{{-1, 0, 0}, {-kRoot2 / 2, kRoot2 / 2, 0}}, {{-kRoot2 / 2, kRoot2 / 2, 0}, {0, 1, 0}}}},
    {"ArcAcrossZeroAtZero", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 1.0, 1.5 * kGePi, 0.5 * kGePi); },
     {{1, 0, 0}}, &AcDbArc::desc, {{{0, -1, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}}}},
    {"CircleAtTwoPoints", unitCircle, {{0, 1, 0}, {0, -1, 0}}, &AcDbArc::desc,
     {{{0, 1, 0}, {0, -1, 0}}, {{0, -1, 0}, {0, 1, 0}}}},
    {"CircleAtItsStartAndOpposite", unitCircle, {{-1, 0, 0}, {1, 0, 0}}, &AcDbArc::desc,
     {{{1, 0, 0}, {-1, 0, 0}}, {{-1, 0, 0}, {1, 0, 0}}}},
    {"CircleAtThreePoints", unitCircle, {{0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, &AcDbArc::desc,
     {{{0, 1, 0}, {-1, 0, 0}}, {{-1, 0, 0}, {0, -1, 0}}, {{0, -1, 0}, {0, 1, 0}}}},
    {"CircleAtOnePoint", unitCircle, {{0, 1, 0}}, &AcDbArc::desc, {{{0, 1, 0}, {0, 1, 0}}}},
    {"ClosedPolylineAtTwoPoints", square, {{2, 1, 0}, {1, 0, 0}}, &AcDbPolyline::desc,
     {{{1, 0, 0}, {2, 1, 0}}, {{2, 1, 0}, {1, 0, 0}}}},
    {"ClosedPolylineAtItsStart", square, {{0, 0, 0}, {2, 2, 0}}, &AcDbPolyline::desc,
     {{{0, 0, 0}, {2, 2, 0}}, {{2, 2, 0}, {0, 0, 0}}}},
    {"OpenPolylineOnItsArc", [] { return makePolyline({{0, 0, 0}, {2, 0, 1}, {2, 2, 0}}, false); }, {{3, 1, 0}},
     &AcDbPolyline::desc, {{{0, 0, 0}, {3, 1, 0}}, {{3, 1, 0}, {2, 2, 0}}}},
};

// The distance at the end parameter is the whole length, for closed curves too.
double lengthOf(const AcDbCurve* c) {
  double ep = 0, len = 0;
  c->getEndParam(ep);
  c->getDistAtParam(ep, len);
  return len;
}

class DbSplit : public DbParamTest<SplitCase> {};

TEST_P(DbSplit, PiecesInOrderMakeUpTheCurve) {
  const SplitCase& c = GetParam();
  std::unique_ptr<AcDbCurve> curve(c.make());
  AcGePoint3dArray points;
  for (const AcGePoint3d& p : c.points) points.append(p);
  OwnedPieces pieces;
  ASSERT_EQ(curve->getSplitCurves(points, pieces.items), Acad::eOk);
  // This must stop the test on a mismatch, because the loop uses the same index into the expected
  // pieces.
  ASSERT_EQ(pieces.size(), static_cast<int>(c.pieces.size()));
  double total = 0;
  for (int i = 0; i < pieces.size(); ++i) {
    AcDbCurve* piece = pieces.curve(i);
    ASSERT_NE(piece, nullptr);
    // isA gives the exact class, so a derived class would not pass; pieces of a circle must be
    // arcs.
    EXPECT_EQ(piece->isA(), c.pieceClass()) << i;
    EXPECT_EQ(piece->database(), nullptr);
    AcGePoint3d s, e;
    piece->getStartPoint(s);
    piece->getEndPoint(e);
    EXPECT_TRUE(geNear(s, c.pieces[static_cast<std::size_t>(i)].first)) << "piece " << i;
    EXPECT_TRUE(geNear(e, c.pieces[static_cast<std::size_t>(i)].second)) << "piece " << i;
    double len = lengthOf(piece);
    EXPECT_GT(len, 1e-6) << "no zero-length piece";
    // The sum catches gaps and overlaps that the end points cannot show. CircleAtOnePoint starts
    // and ends at (0,1,0), and only its length tells a full turn from nothing.
    total += len;
    // The piece lies on the curve: its middle too.
    double sp, ep;
    piece->getStartParam(sp);
    piece->getEndParam(ep);
    AcGePoint3d mid;
    // Halfway in parameter need not be halfway in length: a polyline's parameter counts vertices,
    // so a three-vertex piece is sampled at its middle vertex.
    piece->getPointAtParam(0.5 * (sp + ep), mid);
    double t;
    EXPECT_EQ(curve->getParamAtPoint(mid, t), Acad::eOk) << i;
  }
  EXPECT_NEAR(total, lengthOf(curve.get()), 1e-9);
}

// The row's name becomes the test name's suffix, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, DbSplit, ::testing::ValuesIn(kSplits),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST_F(DbTest, SplitPiecesKeepPropertiesAndBulges) {
  std::unique_ptr<AcDbPolyline> pl(makePolyline({{0, 0, 0}, {2, 0, 1}, {2, 2, 0}}, false));
  pl->setColorIndex(5);
  pl->setLineWeight(AcDb::kLnWt030);
  AcGePoint3dArray points;
  // The second segment is a half circle about (2,1) with radius 1, so this point is the middle of
  // it.
  points.append(AcGePoint3d(3, 1, 0));
  OwnedPieces pieces;
  ASSERT_EQ(pl->getSplitCurves(points, pieces.items), Acad::eOk);
  ASSERT_EQ(pieces.size(), 2);
  AcDbPolyline* first = AcDbPolyline::cast(pieces.at(0));
  AcDbPolyline* second = AcDbPolyline::cast(pieces.at(1));
  // The first piece keeps two old vertices and gains the split point; the second has the split
  // point and the old last vertex.
  ASSERT_EQ(first->numVerts(), 3u);
  ASSERT_EQ(second->numVerts(), 2u);
  double b;
  first->getBulgeAt(1, b);
  // A bulge is the tangent of a quarter of the swept angle. The half circle has tan(pi/4) = 1, and
  // each quarter turn tan(pi/8), about 0.414.
  EXPECT_NEAR(b, std::tan(kGePi / 8), 1e-12);  // half of the half circle
  second->getBulgeAt(0, b);
  EXPECT_NEAR(b, std::tan(kGePi / 8), 1e-12);
  EXPECT_EQ(first->colorIndex(), 5);
  EXPECT_EQ(second->lineWeight(), AcDb::kLnWt030);
}

TEST_F(DbTest, SplitRefusesPointsOffTheCurve) {
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  AcGePoint3dArray points;
  // The point is level with the line's middle but 1 unit away from it, so it must not be projected
  // onto the line.
  points.append(AcGePoint3d(5, 1, 0));
  OwnedPieces pieces;
  EXPECT_EQ(line.getSplitCurves(points, pieces.items), Acad::eInvalidInput);
  EXPECT_EQ(pieces.size(), 0);
  AcGeDoubleArray params;
  // An empty list is refused too, rather than returning the whole line as one piece.
  EXPECT_EQ(line.getSplitCurves(params, pieces.items), Acad::eInvalidInput);
  // A line's parameter is the distance from its start, so here it ends at 10.
  params.append(11.0);
  EXPECT_EQ(line.getSplitCurves(params, pieces.items), Acad::eInvalidInput);
  EXPECT_EQ(pieces.size(), 0);
}

}  // namespace
