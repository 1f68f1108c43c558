#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineFixture.h"
#include "FuzzyPoint.h"

namespace {

struct OrderCase {
  const char* name;
  AcGePoint3d a;
  AcGePoint3d b;
  bool aFirst;
  bool bFirst;
};

// FuzzParam 1 makes e = 0.01.
const OrderCase kOrderCases[] = {
    {"x decides", {0, 5, 0}, {1, 0, 0}, true, false},
    {"x within e, y decides", {0.005, 1, 0}, {0, 0, 0}, false, true},
    {"both within e: one key", {0.009, 0.009, 0}, {0, 0, 0}, false, false},
    {"z is ignored", {0, 0, 100}, {0, 0, -3}, false, false},
    {"exactly e apart in x", {0.01, 0, 0}, {0, 0, 0}, false, true},
    {"two e apart in x", {0, 0, 0}, {0.02, 0, 0}, true, false},
    {"x within e, y two e apart", {0, 0.02, 0}, {0.001, 0, 0}, false, true},
};

class Point3dCompTest : public testing::TestWithParam<OrderCase> {};

TEST_P(Point3dCompTest, OrdersByXThenYWithinAHundredthOfFuzzParam) {
  const double saved = FuzzParam;
  FuzzParam = 1.0;
  const OrderCase& c = GetParam();
  Point3dComp less;
  EXPECT_EQ(less(c.a, c.b), c.aFirst) << c.name;
  EXPECT_EQ(less(c.b, c.a), c.bFirst) << c.name;
  FuzzParam = saved;
}

INSTANTIATE_TEST_SUITE_P(Cases, Point3dCompTest, testing::ValuesIn(kOrderCases));

TEST(Point3dComp, ReadsFuzzParamAtEveryComparison) {
  const double saved = FuzzParam;
  Point3dComp less;
  const AcGePoint3d a(0, 0, 0);
  const AcGePoint3d b(0.005, 0, 0);
  FuzzParam = 1.0;
  EXPECT_FALSE(less(a, b));
  FuzzParam = 0.1;
  EXPECT_TRUE(less(a, b));
  FuzzParam = saved;
}

// Without a positive tolerance the order is the exact one, x then y, so that points with
// equal x but different y stay apart.
struct ExactOrderCase {
  const char* name;
  double fuzzParam;
};

const ExactOrderCase kExactOrderCases[] = {
    {"zero", 0.0},
    {"negative", -0.01},
    {"not a number", std::nan("")},
    {"infinite", HUGE_VAL},
};

class ExactOrderTest : public testing::TestWithParam<ExactOrderCase> {};

TEST_P(ExactOrderTest, IsAStrictOrderOnXThenY) {
  const double saved = FuzzParam;
  FuzzParam = GetParam().fuzzParam;
  Point3dComp less;
  const AcGePoint3d a(1, 0, 0), b(1, 5, 0), c(2, -3, 0);
  EXPECT_TRUE(less(a, b));
  EXPECT_FALSE(less(b, a));
  EXPECT_TRUE(less(b, c));
  EXPECT_FALSE(less(a, a));
  EXPECT_FALSE(less(a, AcGePoint3d(1, 0, 9)));  // z still plays no part
  FuzzParam = saved;
}

INSTANTIATE_TEST_SUITE_P(Tolerances, ExactOrderTest, testing::ValuesIn(kExactOrderCases),
                         [](const testing::TestParamInfo<ExactOrderCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

// Read before any test runs: the fixtures set FuzzParam themselves.
const double kFuzzParamAtLoad = FuzzParam;

TEST(FuzzParam, HoldsItsValueAtLoad) { EXPECT_EQ(kFuzzParamAtLoad, 0.0001); }

class GetCurveEndsTest : public EngineTest {};

TEST_F(GetCurveEndsTest, ReadsBothEndsOfACurve) {
  AcDbArc* arc = Arc(0, 0, 2, 0, kPi / 2);
  AcGePoint3d start;
  AcGePoint3d end;
  EXPECT_EQ(GetCurveEnds(arc, start, end), STATUS_DONE);
  EXPECT_TRUE(Near(start, 2, 0));
  EXPECT_TRUE(Near(end, 0, 2));
}

TEST_F(GetCurveEndsTest, LeavesThePresetPointsForNoCurve) {
  AcGePoint3d start(1, 2, 3);
  AcGePoint3d end(4, 5, 6);
  EXPECT_EQ(GetCurveEnds(nullptr, start, end), STATUS_DONE);
  EXPECT_EQ(start, AcGePoint3d(1, 2, 3));
  EXPECT_EQ(end, AcGePoint3d(4, 5, 6));
}

}  // namespace
