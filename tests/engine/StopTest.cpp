// A stop requested at any polling point of the graph, walk and output stages: the stage
// throws the stop code on, and nothing it built outlives it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "EngineFixture.h"
#include "OutlineTestShapes.h"

namespace {

// Counts the end-point queries of every tripwire line and raises the cancel flag at the
// chosen one, the way the main dialog raises it while the worker runs.
struct Tripwire {
  long calls = 0;
  long tripAt = 0;  // 0: never
  void Tick() {
    if (++calls == tripAt) g_bCancel.store(1);
  }
};

class TripwireLine : public AcDbLine {
 public:
  TripwireLine(double x1, double y1, double x2, double y2, Tripwire* wire)
      : AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)), m_wire(wire) {}
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override {
    m_wire->Tick();
    return AcDbLine::getStartPoint(point);
  }
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override {
    m_wire->Tick();
    return AcDbLine::getEndPoint(point);
  }

 private:
  Tripwire* m_wire;
};

enum Stage { kBuild, kPrune, kForwardWalk, kBackwardWalk, kOutput, kNone };
const char* const kStageNames[] = {"build",         "prune",  "forward walk",
                                   "backward walk", "output", "none"};

class StopTest : public EngineTest {
 protected:
  // Two squares joined by a bridge, with a tail to prune. The forward walk closes over the
  // bridge, so the backward walk never runs.
  void MakeFigure() {
    const double lines[][4] = {{0, 0, 1, 0}, {1, 0, 1, 0.5},   {1, 0.5, 1, 1}, {1, 1, 0, 1},
                               {0, 1, 0, 0}, {1, 0.5, 2, 0.5}, {2, 0, 2, 0.5}, {2, 0.5, 2, 1},
                               {2, 1, 3, 1}, {3, 1, 3, 0},     {3, 0, 2, 0},   {3, 1, 4, 2},
                               {4, 2, 5, 2}};
    for (const auto& l : lines)
      pieces.push_back(curves.Keep(new TripwireLine(l[0], l[1], l[2], l[3], &wire)));
  }

  // Runs the stages as the driver does; returns the stage that stopped, or kNone.
  Stage Run() {
    Stage stage = kBuild;
    graph = nullptr;
    polyline = nullptr;
    ring.clear();
    try {
      runData->BuildNodeGraph(pieces, graph);
      stage = kPrune;
      runData->PruneDeadEnds(graph);
      stage = kForwardWalk;
      runData->TraceOuterOutline(graph, ring);
      stage = kOutput;
      runData->BuildOutlinePolyline(ring, polyline);
    } catch (int code) {
      EXPECT_EQ(code, CANCEL_CODE);
      if (stage == kForwardWalk && !ring.empty() && ring.get<BySequence>().begin()->sequence < 0) {
        stage = kBackwardWalk;
      }
      return stage;
    }
    return kNone;
  }

  Tripwire wire;
  PieceList pieces;
  NodeGraph* graph = nullptr;
  OutlineRing ring;
  AcDbPolyline* polyline = nullptr;
};

TEST_F(StopTest, AStopAtEveryPollingPointFreesWhatTheStageBuiltAndRethrows) {
  MakeFigure();
  const long figure = arxLiveTemporaryEntities();
  std::map<Stage, int> stops;
  for (long trip = 1;; ++trip) {
    SCOPED_TRACE("stop at query " + std::to_string(trip));
    g_bCancel.store(0);
    wire.calls = 0;
    wire.tripAt = trip;
    const Stage stopped = Run();
    if (stopped == kNone) {
      // Past the last query: the run completes and yields the closed outline.
      ASSERT_NE(polyline, nullptr);
      EXPECT_TRUE(polyline->closed());
      EXPECT_EQ(polyline->numVerts(), 12u);
      delete polyline;
      runData->FreeNodeGraph(graph);
      delete graph;
      break;
    }
    ++stops[stopped];
    EXPECT_EQ(polyline, nullptr) << kStageNames[stopped];
    if (stopped == kBuild || stopped == kPrune) {
      EXPECT_EQ(graph, nullptr) << "the graph stages free their graph on a stop";
    } else {
      // The walk and the output leave the graph to the driver, which frees it.
      ASSERT_NE(graph, nullptr);
      runData->FreeNodeGraph(graph);
      delete graph;
    }
    if (stopped == kOutput) {
      EXPECT_TRUE(ring.empty());
    }
    EXPECT_EQ(pieces.size(), 13u);
    EXPECT_EQ(arxLiveTemporaryEntities(), figure) << "stopped in " << kStageNames[stopped];
    ASSERT_LT(trip, 100000) << "the run never completes";
  }
  for (Stage s : {kBuild, kPrune, kForwardWalk, kOutput}) {
    EXPECT_GT(stops[s], 0) << "no stop seen in " << kStageNames[s];
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(StopTest, AStopBeforeAnyStageEndsInTheFirstOne) {
  MakeFigure();
  g_bCancel.store(1);
  EXPECT_EQ(Run(), kBuild);
  EXPECT_EQ(graph, nullptr);
}

}  // namespace
