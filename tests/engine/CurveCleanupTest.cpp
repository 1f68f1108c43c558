// Degenerate and duplicate curves: which leave PieceList, which stay, and a stop in either
// step.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "CurveCleanup.h"
#include "EngineFixture.h"
#include "FuzzyLattice.h"
#include "TreeShape.h"

namespace {

class CurveCleanupTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FuzzParam = 0.25;
  }
  void TearDown() override {
    // PieceList owns its curves: what the steps did not delete is deleted here.
    for (AcDbCurve* curve : pieces) delete curve;
    pieces.clear();
    EngineTest::TearDown();
  }
  // Hands the curve over to pieces.
  template <class T>
  T* Add(T* curve) {
    curves.Forget(curve);
    pieces.push_back(curve);
    return curve;
  }
  // The arc from (x1, 0) to (x2, 0) whose mid point lies h above the chord.
  AcDbArc* ArcOverChord(double x1, double x2, double h) {
    const double half = (x2 - x1) / 2;
    const double r = (half * half + h * h) / (2 * h);
    const double cx = x1 + half, cy = h - r;
    return Arc(cx, cy, r, std::atan2(-cy, x2 - cx), std::atan2(-cy, x1 - cx));
  }

  PieceList pieces;
};

struct DegenerateCase {
  const char* name;
  double length;  // of a line along x, FuzzParam being 0.25
  bool kept;
};
std::ostream& operator<<(std::ostream& os, const DegenerateCase& c) { return os << c.name; }

class DegenerateTest : public CurveCleanupTest, public testing::WithParamInterface<DegenerateCase> {};

TEST_P(DegenerateTest, KeepsOnlyCurvesWhoseEndsLieMoreThanFuzzParamApart) {
  AcDbLine* before = Add(Line(5, 5, 6, 5));
  AcDbLine* line = Add(Line(1, 2, 1 + GetParam().length, 2));
  AcDbLine* after = Add(Line(5, 6, 6, 6));
  const long live = arxLiveTemporaryEntities();
  EXPECT_EQ(runData->DropDegenerate(pieces), STATUS_DONE);
  if (GetParam().kept) {
    EXPECT_EQ(pieces, (PieceList{before, line, after}));
    EXPECT_EQ(arxLiveTemporaryEntities(), live);
  } else {
    EXPECT_EQ(pieces, (PieceList{before, after}));
    EXPECT_EQ(arxLiveTemporaryEntities(), live - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, DegenerateTest,
                         testing::Values(DegenerateCase{"Zero", 0.0, false},
                                         DegenerateCase{"ExactlyFuzzParam", 0.25, false},
                                         DegenerateCase{"ALittleLonger", 0.2501, true}),
                         [](const testing::TestParamInfo<DegenerateCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(CurveCleanupTest, AClosedArcAndAnEmptyEntryAreDegenerateToo) {
  AcDbArc* closed = Add(Arc(0, 0, 1, 0.0, 2 * kPi - 0.1));  // ends about 0.1 apart
  pieces.push_back(nullptr);
  AcDbLine* line = Add(Line(0, 0, 3, 0));
  runData->DropDegenerate(pieces);
  EXPECT_EQ(pieces, (PieceList{line}));
  (void)closed;
}

TEST_F(CurveCleanupTest, AReversedCopyIsRemovedAndTheFirstStays) {
  AcDbLine* first = Add(Line(0, 0, 10, 0));
  AcDbLine* other = Add(Line(0, 3, 10, 3));
  Add(Line(10, 0, 0, 0));
  const long live = arxLiveTemporaryEntities();
  EXPECT_EQ(runData->RemoveDuplicateCurves(pieces), STATUS_DONE);
  EXPECT_EQ(pieces, (PieceList{first, other}));
  EXPECT_EQ(arxLiveTemporaryEntities(), live - 1);
}

TEST_F(CurveCleanupTest, ThreeCopiesShrinkToTheFirstInOnePass) {
  Add(Line(0, 0, 10, 0));
  AcDbLine* first = static_cast<AcDbLine*>(pieces.front());
  Add(Line(10, 0, 0, 0));
  Add(Line(0.1, 0.1, 10, -0.1));  // ends and mid point within FuzzParam of the first's
  runData->RemoveDuplicateCurves(pieces);
  EXPECT_EQ(pieces, (PieceList{first}));
}

TEST_F(CurveCleanupTest, ALineAndAnArcOverTheSameChordMatchWhenTheArcIsFlatEnough) {
  for (double h : {0.2, 0.3}) {
    SCOPED_TRACE(h);
    PieceList list;
    AcDbArc* arc = ArcOverChord(0, 10, h);
    AcDbLine* line = Line(0, 0, 10, 0);
    list.push_back(arc);
    list.push_back(line);
    runData->RemoveDuplicateCurves(list);
    if (h <= FuzzParam) {
      // The arc's mid point (5, h) comes after the line's (5, 0): the arc goes.
      EXPECT_EQ(list, (PieceList{line}));
      curves.Forget(arc);
    } else {
      EXPECT_EQ(list, (PieceList{arc, line}));
    }
  }
}

TEST_F(CurveCleanupTest, MatchingEndsWithDistantMidPointsStay) {
  AcDbLine* line = Add(Line(0, 0, 10, 0));
  AcDbArc* arc = Add(ArcOverChord(0, 10, 1.0));
  runData->RemoveDuplicateCurves(pieces);
  EXPECT_EQ(pieces, (PieceList{line, arc}));
}

TEST_F(CurveCleanupTest, CoincidentMidPointsWithDifferentEndsStay) {
  // They cross at (5, 0), the mid point of both.
  AcDbLine* a = Add(Line(0, 0, 10, 0));
  AcDbLine* b = Add(Line(5, -5, 5, 5));
  runData->RemoveDuplicateCurves(pieces);
  EXPECT_EQ(pieces, (PieceList{a, b}));
}

TEST_F(CurveCleanupTest, OnlyNeighboursInTheMidPointOrderAreCompared) {
  AcDbLine* a = Add(Line(0, 0, 10, 0));     // mid (5, 0)
  AcDbLine* b = Add(Line(0.1, 0, 10.1, 0));  // its duplicate, mid (5.1, 0)
  AcDbLine* away = Add(Line(0, 100, 10.1, 100));  // mid (5.05, 100), between them by x
  runData->RemoveDuplicateCurves(pieces);
  EXPECT_EQ(pieces, (PieceList{a, b, away}));
}

TEST_F(CurveCleanupTest, TheTwoHalvesOfACircleStay) {
  AcDbArc* upper = Add(Arc(0, 0, 1, 0, kPi));
  AcDbArc* lower = Add(Arc(0, 0, 1, kPi, 2 * kPi));
  runData->RemoveDuplicateCurves(pieces);
  EXPECT_EQ(pieces, (PieceList{upper, lower}));
}

TEST_F(CurveCleanupTest, AnEmptyListOrASingleCurveIsLeftAlone) {
  runData->DropDegenerate(pieces);
  runData->RemoveDuplicateCurves(pieces);
  EXPECT_TRUE(pieces.empty());
  AcDbLine* only = Add(Line(0, 0, 1, 1));
  runData->DropDegenerate(pieces);
  runData->RemoveDuplicateCurves(pieces);
  EXPECT_EQ(pieces, (PieceList{only}));
}

// Counts the end-point queries of the duplicate comparison and raises the cancel flag at
// the chosen one.
class TripwireLine : public AcDbLine {
 public:
  TripwireLine(double x1, double y1, double x2, double y2, int* calls, int tripAt)
      : AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)), m_calls(calls), m_tripAt(tripAt) {}
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override {
    if (++*m_calls == m_tripAt) g_bCancel.store(1);
    return AcDbLine::getStartPoint(point);
  }

 private:
  int* m_calls;
  int m_tripAt;
};

// The mid point map comes out as entering one curve after the other makes it, tree and
// all, also where the fuzzy order holds chains and cycles, and with mid points repeated.
TEST_F(CurveCleanupTest, TheMidPointMapIsTheTreeThatOneInsertAfterTheOtherMakes) {
  FuzzParam = 1.0;  // e = 0.01
  FuzzyLattice lattice(5, 8, 8);
  AcGePoint3d mid = lattice.Next();
  for (int i = 0; i < 400; ++i) {
    if (i % 4 != 0) mid = lattice.Next();
    const double half = 0.5 + (i % 3) * 0.25;
    Add(Line(mid.x - half, mid.y, mid.x + half, mid.y));
  }
  MidpointMap filled;
  FillMidpointMap(pieces, filled);
  MidpointMap byInsert;
  for (PieceList::iterator it = pieces.begin(); it != pieces.end(); ++it) {
    double startParam = 0.0;
    double endParam = 0.0;
    (*it)->getStartParam(startParam);
    (*it)->getEndParam(endParam);
    AcGePoint3d mid;
    ASSERT_EQ((*it)->getPointAtParam((startParam + endParam) * 0.5, mid), Acad::eOk);
    byInsert.insert(MidpointMap::value_type(mid, it));
  }
  ExpectSameTreeShape(filled, byInsert);
  std::vector<PieceList::iterator> filledOrder;
  std::vector<PieceList::iterator> insertOrder;
  for (const MidpointMap::value_type& entry : filled) filledOrder.push_back(entry.second);
  for (const MidpointMap::value_type& entry : byInsert) insertOrder.push_back(entry.second);
  EXPECT_TRUE(filledOrder == insertOrder);
}

TEST_F(CurveCleanupTest, AStopLeavesEitherStepAfterTheCurrentElement) {
  // DropDegenerate: the first element is dealt with, the rest stays.
  AcDbLine* dot = Add(Line(0, 0, 0, 0));
  AcDbLine* dot2 = Add(Line(1, 1, 1, 1));
  g_bCancel.store(1);
  int code = 0;
  try {
    runData->DropDegenerate(pieces);
  } catch (int c) {
    code = c;
  }
  EXPECT_EQ(code, CANCEL_CODE);
  EXPECT_EQ(pieces, (PieceList{dot2}));
  (void)dot;

  // RemoveDuplicateCurves in its index pass: nothing is removed.
  Add(Line(1, 1, 1, 1));
  code = 0;
  try {
    runData->RemoveDuplicateCurves(pieces);
  } catch (int c) {
    code = c;
  }
  EXPECT_EQ(code, CANCEL_CODE);
  EXPECT_EQ(pieces.size(), 2u);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(CurveCleanupTest, AStopInTheComparisonPassKeepsWhatWasNotYetCompared) {
  int calls = 0;
  // The first comparison reads the ends of both curves; the flag rises on the first read.
  AcDbLine* first = Add(new TripwireLine(0, 0, 10, 0, &calls, 1));
  Add(new TripwireLine(10, 0, 0, 0, &calls, 0));
  AcDbLine* third = Add(new TripwireLine(0, 0, 10, 0, &calls, 0));
  int code = 0;
  try {
    runData->RemoveDuplicateCurves(pieces);
  } catch (int c) {
    code = c;
  }
  EXPECT_EQ(code, CANCEL_CODE);
  // The comparison that saw the stop finished: the second copy is gone, the third waits.
  EXPECT_EQ(pieces, (PieceList{first, third}));
}

}  // namespace
