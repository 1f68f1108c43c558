#pragma once
// Where a tree under the fuzzy order takes a new element of a class on which the order
// holds (see FuzzyClasses.h): right after the elements of its own class and of every class
// before it, that is right before the front element of the next class in the tree. There
// is only one such place between two neighbours, so a hinted insert there builds the same
// tree as an insert from the root, without the way down.
#include <cstdint>
#include <vector>

#include "RankSet.h"

template <typename Tree>
class ClassFronts {
 public:
  typedef typename Tree::iterator iterator;

  ClassFronts(Tree& tree, const std::vector<bool>& loose)
      : tree_(tree),
        loose_(loose),
        fronts_(loose.size(), tree.end()),
        held_(static_cast<uint32_t>(loose.size())) {}

  // The element before which a new element of the class goes; false when the next class
  // in the tree is loose, as the order of its elements is the tree's own.
  bool Before(uint32_t rank, iterator& next) const {
    const uint32_t after = held_.NextAbove(rank);
    if (after == RankSet::kNone) {
      next = tree_.end();
      return true;
    }
    if (loose_[after]) return false;
    next = fronts_[after];
    return true;
  }

  // Notes an element that entered the tree.
  void Entered(uint32_t rank, iterator element) {
    if (fronts_[rank] == tree_.end()) fronts_[rank] = element;
    held_.Insert(rank);
  }

 private:
  Tree& tree_;
  const std::vector<bool>& loose_;
  std::vector<iterator> fronts_;
  RankSet held_;
};
