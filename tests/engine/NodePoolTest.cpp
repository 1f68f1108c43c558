#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <list>
#include <map>
#include <thread>
#include <vector>

#include "NodePool.h"

namespace {

TEST(NodePoolTest, AFreedBlockServesTheNextRequestOfItsSizeOnly) {
  void* held = node_pool::Allocate(41);  // keeps the chunk of the 48-byte blocks alive
  void* first = node_pool::Allocate(48);
  node_pool::Free(first, 48);
  void* other = node_pool::Allocate(40);
  EXPECT_NE(other, first);
  void* again = node_pool::Allocate(42);
  EXPECT_EQ(again, first);
  node_pool::Free(again, 42);
  node_pool::Free(other, 40);
  node_pool::Free(held, 41);
}

// Sizes step by 8, so a list node of three pointers takes 24 bytes, not 32; a size that
// is a multiple of 16 still gets blocks aligned to 16.
TEST(NodePoolTest, BlocksArePackedByEightAndAlignedAsTheirSizeNeeds) {
  for (std::size_t size = 8; size <= node_pool::kLargestBlock; size += 8) {
    std::vector<void*> blocks;
    for (int i = 0; i < 3000; ++i) blocks.push_back(node_pool::Allocate(size));
    std::size_t packed = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(blocks[i]);
      EXPECT_EQ(at % (size % 16 == 0 ? 16 : 8), 0u) << size;
      if (i > 0 && at == reinterpret_cast<std::uintptr_t>(blocks[i - 1]) + size) ++packed;
    }
    // Most blocks follow the one before; only a new chunk breaks the run.
    EXPECT_GT(packed, blocks.size() * 9 / 10) << size;
    for (void* block : blocks) node_pool::Free(block, size);
  }
}

TEST(NodePoolTest, ChunksGoBackOnceNoBlockIsInUse) {
  const std::size_t inUse = node_pool::BlocksInUse();
  const std::size_t held = node_pool::BytesHeld();
  std::vector<void*> blocks;
  for (int i = 0; i < 20000; ++i) blocks.push_back(node_pool::Allocate(112));
  EXPECT_EQ(node_pool::BlocksInUse(), inUse + 20000);
  // One chunk of that size may be held already, left by an earlier test.
  EXPECT_GT(node_pool::BytesHeld() + 64 * 1024, held + 20000 * 112);
  for (void* block : blocks) node_pool::Free(block, 112);
  EXPECT_EQ(node_pool::BlocksInUse(), inUse);
  // One chunk of that size may stay for the next run.
  EXPECT_LE(node_pool::BytesHeld(), held + 64 * 1024);
}

TEST(NodePoolTest, ChunksGivenBackReturnToTheSystem) {
  // Some 200 chunks: more than the pool keeps as spares.
  std::vector<void*> blocks;
  for (int i = 0; i < 100000; ++i) blocks.push_back(node_pool::Allocate(128));
  void* const oldest = blocks.front();
  for (void* block : blocks) node_pool::Free(block, 128);
  // The newest chunk stays and a few more are kept as spares; the pages of the oldest are
  // no longer the process's.
  MEMORY_BASIC_INFORMATION info = {};
  ASSERT_NE(VirtualQuery(oldest, &info, sizeof info), 0u);
  EXPECT_EQ(info.State, static_cast<DWORD>(MEM_FREE));
}

TEST(NodePoolTest, ContainersOverThePoolKeepTheirContents) {
  const std::size_t inUse = node_pool::BlocksInUse();
  {
    typedef std::map<int, double, std::less<int>, PoolAllocator<std::pair<const int, double> > > Map;
    Map map;
    for (int i = 0; i < 5000; ++i) map[(i * 7919) % 5000] = i;
    for (int i = 0; i < 5000; i += 2) map.erase(i);
    ASSERT_EQ(map.size(), 2500u);
    int expected = 1;
    for (const Map::value_type& entry : map) {
      EXPECT_EQ(entry.first, expected);
      expected += 2;
    }
    std::list<int, PoolAllocator<int> > a = {1, 2, 3}, b = {4, 5};
    a.splice(a.end(), b);
    EXPECT_EQ(a, (std::list<int, PoolAllocator<int> >{1, 2, 3, 4, 5}));
    EXPECT_TRUE(b.empty());
    // Larger than any block: from the heap, not counted.
    struct Big {
      char bytes[node_pool::kLargestBlock + 1];
    };
    PoolAllocator<Big> big;
    Big* p = big.allocate(1);
    EXPECT_EQ(node_pool::BlocksInUse(), inUse + 2500 + 5);
    big.deallocate(p, 1);
  }
  EXPECT_EQ(node_pool::BlocksInUse(), inUse);
}

TEST(NodePoolTest, ThreadsNeverShareABlock) {
  const int kBlocks = 20000;
  auto work = [&](std::uintptr_t mark, bool& clean) {
    std::vector<std::uintptr_t*> mine;
    for (int round = 0; round < 5; ++round) {
      for (int i = 0; i < kBlocks; ++i) {
        std::uintptr_t* block = static_cast<std::uintptr_t*>(node_pool::Allocate(32));
        block[1] = mark;
        mine.push_back(block);
      }
      for (std::uintptr_t* block : mine) {
        if (block[1] != mark) clean = false;
        node_pool::Free(block, 32);
      }
      mine.clear();
    }
  };
  bool firstClean = true, secondClean = true;
  std::thread first(work, 1, std::ref(firstClean));
  std::thread second(work, 2, std::ref(secondClean));
  first.join();
  second.join();
  EXPECT_TRUE(firstClean);
  EXPECT_TRUE(secondClean);
}

}  // namespace
