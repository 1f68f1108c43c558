#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EngineFixture.h"
#include "OutlineTestShapes.h"
#include "OutlineWalk.h"

namespace {

const double kQuarter = std::tan(kPi / 8);  // the bulge of a quarter circle
const double kRoot2 = std::sqrt(2.0);

struct VertexSpec {
  double x, y, bulge;
};

struct WalkCase {
  const char* name;
  std::vector<CurveSpec> curves;
  std::vector<VertexSpec> vertices;
  unsigned resultCode;
  double area;  // of a closed result; 0 for an open one
};

const WalkCase kWalkCases[] = {
    {"square",
     {L(0, 0, 1, 0), L(1, 0, 1, 1), L(1, 1, 0, 1), L(0, 1, 0, 0)},
     {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}},
     RESULT_CLOSED,
     -1.0},
    {"square with a diagonal",
     {L(0, 0, 1, 0), L(1, 0, 1, 1), L(1, 1, 0, 1), L(0, 1, 0, 0), L(0, 0, 1, 1)},
     {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}},
     RESULT_CLOSED,
     -1.0},
    {"two squares touching at a corner",
     {L(0, 0, 1, 0), L(1, 0, 1, 1), L(1, 1, 0, 1), L(0, 1, 0, 0), L(1, 1, 2, 1), L(2, 1, 2, 2),
      L(2, 2, 1, 2), L(1, 2, 1, 1)},
     {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}, {1, 1, 0}},
     RESULT_CLOSED,
     -2.0},
    {"two squares sharing a side",
     {L(0, 0, 1, 0), L(1, 0, 1, 1), L(1, 1, 0, 1), L(0, 1, 0, 0), L(1, 0, 2, 0), L(2, 0, 2, 1),
      L(2, 1, 1, 1)},
     {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}},
     RESULT_CLOSED,
     -2.0},
    {"triangle with a tail",
     {L(0, 0, 2, 0), L(2, 0, 1, 2), L(1, 2, 0, 0), L(2, 0, 3, 0), L(3, 0, 4, 0)},
     {{2, 0, 0}, {0, 0, 0}, {1, 2, 0}},
     RESULT_CLOSED,
     -2.0},
    // The bridge has the outside on both of its sides: the outline runs over it and back.
    {"two squares joined by a bridge",
     {L(0, 0, 1, 0), L(1, 0, 1, 0.5), L(1, 0.5, 1, 1), L(1, 1, 0, 1), L(0, 1, 0, 0),
      L(1, 0.5, 2, 0.5), L(2, 0, 2, 0.5), L(2, 0.5, 2, 1), L(2, 1, 3, 1), L(3, 1, 3, 0),
      L(3, 0, 2, 0)},
     {{1, 0, 0},
      {0, 0, 0},
      {0, 1, 0},
      {1, 1, 0},
      {1, 0.5, 0},
      {2, 0.5, 0},
      {2, 1, 0},
      {3, 1, 0},
      {3, 0, 0},
      {2, 0, 0},
      {2, 0.5, 0},
      {1, 0.5, 0}},
     RESULT_CLOSED,
     -2.0},
    // The bridge leaves the start's far node: the outline passes that node twice.
    {"bridge from the far node of the start",
     {L(0, 0, 1, 0), L(1, 0, 1, 1), L(1, 1, 0, 1), L(0, 1, 0, 0), L(1, 0, 2, 0.5), L(2, 0, 2, 0.5),
      L(2, 0.5, 2, 1), L(2, 1, 3, 1), L(3, 1, 3, 0), L(3, 0, 2, 0)},
     {{1, 0, 0},
      {0, 0, 0},
      {0, 1, 0},
      {1, 1, 0},
      {1, 0, 0},
      {2, 0.5, 0},
      {2, 1, 0},
      {3, 1, 0},
      {3, 0, 0},
      {2, 0, 0},
      {2, 0.5, 0}},
     RESULT_CLOSED,
     -2.0},
    // Two arcs between S = (0, 0) and F = (2, 0); the rank sets which one lies first in
    // address order. Either way the outline is the lens.
    {"lens, lower arc first in address order",
     {A(1, -1, kRoot2, kPi / 4, 3 * kPi / 4, 1, 1),
      A(1, 1, kRoot2, 5 * kPi / 4, 7 * kPi / 4, 1, 0)},
     {{2, 0, -kQuarter}, {0, 0, -kQuarter}},
     RESULT_CLOSED,
     -(kPi - 2)},
    {"lens, upper arc first in address order",
     {A(1, -1, kRoot2, kPi / 4, 3 * kPi / 4, 1, 0),
      A(1, 1, kRoot2, 5 * kPi / 4, 7 * kPi / 4, 1, 1)},
     {{2, 0, -kQuarter}, {0, 0, -kQuarter}},
     RESULT_CLOSED,
     -(kPi - 2)},
    // The same lens with arcs of normal -Z (their angles run about -Z).
    {"lens of arcs with normal -Z, lower first",
     {A(1, -1, kRoot2, kPi / 4, 3 * kPi / 4, -1, 1),
      A(1, 1, kRoot2, 5 * kPi / 4, 7 * kPi / 4, -1, 0)},
     {{2, 0, -kQuarter}, {0, 0, -kQuarter}},
     RESULT_CLOSED,
     -(kPi - 2)},
    {"lens of arcs with normal -Z, upper first",
     {A(1, -1, kRoot2, kPi / 4, 3 * kPi / 4, -1, 0),
      A(1, 1, kRoot2, 5 * kPi / 4, 7 * kPi / 4, -1, 1)},
     {{2, 0, -kQuarter}, {0, 0, -kQuarter}},
     RESULT_CLOSED,
     -(kPi - 2)},
    {"half disc, arc normal +Z",
     {L(0, 0, 0, 2), A(0, 1, 1, -kPi / 2, kPi / 2)},
     {{0, 2, -1}, {0, 0, 0}},
     RESULT_CLOSED,
     -kPi / 2},
    {"half disc, arc normal -Z",
     {L(0, 0, 0, 2), A(0, 1, 1, kPi / 2, 3 * kPi / 2, -1)},
     {{0, 2, -1}, {0, 0, 0}},
     RESULT_CLOSED,
     -kPi / 2},
    {"square with a quarter-round corner",
     {L(0, 0, 2, 0), L(2, 0, 2, 1), A(1, 1, 1, 0, kPi / 2), L(1, 2, 0, 2), L(0, 2, 0, 0)},
     {{2, 0, 0}, {0, 0, 0}, {0, 2, 0}, {1, 2, -kQuarter}, {2, 1, 0}},
     RESULT_CLOSED,
     -(3 + kPi / 4)},
};

class OutlineWalkCaseTest : public EngineTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(OutlineWalkCaseTest, TracesTheOuterOutline) {
  const WalkCase& c = GetParam();
  std::vector<AcDbCurve*> made = MakeCurves(c.curves, curves);
  PieceList pieces(made.begin(), made.end());
  NodeGraph* graph = nullptr;
  runData->BuildNodeGraph(pieces, graph);
  runData->PruneDeadEnds(graph);
  ASSERT_FALSE(graph->empty());
  OutlineRing ring;
  runData->TraceOuterOutline(graph, ring);
  ASSERT_FALSE(ring.empty());
  AcDbPolyline* polyline = nullptr;
  runData->BuildOutlinePolyline(ring, polyline);
  ASSERT_NE(polyline, nullptr);
  curves.Keep(polyline);
  EXPECT_TRUE(ring.empty());

  EXPECT_EQ(runData->resultCode, c.resultCode);
  EXPECT_EQ(polyline->closed(), c.resultCode == RESULT_CLOSED);
  ASSERT_EQ(polyline->numVerts(), c.vertices.size());
  for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
    AcGePoint2d p;
    double bulge = 0.0;
    polyline->getPointAt(i, p);
    polyline->getBulgeAt(i, bulge);
    EXPECT_NEAR(p.x, c.vertices[i].x, 1e-9) << "vertex " << i;
    EXPECT_NEAR(p.y, c.vertices[i].y, 1e-9) << "vertex " << i;
    EXPECT_NEAR(bulge, c.vertices[i].bulge, 1e-9) << "vertex " << i;
  }
  if (c.resultCode == RESULT_CLOSED) {
    EXPECT_NEAR(PolylineArea(polyline), c.area, 1e-9);
  }
  EXPECT_TRUE(Messages().empty());
  runData->FreeNodeGraph(graph);
  delete graph;
}

INSTANTIATE_TEST_SUITE_P(Examples, OutlineWalkCaseTest, testing::ValuesIn(kWalkCases),
                         [](const testing::TestParamInfo<WalkCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != 0; ++p) {
                             if (*p == '+') {
                               name += "Plus";
                             } else if (*p == '-') {
                               name += "Minus";
                             } else {
                               name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                           }
                           return name;
                         });

class OutlineWalkTest : public EngineTest {
 protected:
  // Graph of the curves, unpruned.
  NodeGraph* Graph(const std::vector<AcDbCurve*>& made) {
    PieceList pieces(made.begin(), made.end());
    NodeGraph* graph = nullptr;
    runData->BuildNodeGraph(pieces, graph);
    return graph;
  }
  void Free(NodeGraph* graph) {
    runData->FreeNodeGraph(graph);
    delete graph;
  }
};

TEST_F(OutlineWalkTest, TheSquaresRingStartsWithTheBottomLineTakenBack) {
  std::vector<AcDbCurve*> sides =
      MakeCurves({L(0, 0, 1, 0), L(1, 0, 1, 1), L(1, 1, 0, 1), L(0, 1, 0, 0)}, curves);
  NodeGraph* graph = Graph(sides);
  OutlineRing ring;
  runData->TraceOuterOutline(graph, ring);
  ASSERT_EQ(ring.size(), 4u);
  const OutlineRing::index<BySequence>::type& bySequence = ring.get<BySequence>();
  const AcDbCurve* expected[] = {sides[0], sides[3], sides[2], sides[1]};
  int sequence = 0;
  for (const RingEdge& edge : bySequence) {
    EXPECT_EQ(edge.sequence, sequence);
    EXPECT_EQ(edge.curve, expected[sequence]);
    ++sequence;
  }
  // The closing edge leaves F = (1, 0) and reaches S = (0, 0).
  EXPECT_TRUE(Near(EdgeOrigin(bySequence.begin()->Edge()), 1, 0));
  Free(graph);
}

TEST_F(OutlineWalkTest, AtTheStartEqualAnglesGoByAddressOrder) {
  // Two lines from S to F: the lowest edge is the one first in address order, the highest
  // the one last.
  std::vector<AcDbCurve*> twins = MakeCurves({L(0, 0, 1, 0, 0), L(0, 0, 1, 0, 1)}, curves);
  ASSERT_TRUE(AddressBefore(twins[0], twins[1]));
  NodeGraph* graph = Graph(twins);
  OrientedEdge closing;
  OrientedEdge start;
  runData->FindStartEdges(graph, 1, closing, start);
  EXPECT_EQ(start.curve, twins[1]);
  EXPECT_EQ(start.atStart, 1);
  EXPECT_EQ(closing.curve, twins[0]);
  EXPECT_EQ(closing.atStart, 0);
  runData->FindStartEdges(graph, 2, closing, start);
  EXPECT_EQ(start.curve, twins[0]);
  Free(graph);
}

TEST_F(OutlineWalkTest, AtATurnEqualAnglesKeepTheFirstInAddressOrder) {
  // From (1, 0) two identical lines lead on to (1, 1); the turn keeps the lower address.
  std::vector<AcDbCurve*> made =
      MakeCurves({L(0, 0, 1, 0, 0), L(1, 0, 1, 1, 2), L(1, 0, 1, 1, 1)}, curves);
  NodeGraph* graph = Graph(made);
  OrientedEdge current;
  current.curve = made[0];
  current.atStart = 1;
  OrientedEdge next;
  EXPECT_EQ(runData->NextEdge(current, graph, 1, next), STATUS_DONE);
  EXPECT_EQ(next.curve, made[2]);
  EXPECT_EQ(next.atStart, 1);
  Free(graph);
}

TEST_F(OutlineWalkTest, WithOnlyTheWayBackTurnTwoChoosesNothing) {
  std::vector<AcDbCurve*> made = MakeCurves({L(0, 0, 1, 0)}, curves);
  NodeGraph* graph = Graph(made);
  OrientedEdge current;
  current.curve = made[0];
  current.atStart = 1;
  OrientedEdge next;
  runData->NextEdge(current, graph, 2, next);
  EXPECT_EQ(next.curve, nullptr);
  runData->NextEdge(current, graph, 1, next);
  EXPECT_EQ(next.curve, made[0]);
  EXPECT_EQ(next.atStart, 0);
  Free(graph);
}

TEST_F(OutlineWalkTest, ANodeMissingFromTheGraphIsInternalError108) {
  std::vector<AcDbCurve*> made = MakeCurves({L(0, 0, 1, 0), L(5, 5, 6, 6)}, curves);
  PieceList pieces = {made[0]};
  NodeGraph* graph = nullptr;
  runData->BuildNodeGraph(pieces, graph);
  OrientedEdge current;
  current.curve = made[1];
  current.atStart = 1;
  OrientedEdge next;
  EXPECT_EQ(runData->NextEdge(current, graph, 1, next), STATUS_FAILED);
  EXPECT_EQ(next.curve, nullptr);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Internal Error #108"});
  Free(graph);
}

TEST_F(OutlineWalkTest, AnEmptyGraphIsInternalError107AndLeavesTheRingEmpty) {
  NodeGraph graph;
  OutlineRing ring;
  runData->TraceOuterOutline(&graph, ring);
  EXPECT_TRUE(ring.empty());
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Internal Error #107"});
}

struct TangentCase {
  const char* name;
  CurveSpec curve;
  int fromEnd;
  double angle;  // expected direction, degrees
};

const TangentCase kTangentCases[] = {
    {"line from its start", L(0, 0, 3, 4), 0, std::atan2(4.0, 3.0) * 180 / kPi},
    {"line from its end", L(0, 0, 3, 4), 1, std::atan2(-4.0, -3.0) * 180 / kPi + 360},
    // A quarter arc leaves its start a sixtieth of its sweep off the tangent.
    {"arc from its start", A(0, 0, 1, 0, kPi / 2), 0, 90 + 90.0 / 60},
    {"arc from its end", A(0, 0, 1, 0, kPi / 2), 1, 360 - 90.0 / 60},
    {"arc with normal -Z from its start", A(0, 0, 1, 0, kPi / 2, -1), 0, 90 - 90.0 / 60},
};

class EdgeEndTangentTest : public EngineTest, public testing::WithParamInterface<TangentCase> {};

TEST_P(EdgeEndTangentTest, IsTheChordToAThirtiethOfTheLength) {
  std::vector<AcDbCurve*> made = MakeCurves({GetParam().curve}, curves);
  const AcGeVector3d direction = EdgeEndTangent(made[0], GetParam().fromEnd);
  EXPECT_NEAR(direction.length(), 1.0, 1e-12);
  const double degrees = AcGeVector3d::kXAxis.angleTo(direction, AcGeVector3d::kZAxis) * 180 / kPi;
  EXPECT_NEAR(degrees, GetParam().angle, 1e-9) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Curves, EdgeEndTangentTest, testing::ValuesIn(kTangentCases));

TEST(EdgeEndTangent, IsZeroForNoCurve) {
  EXPECT_TRUE(EdgeEndTangent(nullptr, 0).isZeroLength());
  OrientedEdge none;
  EXPECT_EQ(EdgeOrigin(none), AcGePoint3d::kOrigin);
}

}  // namespace
