#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "EngineFixture.h"
#include "FuzzyClasses.h"
#include "FuzzyLattice.h"

namespace {

// FuzzParam 1 makes e = 0.01.
struct RankCase {
  const char* name;
  std::vector<AcGePoint3d> points;
  std::vector<uint32_t> ranks;
  std::vector<bool> loose;
};

const uint32_t kNo = kNoFuzzyRank;
const double kInf = std::numeric_limits<double>::infinity();

const RankCase kRankCases[] = {
    {"x decides", {{2, 0, 0}, {0, 9, 0}, {1, 5, 0}}, {2, 0, 1}, {false, false, false}},
    {"equal x, y decides", {{1, 3, 0}, {1, -3, 0}, {1, 0, 0}}, {2, 0, 1}, {false, false, false}},
    {"within e in both: one class",
     {{0, 0, 0}, {0.009, 0.009, 5}, {0.004, -0.0005, 0}},
     {0, 0, 0},
     {false}},
    {"a chain in y within e in x is loose, its neighbours are not",
     {{0, 0, 0}, {0, 0.006, 0}, {0, 0.012, 0}, {0, 1, 0}, {0, -1, 0}},
     {1, 1, 1, 2, 0},
     {false, true, false}},
    {"a chain in x that the order keeps: y rises with x",
     {{0, 0, 0}, {0.006, 1, 0}, {0.012, 2, 0}},
     {0, 1, 2},
     {false, false, false}},
    // (0.012, 0) < (0.006, 1) < (0, 2) by y, yet (0, 2) < (0.012, 0) by x.
    {"a cycle in x is loose as a whole",
     {{0, 2, 0}, {0.006, 1, 0}, {0.012, 0, 0}, {5, 0, 0}},
     {0, 0, 0, 1},
     {true, false}},
    {"a point that is not finite leaves no order",
     {{0, 0, 0}, {kInf, 0, 0}, {3, 0, 0}},
     {0, 0, 0},
     {true}},
};

class RankFuzzyClassesTest : public testing::TestWithParam<RankCase> {};

std::vector<FuzzyRankEntry> EntriesOf(const std::vector<AcGePoint3d>& points) {
  std::vector<FuzzyRankEntry> entries;
  for (size_t i = 0; i < points.size(); ++i) {
    entries.push_back(FuzzyRankEntry{points[i].x, points[i].y, static_cast<uint32_t>(i)});
  }
  return entries;
}

TEST_P(RankFuzzyClassesTest, NumbersClassesInTheOrdersDirection) {
  const double saved = FuzzParam;
  FuzzParam = 1.0;
  const RankCase& c = GetParam();
  std::vector<FuzzyRankEntry> entries = EntriesOf(c.points);
  std::vector<uint32_t> ranks;
  std::vector<bool> loose;
  EXPECT_EQ(RankFuzzyClasses(entries, c.points.size(), ranks, loose), c.loose.size()) << c.name;
  EXPECT_EQ(ranks, c.ranks) << c.name;
  EXPECT_EQ(loose, c.loose) << c.name;
  FuzzParam = saved;
}

INSTANTIATE_TEST_SUITE_P(Cases, RankFuzzyClassesTest, testing::ValuesIn(kRankCases));

TEST(RankFuzzyClasses, PointsLeftOutKeepNoRankAndNoToleranceLeavesNoOrder) {
  const double saved = FuzzParam;
  FuzzParam = 1.0;
  std::vector<FuzzyRankEntry> entries = {{0, 0, 0}, {1, 0, 2}};
  std::vector<uint32_t> ranks;
  std::vector<bool> loose;
  EXPECT_EQ(RankFuzzyClasses(entries, 4, ranks, loose), 2u);
  EXPECT_EQ(ranks, (std::vector<uint32_t>{0, kNo, 1, kNo}));

  FuzzParam = 0.0;
  entries = {{0, 0, 0}, {1, 0, 1}};
  EXPECT_EQ(RankFuzzyClasses(entries, 2, ranks, loose), 1u);
  EXPECT_EQ(ranks, (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(loose, std::vector<bool>{true});
  FuzzParam = saved;
}

// What a tree relies on: between points of different numbers, and between points of
// numbers that are not loose, the fuzzy order is the order of the numbers.
TEST(RankFuzzyClasses, TheOrderOfNumbersIsTheFuzzyOrderWhereverItHolds) {
  const double saved = FuzzParam;
  FuzzParam = 1.0;
  FuzzyLattice lattice(7, 10, 6);
  std::vector<AcGePoint3d> points;
  for (int i = 0; i < 200; ++i) points.push_back(lattice.Next());
  std::vector<FuzzyRankEntry> entries = EntriesOf(points);
  std::vector<uint32_t> ranks;
  std::vector<bool> loose;
  const uint32_t numbers = RankFuzzyClasses(entries, points.size(), ranks, loose);
  ASSERT_EQ(loose.size(), numbers);
  size_t looseCount = 0;
  const Point3dComp less;
  for (size_t i = 0; i < points.size(); ++i) {
    ASSERT_LT(ranks[i], numbers);
    if (loose[ranks[i]]) ++looseCount;
    for (size_t j = 0; j < points.size(); ++j) {
      if (ranks[i] == ranks[j] && loose[ranks[i]]) continue;
      EXPECT_EQ(less(points[i], points[j]), ranks[i] < ranks[j]) << i << " " << j;
    }
  }
  // Both kinds occur, so that the check above covers both.
  EXPECT_GT(looseCount, 0u);
  EXPECT_LT(looseCount, points.size());
  FuzzParam = saved;
}

}  // namespace
