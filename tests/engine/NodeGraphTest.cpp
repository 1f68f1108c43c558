#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "EngineFixture.h"
#include "FuzzyLattice.h"
#include "NodeGraph.h"
#include "TreeShape.h"

namespace {

struct Segment {
  double x1, y1, x2, y2;
};

struct PruneCase {
  const char* name;
  std::vector<Segment> lines;
  size_t nodesBuilt;
  size_t nodesLeft;
  std::set<size_t> kept;  // indices of the lines still in the graph
};

const PruneCase kPruneCases[] = {
    {"triangle", {{0, 0, 2, 0}, {2, 0, 1, 2}, {1, 2, 0, 0}}, 3, 3, {0, 1, 2}},
    {"triangle with a tail of two lines",
     {{0, 0, 2, 0}, {2, 0, 1, 2}, {1, 2, 0, 0}, {2, 0, 3, 0}, {3, 0, 4, 0}},
     5,
     3,
     {0, 1, 2}},
    {"tail listed first",
     {{4, 0, 3, 0}, {3, 0, 2, 0}, {0, 0, 2, 0}, {2, 0, 1, 2}, {1, 2, 0, 0}},
     5,
     3,
     {2, 3, 4}},
    {"lone line", {{0, 0, 1, 1}}, 2, 0, {}},
    {"chain open at both ends", {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 2, 1}}, 4, 0, {}},
    {"two squares joined by a line",
     {{0, 0, 1, 0},
      {1, 0, 1, 1},
      {1, 1, 0, 1},
      {0, 1, 0, 0},
      {1, 0, 2, 0},
      {2, 0, 3, 0},
      {3, 0, 3, 1},
      {3, 1, 2, 1},
      {2, 1, 2, 0}},
     8,
     8,
     {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    {"square with a branching tail",
     {{0, 0, 1, 0},
      {1, 0, 1, 1},
      {1, 1, 0, 1},
      {0, 1, 0, 0},
      {1, 1, 2, 2},
      {2, 2, 3, 2},
      {2, 2, 2, 3}},
     7,
     4,
     {0, 1, 2, 3}},
};

class NodeGraphPruneTest : public EngineTest, public testing::WithParamInterface<PruneCase> {};

TEST_P(NodeGraphPruneTest, PrunesDeadEndsOnly) {
  const PruneCase& c = GetParam();
  PieceList pieces;
  std::vector<AcDbCurve*> lines;
  for (const Segment& s : c.lines) {
    lines.push_back(Line(s.x1, s.y1, s.x2, s.y2));
    pieces.push_back(lines.back());
  }
  NodeGraph* graph = nullptr;
  runData->BuildNodeGraph(pieces, graph);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->size(), c.nodesBuilt);
  for (const NodeGraph::value_type& node : *graph) {
    for (const NodeEdges::value_type& entry : *node.second) {
      // Each entry sits at the curve end its flag names.
      EXPECT_TRUE(GetCurveEndPoint(entry.first, entry.second == 1 ? 0 : 1).isEqualTo(node.first));
    }
  }

  runData->PruneDeadEnds(graph);
  EXPECT_EQ(graph->size(), c.nodesLeft);
  std::vector<int> entries(lines.size(), 0);
  for (const NodeGraph::value_type& node : *graph) {
    EXPECT_GE(node.second->size(), 2u) << c.name;
    for (const NodeEdges::value_type& entry : *node.second) {
      const size_t i = std::find(lines.begin(), lines.end(), entry.first) - lines.begin();
      ASSERT_LT(i, lines.size());
      entries[i] += entry.second == 1 ? 1 : 10;
    }
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(entries[i], c.kept.count(i) != 0 ? 11 : 0) << c.name << ": line " << i;
  }
  EXPECT_EQ(pieces.size(), lines.size()) << "pruning never takes a curve out of the list";
  EXPECT_TRUE(Messages().empty());
  runData->FreeNodeGraph(graph);
  EXPECT_TRUE(graph->empty());
  delete graph;
}

INSTANTIATE_TEST_SUITE_P(Examples, NodeGraphPruneTest, testing::ValuesIn(kPruneCases));

class NodeGraphTest : public EngineTest {};

TEST_F(NodeGraphTest, AnEmptyListGivesAnEmptyGraph) {
  PieceList pieces;
  NodeGraph* graph = nullptr;
  runData->BuildNodeGraph(pieces, graph);
  ASSERT_NE(graph, nullptr);
  runData->PruneDeadEnds(graph);
  EXPECT_TRUE(graph->empty());
  delete graph;
}

TEST_F(NodeGraphTest, NearEndsShareTheNodeOfTheFirstEndWhateverTheirZ) {
  FuzzParam = 1.0;  // e = 0.01
  AcDbLine* a = curves.Keep(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbLine* b = curves.Keep(new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(0.009, 0.009, 7)));
  AcDbLine* c = curves.Keep(new AcDbLine(AcGePoint3d(0.02, 0, 0), AcGePoint3d(1, 1, 0)));
  PieceList pieces = {a, b, c};
  NodeGraph* graph = nullptr;
  runData->BuildNodeGraph(pieces, graph);
  ASSERT_EQ(graph->size(), 4u);
  NodeGraph::iterator first = graph->begin();
  EXPECT_EQ(first->first, AcGePoint3d(0, 0, 0));
  ASSERT_EQ(first->second->size(), 2u);
  EXPECT_EQ(first->second->at(a), 1);
  EXPECT_EQ(first->second->at(b), 0);
  NodeGraph::iterator apart = std::next(first);
  EXPECT_EQ(apart->first, AcGePoint3d(0.02, 0, 0));
  EXPECT_EQ(apart->second->size(), 1u);
  // b's start comes before c's end in the list, so b's start is the key of (1, 1).
  NodeGraph::iterator corner = graph->find(AcGePoint3d(1, 1, 0));
  ASSERT_NE(corner, graph->end());
  EXPECT_EQ(corner->second->at(b), 1);
  EXPECT_EQ(corner->second->at(c), 0);
  runData->FreeNodeGraph(graph);
  delete graph;
}

// The graph comes out as filing every end through the tree would make it, tree and all,
// also where the fuzzy order holds chains and cycles.
TEST_F(NodeGraphTest, IsTheTreeThatFilingEachEndByLookupMakes) {
  FuzzParam = 1.0;  // e = 0.01
  FuzzyLattice lattice(11, 8, 8);
  PieceList pieces;
  AcGePoint3d previous = lattice.Next();
  for (int i = 0; i < 400; ++i) {
    // Most pieces start where the one before ended, as cut pieces do.
    const AcGePoint3d start = i % 3 == 0 ? lattice.Next() : previous;
    previous = lattice.Next();
    pieces.push_back(curves.Keep(new AcDbLine(start, previous)));
  }
  NodeGraph* graph = nullptr;
  runData->BuildNodeGraph(pieces, graph);
  ASSERT_NE(graph, nullptr);
  NodeGraph byLookup;
  for (AcDbCurve* curve : pieces) {
    AcGePoint3d start;
    AcGePoint3d end;
    GetCurveEnds(curve, start, end);
    EnterCurveEnd(byLookup, start, curve, 1);
    EnterCurveEnd(byLookup, end, curve, 0);
  }
  ASSERT_EQ(graph->size(), byLookup.size());
  for (NodeGraph::const_iterator a = graph->begin(), b = byLookup.begin(); a != graph->end();
       ++a, ++b) {
    EXPECT_EQ(std::memcmp(&a->first, &b->first, sizeof a->first), 0);
    EXPECT_EQ(std::vector<NodeEdges::value_type>(a->second->begin(), a->second->end()),
              std::vector<NodeEdges::value_type>(b->second->begin(), b->second->end()));
  }
  ExpectSameTreeShape(*graph, byLookup);
  runData->FreeNodeGraph(graph);
  delete graph;
  runData->FreeNodeGraph(&byLookup);
}

TEST_F(NodeGraphTest, ALineAndAnArcWithTheSameEndsFormAClosedPath) {
  PieceList pieces = {Line(0, 0, 2, 0), Arc(1, 0, 1, 0, kPi)};
  NodeGraph* graph = nullptr;
  runData->BuildNodeGraph(pieces, graph);
  runData->PruneDeadEnds(graph);
  ASSERT_EQ(graph->size(), 2u);
  for (const NodeGraph::value_type& node : *graph) EXPECT_EQ(node.second->size(), 2u);
  runData->FreeNodeGraph(graph);
  delete graph;
}

TEST_F(NodeGraphTest, ACurveListedTwiceIsEnteredOnce) {
  AcDbLine* side = Line(0, 0, 2, 0);
  PieceList pieces = {side, Line(2, 0, 1, 2), side, Line(1, 2, 0, 0)};
  NodeGraph* graph = nullptr;
  runData->BuildNodeGraph(pieces, graph);
  ASSERT_EQ(graph->size(), 3u);
  for (const NodeGraph::value_type& node : *graph) EXPECT_EQ(node.second->size(), 2u);
  runData->FreeNodeGraph(graph);
  delete graph;
}

TEST_F(NodeGraphTest, NullElementsAreSkipped) {
  PieceList pieces = {nullptr, Line(0, 0, 1, 0), nullptr};
  NodeGraph* graph = nullptr;
  runData->BuildNodeGraph(pieces, graph);
  EXPECT_EQ(graph->size(), 2u);
  runData->FreeNodeGraph(graph);
  delete graph;
}

TEST_F(NodeGraphTest, ALoneClosedCurveIsPrunedWithoutTouchingItsEntryTwice) {
  // Both ends of a whole circle fall on one node, which then holds a single entry.
  AcDbCircle* circle = curves.Keep(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
  PieceList pieces = {circle};
  NodeGraph* graph = nullptr;
  runData->BuildNodeGraph(pieces, graph);
  ASSERT_EQ(graph->size(), 1u);
  EXPECT_EQ(graph->begin()->second->size(), 1u);
  runData->PruneDeadEnds(graph);
  EXPECT_TRUE(graph->empty());
  EXPECT_TRUE(Messages().empty());
  delete graph;
}

TEST_F(NodeGraphTest, AFarNodeThatTheFuzzyLookupMissesIsFoundByItsCurve) {
  // The node that holds the line's far entry is keyed a little off the line's end point,
  // as a node made by an earlier lookup that the fuzzy order sent elsewhere can be.
  AcDbLine* line = Line(0, 0, 5, 5);
  AcDbLine* other = Line(5, 5, 9, 9);
  NodeGraph graph;
  graph[AcGePoint3d(0, 0, 0)] = new NodeEdges{{line, 1}};
  graph[AcGePoint3d(5.5, 5, 0)] = new NodeEdges{{line, 0}, {other, 1}};
  graph[AcGePoint3d(9, 9, 0)] = new NodeEdges{{other, 0}};
  ASSERT_EQ(graph.find(AcGePoint3d(5, 5, 0)), graph.end());
  EXPECT_EQ(FindFarNode(graph, line, 1), graph.find(AcGePoint3d(5.5, 5, 0)));
  runData->PruneDeadEnd(graph.begin(), graph);
  for (const NodeGraph::value_type& node : graph) EXPECT_TRUE(node.second->empty());
  EXPECT_TRUE(Messages().empty());
  runData->FreeNodeGraph(&graph);
}

TEST_F(NodeGraphTest, AFarEndMissingFromTheGraphStopsTheCascadeWithInternalError116) {
  AcDbLine* line = Line(0, 0, 5, 5);
  NodeGraph graph;
  graph[AcGePoint3d(0, 0, 0)] = new NodeEdges{{line, 1}};
  runData->PruneDeadEnd(graph.begin(), graph);
  EXPECT_EQ(graph.begin()->second->size(), 1u);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Internal Error #116"});
  runData->FreeNodeGraph(&graph);
}

TEST_F(NodeGraphTest, AFarNodeThatDoesNotListTheCurveStopsTheCascadeWithInternalError115) {
  AcDbLine* line = Line(0, 0, 5, 5);
  AcDbLine* other = Line(5, 5, 6, 5);
  NodeGraph graph;
  graph[AcGePoint3d(0, 0, 0)] = new NodeEdges{{line, 1}};
  graph[AcGePoint3d(5, 5, 0)] = new NodeEdges{{other, 1}};
  runData->PruneDeadEnd(graph.find(AcGePoint3d(0, 0, 0)), graph);
  EXPECT_EQ(graph.begin()->second->size(), 1u);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Internal Error #115"});
  runData->FreeNodeGraph(&graph);
}

TEST_F(NodeGraphTest, AStopWhileBuildingFreesTheGraphAndRethrows) {
  PieceList pieces = {Line(0, 0, 1, 0), Line(1, 0, 0, 1), Line(0, 1, 0, 0)};
  NodeGraph* graph = nullptr;
  g_bCancel.store(1);
  try {
    runData->BuildNodeGraph(pieces, graph);
    ADD_FAILURE() << "no stop";
  } catch (int code) {
    EXPECT_EQ(code, CANCEL_CODE);
  }
  EXPECT_EQ(graph, nullptr);
  EXPECT_EQ(pieces.size(), 3u);
}

TEST_F(NodeGraphTest, AStopWhilePruningFreesTheGraphAndRethrows) {
  PieceList pieces = {Line(0, 0, 1, 0), Line(1, 0, 0, 1), Line(0, 1, 0, 0), Line(1, 0, 2, 0)};
  NodeGraph* graph = nullptr;
  runData->BuildNodeGraph(pieces, graph);
  g_bCancel.store(1);
  try {
    runData->PruneDeadEnds(graph);
    ADD_FAILURE() << "no stop";
  } catch (int code) {
    EXPECT_EQ(code, CANCEL_CODE);
  }
  EXPECT_EQ(graph, nullptr);
}

}  // namespace
