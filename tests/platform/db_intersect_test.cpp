// intersectWith for every pair of the exact classes: crossings, touchings reported once,
// shared stretches reported by the ends that lie on the other curve.
#include <functional>
#include <sstream>

#include "db_test_support.h"

namespace {

const double kRoot2 = 1.41421356237309504880;
const double kRoot3 = 1.73205080756887729353;

using Make = std::function<AcDbEntity*()>;

struct MeetCase {
  const char* name;
  Make a, b;
  std::vector<AcGePoint3d> expected;  // in any order
};

Make line(AcGePoint3d s, AcGePoint3d e) {
  return [=] { return new AcDbLine(s, e); };
}
Make arc(AcGePoint3d c, double r, double s, double e, AcGeVector3d n = AcGeVector3d::kZAxis) {
  return [=] { return new AcDbArc(c, n, r, s, e); };
}
Make circle(AcGePoint3d c, double r, AcGeVector3d n = AcGeVector3d::kZAxis) {
  return [=] { return new AcDbCircle(c, n, r); };
}
Make poly(std::vector<AcGePoint3d> xyBulge, bool closed) {
  return [=] { return makePolyline(xyBulge, closed); };
}

const MeetCase kMeets[] = {
    // line / line
    {"LinesCross", line({0, 0, 0}, {4, 4, 0}), line({0, 4, 0}, {4, 0, 0}), {{2, 2, 0}}},
    {"LinesMissShort", line({0, 0, 0}, {1, 1, 0}), line({0, 4, 0}, {4, 0, 0}), {}},
    {"LinesTouchAtT", line({0, 0, 0}, {10, 0, 0}), line({5, 0, 0}, {5, 5, 0}), {{5, 0, 0}}},
    {"LinesShareAnEnd", line({0, 0, 0}, {10, 0, 0}), line({10, 0, 0}, {10, 5, 0}), {{10, 0, 0}}},
    {"LinesParallel", line({0, 0, 0}, {10, 0, 0}), line({0, 1, 0}, {10, 1, 0}), {}},
    {"LinesOverlap", line({0, 0, 0}, {10, 0, 0}), line({5, 0, 0}, {15, 0, 0}), {{5, 0, 0}, {10, 0, 0}}},
    {"LineInsideLine", line({0, 0, 0}, {10, 0, 0}), line({7, 0, 0}, {3, 0, 0}), {{3, 0, 0}, {7, 0, 0}}},
    {"LinesEndToEndOnOneLine", line({0, 0, 0}, {5, 0, 0}), line({5, 0, 0}, {9, 0, 0}), {{5, 0, 0}}},
    {"LinesSkewInSpace", line({0, 0, 0}, {4, 0, 0}), line({2, -1, 1}, {2, 1, 1}), {}},
    {"LinesCrossInSpace", line({0, 0, 0}, {4, 4, 4}), line({0, 4, 4}, {4, 0, 0}), {{2, 2, 2}}},
    // line / arc and circle
    {"LineCrossesCircle", line({-2, 0, 0}, {2, 0, 0}), circle({0, 0, 0}, 1), {{-1, 0, 0}, {1, 0, 0}}},
    {"LineTangentToCircle", line({-2, 1, 0}, {2, 1, 0}), circle({0, 0, 0}, 1), {{0, 1, 0}}},
    {"LineMissesCircle", line({-2, 1.5, 0}, {2, 1.5, 0}), circle({0, 0, 0}, 1), {}},
    {"LineEndsInsideCircle", line({0, 0, 0}, {2, 0, 0}), circle({0, 0, 0}, 1), {{1, 0, 0}}},
    {"LineCrossesArcOnce", line({-2, 0.5, 0}, {2, 0.5, 0}), arc({0, 0, 0}, 1, 0, kGePi / 2),
     {{kRoot3 / 2, 0.5, 0}}},
    {"LineTangentToArcEnd", line({-2, 1, 0}, {2, 1, 0}), arc({0, 0, 0}, 1, kGePi / 2, kGePi), {{0, 1, 0}}},
    {"LineThroughArcPlane", line({0.6, 0.8, -1}, {0.6, 0.8, 1}), arc({0, 0, 0}, 1, 0, kGePi / 2), {{0.6, 0.8, 0}}},
    {"LineThroughCirclePlaneInside", line({0.2, 0.2, -1}, {0.2, 0.2, 1}), circle({0, 0, 0}, 1), {}},
    // Normal -Z: the arc from angle 0 to pi/2 lies in the quadrant x < 0, y > 0.
    {"LineCrossesArcMinusZ", line({-2, 0.5, 0}, {2, 0.5, 0}), arc({0, 0, 0}, 1, 0, kGePi / 2, {0, 0, -1}),
     {{-kRoot3 / 2, 0.5, 0}}},
    // arc / arc and circles
    {"CirclesCross", circle({0, 0, 0}, 1), circle({1, 0, 0}, 1), {{0.5, kRoot3 / 2, 0}, {0.5, -kRoot3 / 2, 0}}},
    {"CirclesTouchOutside", circle({0, 0, 0}, 1), circle({3, 0, 0}, 2), {{1, 0, 0}}},
    {"CirclesTouchInside", circle({0, 0, 0}, 3), circle({1, 0, 0}, 2), {{3, 0, 0}}},
    {"CircleInsideCircleTouching", circle({1, 0, 0}, 2), circle({0, 0, 0}, 3), {{3, 0, 0}}},
    {"CirclesApart", circle({0, 0, 0}, 1), circle({5, 0, 0}, 1), {}},
    {"CirclesConcentric", circle({0, 0, 0}, 1), circle({0, 0, 0}, 2), {}},
    {"CirclesSame", circle({0, 0, 0}, 1), circle({0, 0, 0}, 1), {}},
    {"ArcsOverlapOnOneCircle", arc({0, 0, 0}, 1, 0, kGePi), arc({0, 0, 0}, 1, kGePi / 2, 1.5 * kGePi),
     {{0, 1, 0}, {-1, 0, 0}}},
    {"ArcInsideCircle", arc({0, 0, 0}, 1, 0, kGePi / 2), circle({0, 0, 0}, 1), {{1, 0, 0}, {0, 1, 0}}},
    {"ArcsMeetEndToEnd", arc({0, 0, 0}, 1, 0, kGePi / 2), arc({0, 0, 0}, 1, kGePi / 2, kGePi), {{0, 1, 0}}},
    {"ArcsOverlapAtBothEnds", arc({0, 0, 0}, 1, 0, 1.5 * kGePi), arc({0, 0, 0}, 1, kGePi, 0.5 * kGePi),
     {{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 1, 0}}},
    {"ArcsOppositeNormalsOneCircle", arc({0, 0, 0}, 1, 0, kGePi / 2),
     arc({0, 0, 0}, 1, kGePi / 2, kGePi, {0, 0, -1}), {{1, 0, 0}, {0, 1, 0}}},
    {"ArcsCrossOnce", arc({0, 0, 0}, 1, 0, kGePi), arc({1, 0, 0}, 1, kGePi / 2, kGePi), {{0.5, kRoot3 / 2, 0}}},
    {"CirclesInCrossingPlanes", circle({0, 0, 0}, 1), circle({0, 0, 0}, 1, {1, 0, 0}), {{0, 1, 0}, {0, -1, 0}}},
    {"CirclesInCrossingPlanesTouch", circle({0, 0, 0}, 1), circle({0, 2, 0}, 1, {1, 0, 0}), {{0, 1, 0}}},
    {"CirclesInParallelPlanes", circle({0, 0, 0}, 1), circle({0, 0, 1}, 1), {}},
    // polylines: a vertex met by two segments is one point
    {"PolylineCrossesLine", poly({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, false), line({1, -1, 0}, {3, 1, 0}),
     {{2, 0, 0}}},
    {"PolylineArcSegmentAndLine", poly({{0, 0, 0}, {2, 0, 1}, {2, 2, 0}}, false), line({2, 1, 0}, {5, 1, 0}),
     {{3, 1, 0}}},
    {"ClosedPolylineAndCircle", poly({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, true),
     circle({0, 0, 0}, kRoot2), {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}},
    {"PolylinesShareAStretch", poly({{0, 0, 0}, {4, 0, 0}}, false), poly({{2, 0, 0}, {6, 0, 0}, {6, 3, 0}}, false),
     {{2, 0, 0}, {4, 0, 0}}},
    {"PolylineTouchesCircle", poly({{-2, 1, 0}, {2, 1, 0}, {2, 3, 0}}, false), circle({0, 0, 0}, 1),
     {{0, 1, 0}}},
};

::testing::AssertionResult samePoints(const AcGePoint3dArray& got, const std::vector<AcGePoint3d>& want) {
  auto dump = [&] {
    std::ostringstream os;
    for (const AcGePoint3d& p : got) os << " (" << p.x << ", " << p.y << ", " << p.z << ")";
    return os.str();
  };
  if (got.length() != static_cast<int>(want.size()))
    return ::testing::AssertionFailure() << got.length() << " points, " << want.size() << " expected:" << dump();
  for (const AcGePoint3d& w : want) {
    bool found = false;
    for (const AcGePoint3d& g : got) found = found || g.distanceTo(w) <= 1e-9;
    if (!found) return ::testing::AssertionFailure() << "(" << w.x << ", " << w.y << ", " << w.z << ") missing:" << dump();
  }
  return ::testing::AssertionSuccess();
}

class DbIntersect : public DbParamTest<MeetCase> {};

TEST_P(DbIntersect, EveryMeetingPointOnce) {
  const MeetCase& c = GetParam();
  std::unique_ptr<AcDbEntity> a(c.a()), b(c.b());
  AcGePoint3dArray ab, ba;
  ASSERT_EQ(a->intersectWith(b.get(), AcDb::kOnBothOperands, ab, 0, 0), Acad::eOk);
  EXPECT_TRUE(samePoints(ab, c.expected));
  ASSERT_EQ(b->intersectWith(a.get(), AcDb::kOnBothOperands, ba, 0, 0), Acad::eOk);
  EXPECT_TRUE(samePoints(ba, c.expected)) << "the other way round";
}

INSTANTIATE_TEST_SUITE_P(Table, DbIntersect, ::testing::ValuesIn(kMeets),
                         [](const ::testing::TestParamInfo<MeetCase>& info) { return info.param.name; });

TEST_F(DbTest, IntersectionPointsAreAppended) {
  AcDbLine a(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 4, 0)), b(AcGePoint3d(0, 4, 0), AcGePoint3d(4, 0, 0));
  AcGePoint3dArray points;
  points.append(AcGePoint3d(2, 2, 0));  // the caller's own point is kept, not merged
  ASSERT_EQ(a.intersectWith(&b, AcDb::kOnBothOperands, points), Acad::eOk);
  EXPECT_EQ(points.length(), 2);
  EXPECT_EQ(a.intersectWith(nullptr, AcDb::kOnBothOperands, points), Acad::eNullEntityPointer);
  AcDbText text(AcGePoint3d(0, 0, 0), L"x");
  EXPECT_NE(a.intersectWith(&text, AcDb::kOnBothOperands, points), Acad::eOk);
  EXPECT_EQ(points.length(), 2);
}

TEST_F(DbTest, ExtendedOperands) {
  AcDbLine a(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), b(AcGePoint3d(3, -1, 0), AcGePoint3d(3, 1, 0));
  AcGePoint3dArray points;
  a.intersectWith(&b, AcDb::kOnBothOperands, points);
  EXPECT_EQ(points.length(), 0);
  a.intersectWith(&b, AcDb::kExtendThis, points);
  EXPECT_TRUE(samePoints(points, {{3, 0, 0}}));
  points.removeAll();
  a.intersectWith(&b, AcDb::kExtendArg, points);
  EXPECT_EQ(points.length(), 0);
  AcDbArc quarter(AcGePoint3d(0, 0, 0), 1.0, 0.0, kGePi / 2);
  AcDbLine across(AcGePoint3d(-2, 0, 0), AcGePoint3d(2, 0, 0));
  quarter.intersectWith(&across, AcDb::kOnBothOperands, points);
  EXPECT_TRUE(samePoints(points, {{1, 0, 0}}));
  points.removeAll();
  quarter.intersectWith(&across, AcDb::kExtendThis, points);
  EXPECT_TRUE(samePoints(points, {{1, 0, 0}, {-1, 0, 0}}));
}

// Pieces made by splitting at the intersections no longer cross: every meeting point
// of a piece with the other curve is one of its own ends.
TEST_F(DbTest, PiecesSplitAtTheirIntersectionsOnlyTouch) {
  std::unique_ptr<AcDbEntity> wave(makePolyline({{0, 0, 0.7}, {3, 0, -0.7}, {6, 0, 0.7}, {9, 0, 0}}, false));
  AcDbCircle ring(AcGePoint3d(4, 0.3, 0), AcGeVector3d::kZAxis, 2.5);
  AcGePoint3dArray meets;
  ASSERT_EQ(ring.intersectWith(wave.get(), AcDb::kOnBothOperands, meets), Acad::eOk);
  ASSERT_GE(meets.length(), 2);
  OwnedPieces pieces;
  ASSERT_EQ(ring.getSplitCurves(meets, pieces.items), Acad::eOk);
  EXPECT_EQ(pieces.size(), meets.length());
  for (int i = 0; i < pieces.size(); ++i) {
    AcGePoint3dArray again;
    pieces.at(i)->intersectWith(wave.get(), AcDb::kOnBothOperands, again);
    AcGePoint3d s, e;
    pieces.curve(i)->getStartPoint(s);
    pieces.curve(i)->getEndPoint(e);
    for (const AcGePoint3d& p : again) EXPECT_TRUE(p.distanceTo(s) <= 1e-9 || p.distanceTo(e) <= 1e-9) << i;
  }
}

}  // namespace
