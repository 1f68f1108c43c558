#pragma once
// A set of numbers below a bound that finds the next number in it above a given one in a
// few word reads: a bit per number, and a bit per word of them that holds any.
#include <cstdint>
#include <vector>

class RankSet {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  explicit RankSet(uint32_t bound)
      : words_((static_cast<size_t>(bound) + 63) / 64), summary_((words_.size() + 63) / 64) {}

  void Insert(uint32_t rank) {
    words_[rank / 64] |= Bit(rank);
    summary_[rank / 4096] |= Bit(rank / 64);
  }

  // The smallest number in the set above rank; kNone when there is none.
  uint32_t NextAbove(uint32_t rank) const {
    const uint64_t from = static_cast<uint64_t>(rank) + 1;
    size_t word = static_cast<size_t>(from / 64);
    if (word >= words_.size()) return kNone;
    const uint64_t here = words_[word] & (~uint64_t(0) << (from % 64));
    if (here != 0) return static_cast<uint32_t>(word * 64 + LowestBit(here));
    ++word;
    size_t group = word / 64;
    if (group >= summary_.size()) return kNone;
    uint64_t held = summary_[group] & (~uint64_t(0) << (word % 64));
    while (held == 0) {
      if (++group == summary_.size()) return kNone;
      held = summary_[group];
    }
    word = group * 64 + LowestBit(held);
    return static_cast<uint32_t>(word * 64 + LowestBit(words_[word]));
  }

 private:
  static uint64_t Bit(uint64_t n) { return uint64_t(1) << (n % 64); }

  static unsigned LowestBit(uint64_t bits) {
#if defined(__GNUC__)
    return static_cast<unsigned>(__builtin_ctzll(bits));
#else
    unsigned n = 0;
    while ((bits & 1) == 0) {
      bits >>= 1;
      ++n;
    }
    return n;
#endif
  }

  std::vector<uint64_t> words_;
  std::vector<uint64_t> summary_;
};
