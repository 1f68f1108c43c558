/*
 * Checks RankSet::NextAbove against std::set::upper_bound, which finds the smallest held number
 * strictly above a rank. The first test compares the two for every rank below the bound, and the
 * second puts the bound itself on a word edge.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "RankSet.h"

namespace {

uint32_t Expected(const std::set<uint32_t>& held, uint32_t rank) {
  const std::set<uint32_t>::const_iterator next = held.upper_bound(rank);
  return next == held.end() ? RankSet::kNone : *next;
}

TEST(RankSet, FindsTheNextNumberAcrossWordsAndGroupsOfWords) {
  const uint32_t bound = 70000;
  RankSet set(bound);
  std::set<uint32_t> held;
  EXPECT_EQ(set.NextAbove(0), RankSet::kNone);
  // At word and group edges, and far apart, so that whole groups of words are empty.
  for (uint32_t rank : {0u, 63u, 64u, 4095u, 4096u, 4097u, 20000u, 69999u}) {
    set.Insert(rank);
    held.insert(rank);
  }
  // A fixed seed repeats the same ranks on every run; a rank drawn twice goes into both sets
  // twice.
  std::mt19937 random(3);
  for (int i = 0; i < 300; ++i) {
    const uint32_t rank = random() % bound;
    set.Insert(rank);
    held.insert(rank);
  }
  for (uint32_t rank = 0; rank < bound; ++rank) {
    ASSERT_EQ(set.NextAbove(rank), Expected(held, rank)) << rank;
  }
}

TEST(RankSet, ABoundOnAWordEdgeHasNothingAboveItsLastNumber) {
  RankSet set(4096);
  set.Insert(4095);
  EXPECT_EQ(set.NextAbove(4094), 4095u);
  EXPECT_EQ(set.NextAbove(4095), RankSet::kNone);
}

}  // namespace
