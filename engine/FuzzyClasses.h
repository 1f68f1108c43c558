#pragma once
// Where the fuzzy point order behaves as an exact one. Point3dComp is not transitive, so
// what a tree under it finds can depend on the tree's shape. Points e or more apart in x
// compare by x alone, so the order splits into runs of points each within e in x of the
// next. On a run where the order is a strict weak one, a tree's lookup of a point finds
// the key of the point's class, whatever the tree's shape: the keys of the other runs
// lie on the right side of it, and those of its own run in their order.
#include <cstdint>
#include <vector>

#include "FuzzyPoint.h"

// One point to be ranked: its x and y, and its index among the points.
struct FuzzyRankEntry {
  double x;
  double y;
  uint32_t index;
};

// Not a rank: for a point left out of the entries.
const uint32_t kNoFuzzyRank = UINT32_MAX;

// Writes to ranks, for each point of entries (pointCount in all), the number of its class
// under Point3dComp at the current FuzzParam, counted from 0 in the order's direction;
// the other points keep kNoFuzzyRank. A run on which the order is not a strict weak one
// takes one number for all its points, and loose is true at that number: a lookup of such
// a point depends on the tree. All points are one loose number when a coordinate is not
// finite or the tolerance not a positive number. entries is reordered. Returns the count
// of numbers given.
uint32_t RankFuzzyClasses(std::vector<FuzzyRankEntry>& entries, size_t pointCount,
                          std::vector<uint32_t>& ranks, std::vector<bool>& loose);
