#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "NodeEdges.h"
#include "NodePool.h"

namespace {

// Distinct addresses to stand for curves; never dereferenced.
AcDbCurve* Curve(std::vector<char>& storage, size_t i) {
  return reinterpret_cast<AcDbCurve*>(&storage[i]);
}

std::vector<AcDbCurve*> Keys(const NodeEdges& edges) {
  std::vector<AcDbCurve*> keys;
  for (const NodeEdges::value_type& entry : edges) keys.push_back(entry.first);
  return keys;
}

// Inline entries only, the first block past them, and a block too large for the pool.
class NodeEdgesSizes : public ::testing::TestWithParam<size_t> {};

TEST_P(NodeEdgesSizes, KeepsAddressOrderWhateverTheInsertOrder) {
  const size_t count = GetParam();
  std::vector<char> storage(count);
  NodeEdges edges;
  // Odd positions falling, then even ones rising: neither at the front nor at the back.
  for (size_t i = count; i-- > 0;) {
    if (i % 2 == 1) {
      EXPECT_TRUE(edges.insert({Curve(storage, i), static_cast<int>(i)}).second);
    }
  }
  for (size_t i = 0; i < count; i += 2) {
    EXPECT_TRUE(edges.insert({Curve(storage, i), static_cast<int>(i)}).second);
  }
  ASSERT_EQ(edges.size(), count);
  std::vector<AcDbCurve*> expected;
  for (size_t i = 0; i < count; ++i) expected.push_back(Curve(storage, i));
  EXPECT_EQ(Keys(edges), expected);
  for (size_t i = 0; i < count; ++i) EXPECT_EQ(edges.at(Curve(storage, i)), static_cast<int>(i));

  // Erasing every other entry leaves the rest in order, with their flags.
  for (size_t i = 0; i < count; i += 2) EXPECT_EQ(edges.erase(Curve(storage, i)), 1u);
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(edges.count(Curve(storage, i)), i % 2) << i;
  }
  for (const NodeEdges::value_type& entry : edges) {
    EXPECT_EQ(entry.first, Curve(storage, static_cast<size_t>(entry.second)));
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, NodeEdgesSizes, ::testing::Values(3u, 4u, 7u, 12u, 40u));

TEST(NodeEdges, AnEntryAlreadyThereStaysAsItIs) {
  std::vector<char> storage(2);
  NodeEdges edges{{Curve(storage, 1), 1}, {Curve(storage, 0), 0}};
  const std::pair<NodeEdges::iterator, bool> again = edges.insert({Curve(storage, 1), 0});
  EXPECT_FALSE(again.second);
  EXPECT_EQ(again.first->first, Curve(storage, 1));
  EXPECT_EQ(again.first->second, 1);
  EXPECT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges.begin()->first, Curve(storage, 0));
}

TEST(NodeEdges, MissingCurves) {
  std::vector<char> storage(3);
  NodeEdges edges{{Curve(storage, 0), 1}, {Curve(storage, 2), 0}};
  EXPECT_EQ(edges.find(Curve(storage, 1)), edges.end());
  EXPECT_EQ(edges.count(nullptr), 0u);
  EXPECT_EQ(edges.erase(Curve(storage, 1)), 0u);
  EXPECT_THROW(edges.at(Curve(storage, 1)), std::out_of_range);
  // Erasing by position returns the position of the next entry.
  NodeEdges::iterator next = edges.erase(edges.begin());
  ASSERT_NE(next, edges.end());
  EXPECT_EQ(next->first, Curve(storage, 2));
  edges.erase(next);
  EXPECT_TRUE(edges.empty());
}

TEST(NodeEdges, GivesItsBlocksBack) {
  const size_t before = node_pool::BlocksInUse();
  {
    std::vector<char> storage(6);
    std::unique_ptr<NodeEdges> edges(new NodeEdges());
    for (size_t i = 0; i < storage.size(); ++i) edges->insert({Curve(storage, i), 1});
    EXPECT_GT(node_pool::BlocksInUse(), before);
  }
  EXPECT_EQ(node_pool::BlocksInUse(), before);
}

}  // namespace
