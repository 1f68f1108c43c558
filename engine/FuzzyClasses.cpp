#include "FuzzyClasses.h"

#include <algorithm>
#include <boost/sort/spreadsort/float_sort.hpp>
#include <cmath>
#include <utility>

namespace {

// A wide run of more points than this is left to the tree: ranking one takes two
// comparisons per pair, which must stay small beside the sort however dense the drawing.
const size_t kMaxWideRun = 64;

// Splits [first, last), sorted by the coordinate, where two neighbours lie e or more
// apart, and calls group(begin, end, narrow) for each run, narrow when its ends lie less
// than e apart. Rounding is monotonic, so in a narrow run every pair lies less than e
// apart, and points of two runs lie e or more apart as their nearest neighbours do.
template <typename Coordinate, typename Group>
void SplitRuns(FuzzyRankEntry* first, FuzzyRankEntry* last, double e, Coordinate coordinate,
               Group group) {
  FuzzyRankEntry* run = first;
  for (FuzzyRankEntry* p = first + 1; p <= last; ++p) {
    if (p != last && coordinate(*p) - coordinate(*(p - 1)) < e) continue;
    group(run, p, coordinate(*(p - 1)) - coordinate(*run) < e);
    run = p;
  }
}

AcGePoint3d PointOf(const FuzzyRankEntry& entry) { return AcGePoint3d(entry.x, entry.y, 0.0); }

// A run that spans e or more in x: its pairs compare by x or by y, depending on their
// distance. The order is a strict weak one on it when ranking each point by the number of
// points below it agrees with every pair.
bool RankWideRun(FuzzyRankEntry* first, FuzzyRankEntry* last, std::vector<uint32_t>& ranks,
                 std::vector<bool>& loose) {
  const Point3dComp less;
  const size_t count = static_cast<size_t>(last - first);
  if (count > kMaxWideRun) return false;
  std::vector<std::pair<uint32_t, FuzzyRankEntry*> > below(count);
  for (size_t i = 0; i < count; ++i) {
    uint32_t n = 0;
    for (size_t j = 0; j < count; ++j) {
      if (less(PointOf(first[j]), PointOf(first[i]))) ++n;
    }
    below[i] = std::make_pair(n, first + i);
  }
  for (size_t i = 0; i < count; ++i) {
    for (size_t j = i + 1; j < count; ++j) {
      const uint32_t ni = below[i].first;
      const uint32_t nj = below[j].first;
      if (less(PointOf(first[i]), PointOf(first[j])) != (ni < nj) ||
          less(PointOf(first[j]), PointOf(first[i])) != (nj < ni)) {
        return false;
      }
    }
  }
  std::sort(below.begin(), below.end());
  for (size_t i = 0; i < count; ++i) {
    if (i == 0 || below[i].first != below[i - 1].first) loose.push_back(false);
    ranks[below[i].second->index] = static_cast<uint32_t>(loose.size() - 1);
  }
  return true;
}

// The next number for all points of [first, last).
void NumberRun(FuzzyRankEntry* first, FuzzyRankEntry* last, bool isLoose,
               std::vector<uint32_t>& ranks, std::vector<bool>& loose) {
  const uint32_t rank = static_cast<uint32_t>(loose.size());
  loose.push_back(isLoose);
  for (FuzzyRankEntry* s = first; s != last; ++s) ranks[s->index] = rank;
}

// A run within e in x: its pairs compare by y, and points within e in y are one class. A
// chain of such points that spans e or more is loose.
void RankNarrowRun(FuzzyRankEntry* first, FuzzyRankEntry* last, double e,
                   std::vector<uint32_t>& ranks, std::vector<bool>& loose) {
  std::sort(first, last,
            [](const FuzzyRankEntry& a, const FuzzyRankEntry& b) { return a.y < b.y; });
  SplitRuns(
      first, last, e, [](const FuzzyRankEntry& s) { return s.y; },
      [&](FuzzyRankEntry* classFirst, FuzzyRankEntry* classLast, bool narrow) {
        NumberRun(classFirst, classLast, !narrow, ranks, loose);
      });
}

}  // namespace

uint32_t RankFuzzyClasses(std::vector<FuzzyRankEntry>& entries, size_t pointCount,
                          std::vector<uint32_t>& ranks, std::vector<bool>& loose) {
  ranks.assign(pointCount, kNoFuzzyRank);
  loose.clear();
  if (entries.empty()) return 0;
  const double e = FuzzParam * 0.01;
  bool ordered = e > 0.0 && e <= DBL_MAX;
  // A point that is not finite compares equal to all others: no order holds anywhere.
  for (size_t i = 0; ordered && i < entries.size(); ++i) {
    ordered = std::isfinite(entries[i].x) && std::isfinite(entries[i].y);
  }
  if (!ordered) {
    NumberRun(entries.data(), entries.data() + entries.size(), true, ranks, loose);
    return 1;
  }
  // A radix sort on the bits of x: the entries are many and the order a plain one.
  boost::sort::spreadsort::float_sort(
      entries.begin(), entries.end(),
      [](const FuzzyRankEntry& entry, unsigned offset) {
        return boost::sort::spreadsort::float_mem_cast<double, int64_t>(entry.x) >> offset;
      },
      [](const FuzzyRankEntry& a, const FuzzyRankEntry& b) { return a.x < b.x; });
  SplitRuns(
      entries.data(), entries.data() + entries.size(), e,
      [](const FuzzyRankEntry& s) { return s.x; },
      [&](FuzzyRankEntry* first, FuzzyRankEntry* last, bool narrow) {
        if (narrow) {
          RankNarrowRun(first, last, e, ranks, loose);
        } else if (!RankWideRun(first, last, ranks, loose)) {
          NumberRun(first, last, true, ranks, loose);
        }
      });
  return static_cast<uint32_t>(loose.size());
}
