#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "AppContext.h"
#include "EngineCodes.h"
#include "MessageBoxWatcher.h"
#include "TempAppData.h"
#include "PointGrid.h"

namespace {

const wchar_t kNoPoints[] = L"ERROR: querying out in rings found no points at all.";

// Answers and records every box the grid shows; the context gives them their caption.
struct MessageGuard {
  TempAppData data;
  CAppContext context;
  MessageBoxWatcher watcher;

  std::vector<std::wstring> Texts() const {
    std::vector<std::wstring> texts;
    for (const auto& box : watcher.Boxes()) texts.push_back(box.text);
    return texts;
  }
};

struct XY {
  double x, y;
};

// z carries the index, so that tests can see the grid leave it alone.
GridPointVector MakePoints(const std::vector<XY>& xy) {
  GridPointVector v;
  for (size_t i = 0; i < xy.size(); ++i) v.push_back(AcGePoint3d(xy[i].x, xy[i].y, 1000.0 + i));
  return v;
}

double Dist(const AcGePoint3d& a, const AcGePoint3d& b) {
  return AcGePoint2d(a.x, a.y).distanceTo(AcGePoint2d(b.x, b.y));
}

std::set<size_t> BruteForce(const GridPointVector& pts, const AcGePoint3d& q, double r) {
  std::set<size_t> hits;
  for (size_t i = 0; i < pts.size(); ++i) {
    if (Dist(pts[i], q) <= r) hits.insert(i);
  }
  return hits;
}

testing::AssertionResult IndexIsConsistent(const CPointGrid& g) {
  const size_t n = g.pointCount;
  if (g.cellStart.size() != g.cellCount + 1) return testing::AssertionFailure() << "cellStart size";
  if (g.cellStart.front() != 0 || g.cellStart.back() != n) {
    return testing::AssertionFailure() << "cellStart ends " << g.cellStart.front() << " "
                                       << g.cellStart.back();
  }
  if (g.pointIndex.size() != n) return testing::AssertionFailure() << "pointIndex size";
  std::vector<int> seen(n, 0);
  for (size_t c = 0; c < g.cellCount; ++c) {
    if (g.cellStart[c] > g.cellStart[c + 1]) {
      return testing::AssertionFailure() << "cellStart falls at " << c;
    }
    for (size_t e = g.cellStart[c]; e < g.cellStart[c + 1]; ++e) {
      const size_t p = g.pointIndex[e];
      if (p >= n) return testing::AssertionFailure() << "bad index " << p;
      ++seen[p];
      const AcGePoint3d& pt = (*g.points)[p];
      if (g.CellOf(pt.x, pt.y) != c) {
        return testing::AssertionFailure() << "point " << p << " filed in cell " << c
                                           << ", lies in " << g.CellOf(pt.x, pt.y);
      }
    }
  }
  for (size_t p = 0; p < n; ++p) {
    if (seen[p] != 1) return testing::AssertionFailure() << "point " << p << " seen " << seen[p];
  }
  return testing::AssertionSuccess();
}

// The ring search written out plainly over every cell of every ring, from buckets made
// independently of the grid's index: the order that the grid's result must have.
std::vector<size_t> PlainRingSearch(const CPointGrid& g, const AcGePoint3d& q, double r) {
  const long long G = static_cast<long long>(g.cellsPerSide);
  std::vector<std::vector<size_t>> buckets(g.cellCount);
  for (size_t p = 0; p < g.points->size(); ++p) {
    buckets[g.CellOf((*g.points)[p].x, (*g.points)[p].y)].push_back(p);
  }
  std::vector<size_t> out;
  auto visit = [&](long long i, long long j) {
    if (i < 0 || j < 0 || i >= G || j >= G) return;
    for (size_t p : buckets[static_cast<size_t>(G * i + j)]) {
      if (Dist((*g.points)[p], q) <= r) out.push_back(p);
    }
  };
  const size_t centre = g.CellOf(q.x, q.y);
  const long long i0 = static_cast<long long>(centre) / G, j0 = static_cast<long long>(centre) % G;
  visit(i0, j0);
  long long n = 0;
  if (r >= g.cellSize) n = std::min<long long>(G, static_cast<long long>(std::floor(r / g.cellSize)));
  const long long last = static_cast<long long>(std::floor(n * 1.42 + 1));
  for (long long k = 1; k <= last; ++k) {
    for (long long i = i0 - k; i <= i0 + k; ++i) {
      visit(i, j0 - k);
      visit(i, j0 + k);
    }
    for (long long j = j0 - k + 1; j <= j0 + k - 1; ++j) visit(i0 - k, j);
    for (long long j = j0 - k + 1; j <= j0 + k - 1; ++j) visit(i0 + k, j);
  }
  return out;
}

std::vector<size_t> AsVector(const PointIndexList& l) { return std::vector<size_t>(l.begin(), l.end()); }

// ---------------------------------------------------------------------------------------
// Frame and cells

struct CellCase {
  const char* name;
  std::vector<XY> points;  // world coordinates
  XY origin;
  size_t extentX, extentY, cellsPerSide;
  double cellSize;
  std::vector<size_t> cells;  // expected cell of each point
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class GridCells : public testing::TestWithParam<CellCase> {
 protected:
  MessageGuard guard;
};

TEST_P(GridCells, FramesAndFilesEveryPoint) {
  const CellCase& c = GetParam();
  GridPointVector pts = MakePoints(c.points);
  const GridPointVector world = pts;
  CPointGrid grid(pts);

  EXPECT_EQ(grid.points, &pts);
  EXPECT_EQ(grid.pointCount, c.points.size());
  EXPECT_DOUBLE_EQ(grid.origin.x, c.origin.x);
  EXPECT_DOUBLE_EQ(grid.origin.y, c.origin.y);
  EXPECT_EQ(grid.extentX, c.extentX);
  EXPECT_EQ(grid.extentY, c.extentY);
  EXPECT_EQ(grid.cellsPerSide, c.cellsPerSide);
  EXPECT_EQ(grid.cellCount, c.cellsPerSide * c.cellsPerSide);
  EXPECT_DOUBLE_EQ(grid.cellSize, c.cellSize);
  ASSERT_TRUE(IndexIsConsistent(grid));
  for (size_t i = 0; i < pts.size(); ++i) {
    // The user's vector is now local; z is the user's and stays.
    EXPECT_DOUBLE_EQ(pts[i].x, world[i].x - c.origin.x) << i;
    EXPECT_DOUBLE_EQ(pts[i].y, world[i].y - c.origin.y) << i;
    EXPECT_EQ(pts[i].z, world[i].z) << i;
    EXPECT_EQ(grid.CellOf(pts[i].x, pts[i].y), c.cells[i]) << "point " << i;
  }
  // Right after building, each bucket lists its points in ascending order.
  for (size_t cell = 0; cell < grid.cellCount; ++cell) {
    EXPECT_TRUE(std::is_sorted(grid.pointIndex.begin() + grid.cellStart[cell],
                               grid.pointIndex.begin() + grid.cellStart[cell + 1]));
  }
  grid.ToWorld(pts);
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_DOUBLE_EQ(pts[i].x, world[i].x);
    EXPECT_DOUBLE_EQ(pts[i].y, world[i].y);
  }
  EXPECT_TRUE(guard.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Examples, GridCells,
    testing::Values(
        CellCase{"Square", {{0, 0}, {4, 0}, {0, 4}, {4, 4}}, {0, 0}, 4, 4, 2, 2.0, {0, 2, 1, 3}},
        CellCase{"ShiftedSquare",
                 {{100.5, -7.25}, {104.5, -7.25}, {100.5, -3.25}, {104.5, -3.25}},
                 {100.5, -7.25}, 4, 4, 2, 2.0, {0, 2, 1, 3}},
        CellCase{"OnePoint", {{3, 5}}, {3, 5}, 1, 1, 1, 1.0, {0}},
        CellCase{"TwoPoints", {{0, 0}, {3, 7}}, {0, 0}, 3, 7, 1, 3.0, {0, 0}},
        CellCase{"ThreePoints", {{-1, -1}, {2.5, 1}, {0, 8.2}}, {-1, -1}, 4, 10, 1, 4.0, {0, 0, 0}},
        // G = 3, w = 2: column 0 is x = 0 only; a border point lies in the lower column.
        CellCase{"Borders",
                 {{0, 0}, {6, 6}, {2, 0}, {2.001, 0}, {4, 0}, {0, 2}, {0, 2.001}, {1, 1}, {5, 5}},
                 {0, 0}, 6, 6, 3, 2.0, {0, 8, 3, 6, 6, 1, 2, 4, 8}},
        // One horizontal line: extentY is 1 and the cells are 1/G high.
        CellCase{"HorizontalLine",
                 {{0, 5}, {10, 5}, {20, 5}, {30, 5}, {40, 5}, {50, 5}, {60, 5}, {70, 5}, {80, 5}},
                 {0, 5}, 80, 1, 3, 1.0 / 3.0, {0, 3, 3, 6, 6, 6, 6, 6, 6}},
        CellCase{"VerticalLine", {{7, 0}, {7, 1.5}, {7, 2.5}, {7, 40}}, {7, 0}, 1, 40, 2, 0.5,
                 {0, 1, 1, 1}}),
    [](const testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

TEST(PointGridFrame, ToLocalAndToWorldMoveOnlyXAndY) {
  MessageGuard guard;
  GridPointVector pts = MakePoints({{10, 20}, {13, 24}});
  CPointGrid grid(pts);
  GridPointVector other = MakePoints({{11, 21}, {-5, 0}});
  grid.ToLocal(other);
  EXPECT_EQ(other[0].x, 1.0);
  EXPECT_EQ(other[0].y, 1.0);
  EXPECT_EQ(other[1].x, -15.0);
  EXPECT_EQ(other[1].y, -20.0);
  EXPECT_EQ(other[1].z, 1001.0);
  grid.ToWorld(other);
  EXPECT_EQ(other[1].x, -5.0);
  EXPECT_EQ(other[1].y, 0.0);
  GridPointVector none;
  grid.ToLocal(none);
  grid.ToWorld(none);
  EXPECT_TRUE(none.empty());
}

TEST(PointGridFrame, EmptyVectorGivesAGridWithoutCells) {
  MessageGuard guard;
  GridPointVector pts;
  CPointGrid grid(pts);
  EXPECT_EQ(grid.BuildIndex(), STATUS_FAILED);
  EXPECT_EQ(grid.pointCount, 0u);
  EXPECT_EQ(grid.cellCount, 0u);
  EXPECT_TRUE(grid.cellStart.empty());
  EXPECT_TRUE(grid.pointIndex.empty());
  EXPECT_EQ(grid.extentX, 1u);
  EXPECT_EQ(grid.extentY, 1u);
  EXPECT_EQ(grid.origin.x, 0.0);
  EXPECT_TRUE(guard.Texts().empty());

  // Its users never query it; if one does, it finds nothing and says so.
  GridPointVector queries = MakePoints({{0, 0}});
  grid.queryPoints = &queries;
  grid.queryCount = 1;
  PointIndexList hits;
  EXPECT_EQ(grid.QueryRadius(0, 1.0, hits), 0u);
  EXPECT_TRUE(hits.empty());
  grid.WeldAll(1.0);
  EXPECT_EQ(guard.Texts(), std::vector<std::wstring>({kNoPoints, kNoPoints}));
  EXPECT_EQ(queries[0].x, 0.0);
}

// Non-finite and huge coordinates must neither crash the frame nor break the index.
TEST(PointGridFrame, HostileCoordinatesKeepTheIndexSound) {
  MessageGuard guard;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  GridPointVector pts = MakePoints({{0, 0}, {1, 1}, {1e30, 2}, {nan, 3}, {4, inf}, {2, 2}});
  CPointGrid grid(pts);
  EXPECT_EQ(grid.origin.x, 0.0);
  EXPECT_EQ(grid.origin.y, 0.0);
  EXPECT_EQ(grid.extentX, std::numeric_limits<size_t>::max());
  EXPECT_EQ(grid.extentY, 3u);
  ASSERT_TRUE(IndexIsConsistent(grid));
  for (double v : {-5.0, -1e300, 1e300, nan, inf, -inf}) {
    EXPECT_LT(grid.CellOf(v, v), grid.cellCount) << v;
    EXPECT_LT(grid.CellOf(1.0, v), grid.cellCount) << v;
  }
  GridPointVector queries = MakePoints({{1, 1}, {nan, 0}, {-1e300, 1e300}});
  grid.queryPoints = &queries;
  grid.queryCount = queries.size();
  for (double r : {0.0, 2.0, 1e300, inf}) {
    PointIndexList hits;
    grid.QueryRadius(0, r, hits);
    std::vector<size_t> got = AsVector(hits);
    EXPECT_EQ(std::set<size_t>(got.begin(), got.end()), BruteForce(pts, queries[0], r)) << r;
    EXPECT_EQ(got.size(), BruteForce(pts, queries[0], r).size()) << r;
  }
  PointIndexList hits;
  EXPECT_EQ(grid.QueryRadius(1, 10.0, hits), 0u);
  EXPECT_EQ(grid.QueryRadius(2, 10.0, hits), 0u);
  // A query index past the query vector is caught, not read.
  EXPECT_EQ(grid.QueryRadius(7, 10.0, hits), 0u);
  EXPECT_EQ(guard.Texts(), std::vector<std::wstring>({kNoPoints, kNoPoints, L"Error #PO05"}));
}

// ---------------------------------------------------------------------------------------
// Radius queries

struct Cloud {
  const char* name;
  GridPointVector points;
  GridPointVector queries;
};

Cloud RandomCloud() {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> ux(0.0, 50.0), uy(0.0, 20.0), jitter(-0.3, 0.3);
  Cloud c{"Random", {}, {}};
  for (int i = 0; i < 280; ++i) c.points.push_back(AcGePoint3d(ux(rng) - 17.0, uy(rng) + 3.0, 0));
  // Coinciding points and near clusters.
  for (int i = 0; i < 20; ++i) {
    AcGePoint3d p = c.points[i * 7];
    c.points.push_back(i % 2 ? p : AcGePoint3d(p.x + jitter(rng), p.y + jitter(rng), 0));
  }
  for (int i = 0; i < 40; ++i) c.queries.push_back(AcGePoint3d(ux(rng) - 17.0, uy(rng) + 3.0, 0));
  for (int i = 0; i < 300; i += 23) c.queries.push_back(c.points[i]);
  // The corners of the box, just inside them, and outside it.
  for (XY q : std::vector<XY>{{-17, 3}, {-16.9, 3.1}, {33, 23}, {32.8, 22.9}, {-20, 0}, {40, 30},
                              {-17, 23}, {33, 3}}) {
    c.queries.push_back(AcGePoint3d(q.x, q.y, 0));
  }
  return c;
}

Cloud LineCloud() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> ux(0.0, 1000.0);
  Cloud c{"HorizontalLine", {}, {}};
  for (int i = 0; i < 250; ++i) c.points.push_back(AcGePoint3d(ux(rng), 5.0, 0));
  for (int i = 0; i < 250; i += 11) c.queries.push_back(c.points[i]);
  c.queries.push_back(AcGePoint3d(500.0, 6.5, 0));
  return c;
}

void PrintTo(const Cloud& c, std::ostream* os) { *os << c.name; }

class GridQueries : public testing::TestWithParam<Cloud> {
 protected:
  MessageGuard guard;
};

TEST_P(GridQueries, QueryRadiusFindsExactlyThePointsWithinInRingOrder) {
  Cloud c = GetParam();
  CPointGrid grid(c.points);
  grid.ToLocal(c.queries);
  grid.queryPoints = &c.queries;
  grid.queryCount = c.queries.size();
  const double cs = grid.cellSize;
  size_t asked = 0;
  for (double r : {0.0, 0.4 * cs, cs, 1.5 * cs, 2.7, 7.0, 15.0, 60.0, 1e6}) {
    for (size_t q = 0; q < c.queries.size(); ++q) {
      const std::set<size_t> expected = BruteForce(c.points, c.queries[q], r);
      // An empty answer raises a message box; those are shown elsewhere.
      if (expected.empty()) continue;
      ++asked;
      PointIndexList hits;
      const size_t count = grid.QueryRadius(q, r, hits);
      const std::vector<size_t> got = AsVector(hits);
      EXPECT_EQ(count, got.size());
      EXPECT_EQ(std::set<size_t>(got.begin(), got.end()), expected) << "r " << r << " q " << q;
      EXPECT_EQ(got.size(), expected.size()) << "each point once; r " << r << " q " << q;
      EXPECT_EQ(got, PlainRingSearch(grid, c.queries[q], r)) << "order; r " << r << " q " << q;
    }
  }
  EXPECT_GT(asked, 5 * c.queries.size());
  EXPECT_TRUE(guard.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Clouds, GridQueries, testing::Values(RandomCloud(), LineCloud()),
                         [](const testing::TestParamInfo<Cloud>& info) {
                           return std::string(info.param.name);
                         });

TEST(PointGridQuery, BelowCellSizeOnlyCoincidingPointsAtZero) {
  MessageGuard guard;
  GridPointVector pts = MakePoints({{0, 0}, {4, 4}, {2, 2}, {2, 2}, {2.01, 2}, {1.2, 2}, {3, 1},
                                    {0, 4}, {4, 0}});
  CPointGrid grid(pts);
  ASSERT_EQ(grid.cellSize, 4.0 / 3.0);
  GridPointVector queries = {pts[2]};
  grid.queryPoints = &queries;
  grid.queryCount = 1;
  PointIndexList hits;
  EXPECT_EQ(grid.QueryRadius(0, 0.0, hits), 2u);
  EXPECT_EQ(AsVector(hits), std::vector<size_t>({2, 3}));
  // 0.9 < cellSize: the centre cell (2, 2) and ring 1, where (1.2, 2) lies in column 1.
  EXPECT_EQ(grid.QueryRadius(0, 0.9, hits), 4u);
  EXPECT_EQ(AsVector(hits), std::vector<size_t>({2, 3, 4, 5}));
  EXPECT_TRUE(guard.Texts().empty());
}

TEST(PointGridQuery, QueryAllMakesOneListPerQueryPoint) {
  MessageGuard guard;
  GridPointVector pts = MakePoints({{0, 0}, {1, 0}, {5, 5}, {9, 9}, {9, 8.5}});
  CPointGrid grid(pts);
  GridPointVector queries = MakePoints({{0.4, 0}, {9, 9}, {5, 1}});
  grid.ToLocal(queries);
  grid.queryPoints = &queries;
  grid.queryCount = queries.size();
  PointIndexList mine;
  PointIndexLists out{&mine};
  grid.QueryAll(out, 1.0);
  ASSERT_EQ(out.size(), 3u);
  auto it = out.begin();
  EXPECT_NE(*it, &mine);  // only the caller's list nodes are dropped
  // (1, 0) shares the query's cell; (0, 0) has column 0 to itself.
  EXPECT_EQ(AsVector(**it++), std::vector<size_t>({1, 0}));
  EXPECT_EQ(AsVector(**it++), std::vector<size_t>({3, 4}));
  EXPECT_TRUE((*it)->empty());
  for (PointIndexList* l : out) delete l;
  EXPECT_EQ(guard.Texts(), std::vector<std::wstring>({kNoPoints}));
}

// Samples along many segments with a long dense run, and a flat run whose cells are only
// 1/G high: every query of a pass over 100 000 points answers exactly, and the pass stays
// quick enough for the engine's split stage.
GridPointVector SegmentSamples() {
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> u(0.0, 2000.0), len(5.0, 40.0), ang(0.0, 6.283185307179586);
  GridPointVector pts;
  while (pts.size() < 80000) {
    const double x = u(rng), y = u(rng), l = len(rng), a = ang(rng);
    for (int s = 0; s <= 10; ++s) {
      pts.push_back(AcGePoint3d(x + std::cos(a) * l * s / 10, y + std::sin(a) * l * s / 10, 0));
    }
  }
  for (int s = 0; pts.size() < 100000; ++s) pts.push_back(AcGePoint3d(s * 0.1, -50.0, 0));
  return pts;
}

GridPointVector FlatSamples() {
  GridPointVector pts;
  for (int s = 0; s < 100000; ++s) pts.push_back(AcGePoint3d(s * 0.1 + 3.0, 7.5, 0));
  return pts;
}

struct LargeCase {
  const char* name;
  GridPointVector (*make)();
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

class LargeQueryAll : public testing::TestWithParam<LargeCase> {
 protected:
  MessageGuard guard;
};

TEST_P(LargeQueryAll, AnswersEveryQueryExactly) {
  GridPointVector pts = GetParam().make();
  GridPointVector queries = pts;
  CPointGrid grid(pts);
  grid.ToLocal(queries);
  grid.queryPoints = &queries;
  grid.queryCount = queries.size();
  const double radius = 0.925 * 0.5;
  PointIndexLists out;
  grid.QueryAll(out, radius);
  ASSERT_EQ(out.size(), pts.size());

  // Reference by a sweep over x.
  std::vector<size_t> byX(pts.size());
  for (size_t i = 0; i < byX.size(); ++i) byX[i] = i;
  std::sort(byX.begin(), byX.end(), [&](size_t a, size_t b) { return pts[a].x < pts[b].x; });
  std::vector<size_t> rank(pts.size());
  for (size_t i = 0; i < byX.size(); ++i) rank[byX[i]] = i;
  size_t q = 0, mismatches = 0, total = 0;
  for (PointIndexList* hits : out) {
    std::vector<size_t> got = AsVector(*hits);
    std::sort(got.begin(), got.end());
    std::vector<size_t> expected;
    for (size_t k = rank[q]; k-- > 0 && pts[byX[k]].x >= queries[q].x - 2 * radius;) {
      if (Dist(pts[byX[k]], queries[q]) <= radius) expected.push_back(byX[k]);
    }
    for (size_t k = rank[q]; k < byX.size() && pts[byX[k]].x <= queries[q].x + 2 * radius; ++k) {
      if (Dist(pts[byX[k]], queries[q]) <= radius) expected.push_back(byX[k]);
    }
    std::sort(expected.begin(), expected.end());
    if (got != expected) ++mismatches;
    total += got.size();
    delete hits;
    ++q;
  }
  EXPECT_EQ(mismatches, 0u);
  EXPECT_GT(total, pts.size());
  EXPECT_TRUE(guard.Texts().empty());
}

// The split stage asks QueryEach pass after pass, each with other query points, over one
// grid: every pass answers as QueryAll does, list for list and in the same order.
TEST_P(LargeQueryAll, QueryEachPassesAnswerAsQueryAll) {
  GridPointVector pts = GetParam().make();
  GridPointVector reference = pts;
  CPointGrid grid(pts);
  CPointGrid plain(reference);
  const double radius = 0.925 * 0.5;
  size_t passes = 0, mismatches = 0;
  for (size_t first = 0; first < pts.size(); first += 9973) {
    GridPointVector queries, plainQueries;
    for (size_t i = first; i < std::min(pts.size(), first + 400); i += 7) {
      queries.push_back(reference[i]);
    }
    grid.ToWorld(queries);
    plainQueries = queries;
    grid.ToLocal(queries);
    plain.ToLocal(plainQueries);
    grid.queryPoints = &queries;
    grid.queryCount = queries.size();
    plain.queryPoints = &plainQueries;
    plain.queryCount = plainQueries.size();
    PointIndexLists expected;
    plain.QueryAll(expected, radius);
    PointIndexLists::const_iterator next = expected.begin();
    grid.QueryEach(radius, [&](const PointIndexList& hits) {
      if (next == expected.end() || hits != **next) ++mismatches;
      if (next != expected.end()) ++next;
    });
    EXPECT_EQ(next, expected.end());
    for (PointIndexList* hits : expected) delete hits;
    ++passes;
  }
  EXPECT_GT(passes, 5u);
  EXPECT_EQ(mismatches, 0u);
  EXPECT_TRUE(guard.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Samples, LargeQueryAll,
                         testing::Values(LargeCase{"Segments", &SegmentSamples},
                                         LargeCase{"FlatRun", &FlatSamples}),
                         [](const testing::TestParamInfo<LargeCase>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------
// Welding

TEST(PointGridWeld, WeldsBOntoAAndLeavesD) {
  MessageGuard guard;
  GridPointVector pts = MakePoints({{10, 20}, {10.5, 20}, {11.2, 20}});
  GridPointVector queries = pts;
  const long long bits = 0x00007ff612345678LL;  // a pointer kept in z
  std::memcpy(&pts[2].z, &bits, sizeof bits);
  std::memcpy(&queries[2].z, &bits, sizeof bits);
  CPointGrid grid(pts);
  grid.ToLocal(queries);
  grid.queryPoints = &queries;
  grid.queryCount = queries.size();
  EXPECT_EQ(grid.WeldAll(0.6), STATUS_DONE);
  for (const GridPointVector* v : {&pts, &queries}) {
    EXPECT_EQ((*v)[0].x, 10.0);
    EXPECT_EQ((*v)[1].x, 10.0);
    EXPECT_DOUBLE_EQ((*v)[2].x, 11.2);
    for (const AcGePoint3d& p : *v) EXPECT_EQ(p.y, 20.0);
    EXPECT_EQ((*v)[0].z, 1000.0);
    EXPECT_EQ((*v)[1].z, 1001.0);
    EXPECT_EQ(std::memcmp(&(*v)[2].z, &bits, sizeof bits), 0);
  }
  EXPECT_TRUE(guard.Texts().empty());
}

// The weld writes the query copy exactly as it writes the points, so a weld that queries
// the points themselves must end in the same positions, bit for bit, back in world once.
TEST(PointGridWeld, QueryingThePointsThemselvesWeldsAsACopyDoes) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(100.0, 140.0);
  GridPointVector pts;
  for (int i = 0; i < 3000; ++i) {
    pts.push_back(AcGePoint3d(coordinate(random), coordinate(random), static_cast<double>(i)));
  }
  GridPointVector withCopy = pts;
  {
    GridPointVector queries = withCopy;
    CPointGrid grid(withCopy);
    grid.ToLocal(queries);
    grid.queryPoints = &queries;
    grid.queryCount = queries.size();
    grid.WeldAll(0.3);
  }
  GridPointVector itself = pts;
  {
    CPointGrid grid(itself);
    grid.queryPoints = &itself;
    grid.queryCount = itself.size();
    grid.WeldAll(0.3);
  }
  size_t moved = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_EQ(std::memcmp(&withCopy[i], &itself[i], sizeof(AcGePoint3d)), 0) << i;
    if (itself[i].x != pts[i].x) ++moved;
  }
  EXPECT_GT(moved, 100u);
}

class WeldWithoutHits : public testing::TestWithParam<double> {};

TEST_P(WeldWithoutHits, WeldsNothingAndSaysSoOncePerQuery) {
  MessageGuard guard;
  GridPointVector pts = MakePoints({{10, 20}, {10.5, 20}, {11.2, 20}});
  const GridPointVector before = pts;
  GridPointVector queries = pts;
  CPointGrid grid(pts);
  grid.ToLocal(queries);
  grid.queryPoints = &queries;
  grid.queryCount = queries.size();
  grid.WeldAll(GetParam());
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_DOUBLE_EQ(pts[i].x, before[i].x);
    EXPECT_DOUBLE_EQ(queries[i].x, before[i].x);
    EXPECT_EQ(pts[i].y, before[i].y);
  }
  const auto boxes = guard.watcher.Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  for (const auto& box : boxes) {
    EXPECT_EQ(box.text, kNoPoints);
    EXPECT_EQ(box.caption, L"Rimtrace (Pello) Message");
  }
}

INSTANTIATE_TEST_SUITE_P(Radii, WeldWithoutHits,
                         testing::Values(-0.6, std::numeric_limits<double>::quiet_NaN()));

// G = 3 over 6 x 6: A lies in column 1, B across the border in column 2.
TEST(PointGridWeld, AWeldedEntryIsFiledFirstInItsNewCell) {
  MessageGuard guard;
  GridPointVector pts = MakePoints({{1.9, 3}, {2.1, 3}, {0, 0}, {6, 6}, {6, 0}, {0, 6}, {3, 6},
                                    {6, 3}, {0, 3}});
  GridPointVector queries = pts;
  CPointGrid grid(pts);
  ASSERT_EQ(grid.cellsPerSide, 3u);
  const size_t cellA = grid.CellOf(1.9, 3), cellB = grid.CellOf(2.1, 3);
  ASSERT_NE(cellA, cellB);
  grid.ToLocal(queries);
  grid.queryPoints = &queries;
  grid.queryCount = queries.size();
  grid.WeldAll(0.5);
  EXPECT_EQ(pts[1].x, 1.9);
  EXPECT_EQ(queries[1].x, 1.9);
  // The origin is (0, 0): world and local coordinates are the same numbers.
  ASSERT_TRUE(IndexIsConsistent(grid));
  EXPECT_EQ(std::vector<size_t>(grid.pointIndex.begin() + grid.cellStart[cellA],
                                grid.pointIndex.begin() + grid.cellStart[cellA + 1]),
            std::vector<size_t>({1, 0}));
  // A later query at that position meets B there, before A.
  GridPointVector probe = MakePoints({{1.9, 3}});
  grid.queryPoints = &probe;
  grid.queryCount = 1;
  PointIndexList hits;
  grid.QueryRadius(0, 0.0, hits);
  EXPECT_EQ(AsVector(hits), std::vector<size_t>({1, 0}));
  EXPECT_TRUE(guard.Texts().empty());
}

TEST(PointGridWeld, RandomWeldsKeepTheIndexAndItsAnswers) {
  MessageGuard guard;
  std::mt19937 rng(4242);
  std::uniform_real_distribution<double> u(0.0, 30.0), offset(-0.4, 0.4);
  GridPointVector pts{AcGePoint3d(0, 0, 0)};  // keeps the origin at (0, 0)
  while (pts.size() < 400) {
    const AcGePoint3d c(u(rng), u(rng), 0);
    pts.push_back(c);
    for (int k = rng() % 4; k > 0; --k) {
      pts.push_back(AcGePoint3d(std::max(0.0, c.x + offset(rng)), std::max(0.0, c.y + offset(rng)), 0));
    }
  }
  const GridPointVector before = pts;
  GridPointVector queries = pts;
  CPointGrid grid(pts);
  ASSERT_EQ(grid.origin.x, 0.0);
  ASSERT_EQ(grid.origin.y, 0.0);
  grid.ToLocal(queries);
  grid.queryPoints = &queries;
  grid.queryCount = queries.size();
  grid.WeldAll(0.5);
  ASSERT_TRUE(IndexIsConsistent(grid));
  size_t moved = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_EQ(pts[i].x, queries[i].x);
    EXPECT_EQ(pts[i].y, queries[i].y);
    // Every point ends on a position that some point had.
    bool found = false;
    for (const AcGePoint3d& b : before) found = found || (b.x == pts[i].x && b.y == pts[i].y);
    EXPECT_TRUE(found) << i;
    if (pts[i].x != before[i].x || pts[i].y != before[i].y) ++moved;
  }
  EXPECT_GT(moved, 50u);
  // The re-filed index still answers exactly.
  // Probes beside welded points, so that every probe has a hit.
  std::uniform_real_distribution<double> beside(-0.3, 0.3);
  GridPointVector probes;
  for (size_t i = 0; i < pts.size(); i += 7) {
    probes.push_back(AcGePoint3d(pts[i].x + beside(rng), pts[i].y + beside(rng), 0));
  }
  grid.queryPoints = &probes;
  grid.queryCount = probes.size();
  for (double r : {0.7, 3.0}) {
    for (size_t q = 0; q < probes.size(); ++q) {
      PointIndexList hits;
      grid.QueryRadius(q, r, hits);
      std::vector<size_t> got = AsVector(hits);
      EXPECT_EQ(std::set<size_t>(got.begin(), got.end()), BruteForce(pts, probes[q], r));
      EXPECT_EQ(got.size(), BruteForce(pts, probes[q], r).size());
    }
  }
  EXPECT_TRUE(guard.Texts().empty());
}

TEST(PointGridWeld, MoveIndexEntryKeepsTheInvariants) {
  MessageGuard guard;
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(0.0, 12.0);
  GridPointVector pts{AcGePoint3d(0, 0, 0), AcGePoint3d(12, 12, 0)};
  while (pts.size() < 30) pts.push_back(AcGePoint3d(u(rng), u(rng), 0));
  CPointGrid grid(pts);
  ASSERT_EQ(grid.cellsPerSide, 5u);
  size_t upward = 0, downward = 0;
  for (int step = 0; step < 300; ++step) {
    const size_t p = rng() % pts.size(), t = rng() % pts.size();
    const size_t from = grid.CellOf(pts[p].x, pts[p].y), to = grid.CellOf(pts[t].x, pts[t].y);
    if (from == to) continue;
    (from < to ? upward : downward) += 1;
    EXPECT_EQ(grid.MoveIndexEntry(p, t), STATUS_DONE);
    pts[p].x = pts[t].x;
    pts[p].y = pts[t].y;
    ASSERT_TRUE(IndexIsConsistent(grid)) << "step " << step;
    EXPECT_EQ(grid.pointIndex[grid.cellStart[to]], p) << "first in its new bucket";
  }
  EXPECT_GT(upward, 20u);
  EXPECT_GT(downward, 20u);
  // An index outside the vector is caught.
  EXPECT_EQ(grid.MoveIndexEntry(pts.size() + 3, 0), STATUS_DONE);
  EXPECT_TRUE(IndexIsConsistent(grid));
  EXPECT_EQ(guard.Texts(), std::vector<std::wstring>({L"Error #PO35"}));
}

}  // namespace
