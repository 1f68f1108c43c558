// End-point welding: ends within FuzzParam meet at one point, lines move in place, arcs are
// rebuilt through their new ends, and curves that the weld collapses are cleared once.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EngineFixture.h"

namespace {

AcGePoint3d StartOf(const AcDbCurve* c) {
  AcGePoint3d p;
  c->getStartPoint(p);
  return p;
}
AcGePoint3d EndOf(const AcDbCurve* c) {
  AcGePoint3d p;
  c->getEndPoint(p);
  return p;
}
AcGePoint3d MidOf(const AcDbCurve* c) {
  double s = 0, e = 0;
  c->getStartParam(s);
  c->getEndParam(e);
  AcGePoint3d p;
  c->getPointAtParam((s + e) * 0.5, p);
  return p;
}

class EndPointWeldTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FuzzParam = 0.01;
  }
  template <class T>
  T* Add(T* curve) {
    pieces.push_back(curve);
    return curve;
  }
  void Snap() {
    std::vector<AcDbCurve*> before(pieces.begin(), pieces.end());
    EXPECT_EQ(runData->SnapEndPoints(pieces), STATUS_DONE);
    size_t i = 0;
    for (PieceList::iterator it = pieces.begin(); it != pieces.end(); ++it, ++i) {
      if (*it == nullptr) {
        // Deleted by the weld: no longer the fixture's.
        cleared.push_back(before[i]);
        curves.Forget(before[i]);
      } else if (*it != before[i]) {
        // Replaced by the weld.
        curves.Forget(before[i]);
        curves.Keep(*it);
      }
    }
    EXPECT_EQ(runData->RemoveClearedEntries(pieces), STATUS_DONE);
  }

  PieceList pieces;
  std::vector<AcDbCurve*> cleared;
};

TEST_F(EndPointWeldTest, EndsWithinFuzzParamMeetAtTheFirstQueriedEnd) {
  AcDbLine* a = Add(Line(0, 0, 1, 0));
  AcDbLine* b = Add(Line(1.006, 0.004, 2, 1));
  AcDbLine* c = Add(Line(2, 1, 0.995, -0.002));
  Snap();
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_TRUE(Near(a->endPoint(), 1, 0, 0));
  EXPECT_TRUE(Near(b->startPoint(), 1, 0, 0));
  EXPECT_TRUE(Near(c->endPoint(), 1, 0, 0));
  EXPECT_TRUE(Near(b->endPoint(), 2, 1, 0));
  EXPECT_TRUE(Near(c->startPoint(), 2, 1, 0));
  EXPECT_TRUE(Near(a->startPoint(), 0, 0, 0));
}

TEST_F(EndPointWeldTest, EndsFartherThanFuzzParamStayApart) {
  AcDbLine* a = Add(Line(0, 0, 1, 0));
  AcDbLine* b = Add(Line(1.011, 0, 2, 0));
  Snap();
  EXPECT_TRUE(Near(a->endPoint(), 1, 0, 0));
  EXPECT_TRUE(Near(b->startPoint(), 1.011, 0, 0));
}

TEST_F(EndPointWeldTest, ALineThatCollapsesIsDeletedOnceAndItsEntryErased) {
  AcDbLine* a = Add(Line(0, 0, 1, 0));
  AcDbLine* stub = Add(Line(1, 0, 1.004, 0.003));  // both ends weld onto (1, 0)
  AcDbLine* b = Add(Line(1, 0, 1, 1));
  const long live = arxLiveTemporaryEntities();
  Snap();
  ASSERT_EQ(cleared.size(), 1u);
  EXPECT_EQ(cleared.front(), stub);
  EXPECT_EQ(arxLiveTemporaryEntities(), live - 1);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces.front(), a);
  EXPECT_EQ(pieces.back(), b);
}

TEST_F(EndPointWeldTest, ALineWhoseEndsBothMoveTakesBothWeldPoints) {
  AcDbLine* bottom = Add(Line(0, 0, 1, 0));
  AcDbLine* top = Add(Line(1, 1, 0, 1));
  // Its start welds onto the bottom's end, its end onto the top's start.
  AcDbLine* side = Add(Line(1.003, 0.002, 1.004, 0.997));
  Snap();
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_TRUE(Near(side->startPoint(), 1, 0, 0));
  EXPECT_TRUE(Near(side->endPoint(), 1, 1, 0));
  EXPECT_TRUE(Near(bottom->endPoint(), 1, 0, 0));
  EXPECT_TRUE(Near(top->startPoint(), 1, 1, 0));
}

TEST_F(EndPointWeldTest, AnArcIsRebuiltThroughItsWeldedEndsAndItsMidPoint) {
  Add(Line(2, 0, 1, 0));
  Add(Line(0, 1, 0, 2));
  // A quarter circle whose ends stop a little off both lines' ends.
  AcDbArc* arc = Add(Arc(0.004, -0.003, 1, 0.002, kPi / 2 - 0.003));
  Snap();
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces.back(), arc);
  EXPECT_TRUE(Near(StartOf(arc), 1, 0, 1e-9));
  EXPECT_TRUE(Near(EndOf(arc), 0, 1, 1e-9));
  // Still about the quarter circle it was, turning the same way.
  EXPECT_NEAR(arc->radius(), 1, 0.02);
  EXPECT_LT(arc->center().distanceTo(AcGePoint3d::kOrigin), 0.02);
  EXPECT_TRUE(arc->normal().isEqualTo(AcGeVector3d::kZAxis));
  EXPECT_TRUE(Near(MidOf(arc), std::sqrt(0.5), std::sqrt(0.5), 0.02));
}

TEST_F(EndPointWeldTest, AnArcWhoseEndsStayIsRebuiltOntoItself) {
  for (double nz : {1.0, -1.0}) {
    SCOPED_TRACE(nz);
    PieceList one;
    AcDbArc* arc = Arc(3, 4, 2, 0.5, 2.5, nz);
    const AcGePoint3d start = StartOf(arc), end = EndOf(arc), mid = MidOf(arc);
    one.push_back(arc);
    runData->SnapEndPoints(one);
    ASSERT_EQ(one.front(), arc);
    EXPECT_TRUE(StartOf(arc).isEqualTo(start, AcGeTol()));
    EXPECT_TRUE(EndOf(arc).isEqualTo(end, AcGeTol()));
    EXPECT_TRUE(MidOf(arc).isEqualTo(mid, AcGeTol()));
    EXPECT_NEAR(arc->radius(), 2, 1e-9);
    EXPECT_TRUE(arc->center().isEqualTo(AcGePoint3d(3, 4, 0), AcGeTol()));
  }
}

// An arc whose end the weld moves onto the line through its start and its middle: no
// circle passes through the three points, so it becomes the line between its new ends.
TEST_F(EndPointWeldTest, AnArcThatTheWeldFlattensBecomesALine) {
  FuzzParam = 0.3;
  // Radius 100 about (0, -100), from 0.1 before the top to the top at (0, 0).
  AcDbArc* arc = Arc(0, -100, 100, kPi / 2 - 0.1, kPi / 2);
  const AcGePoint3d start = StartOf(arc);
  const AcGePoint3d mid = MidOf(arc);
  const AcGePoint3d target = start + (mid - start) * 2.0;  // 0.25 from the arc's end
  Add(Line(target.x - 1, target.y, target.x, target.y));
  Add(arc);
  Snap();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_TRUE(cleared.empty());
  const AcDbCurve* flattened = pieces.back();
  ASSERT_EQ(flattened->isA(), AcDbLine::desc());
  EXPECT_TRUE(StartOf(flattened).isEqualTo(start, AcGeTol()));
  EXPECT_TRUE(EndOf(flattened).isEqualTo(target, AcGeTol()));
}

TEST_F(EndPointWeldTest, ANearlyClosedArcIsCleared) {
  Add(Line(5, 5, 6, 6));
  AcDbArc* arc = Add(Arc(0, 0, 1, 0.001, 2 * kPi - 0.002));  // ends 0.003 apart
  Snap();
  ASSERT_EQ(cleared.size(), 1u);
  EXPECT_EQ(cleared.front(), arc);
  EXPECT_EQ(pieces.size(), 1u);
}

TEST_F(EndPointWeldTest, CurvesOfOtherClassesWeldButAreNotChanged) {
  AcDbLine* a = Add(Line(0, 0, 1, 0));
  AcDbCircle* circle = Add(curves.Keep(new AcDbCircle(AcGePoint3d(0.004, 0, 0), AcGeVector3d::kZAxis, 1.0)));
  Snap();
  EXPECT_TRUE(Near(a->endPoint(), 1, 0, 0));
  EXPECT_DOUBLE_EQ(circle->radius(), 1.0);
  EXPECT_TRUE(circle->center().isEqualTo(AcGePoint3d(0.004, 0, 0)));
  EXPECT_EQ(pieces.size(), 2u);
}

TEST_F(EndPointWeldTest, AnEmptyListStaysEmpty) {
  Snap();
  EXPECT_TRUE(pieces.empty());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(EndPointWeldTest, RemoveClearedEntriesKeepsTheOrderOfTheOthers) {
  AcDbLine* a = Line(0, 0, 1, 0);
  AcDbLine* b = Line(0, 0, 2, 0);
  AcDbLine* c = Line(0, 0, 3, 0);
  PieceList list = {nullptr, a, nullptr, nullptr, b, c, nullptr};
  EXPECT_EQ(runData->RemoveClearedEntries(list), STATUS_DONE);
  EXPECT_EQ(list, (PieceList{a, b, c}));
}

}  // namespace

// Both ends of a curve share one slot; the tag tells them apart and leads back to the entry.
TEST(EndRecordTagTest, EachEndOfASlotDecodesToItsEntryAndIndex) {
  PieceList pieces(3, nullptr);
  std::vector<EndSlot> slots(pieces.size());
  PieceList::iterator it = pieces.begin();
  for (EndSlot& slot : slots) slot = it++;
  for (size_t i = 0; i < slots.size(); ++i) {
    for (Adesk::UInt32 endIndex : {0u, 1u}) {
      EndRecord record{7, pieces.end()};
      ASSERT_TRUE(EndRecordOfTag(EndRecordTag(&slots[i], endIndex), record));
      EXPECT_EQ(record.endIndex, endIndex);
      EXPECT_EQ(record.entry, slots[i]);
    }
  }
  EXPECT_NE(EndRecordTag(&slots[0], 1), EndRecordTag(&slots[1], 0));
  EndRecord none{7, pieces.end()};
  EXPECT_FALSE(EndRecordOfTag(0.0, none));
  EXPECT_EQ(none.endIndex, 7u);
}
