#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "EngineFixture.h"
#include "OutlineTestShapes.h"
#include "OutlineWalk.h"
#include "OutputPolyline.h"

namespace {

const double kQuarter = std::tan(kPi / 8);

struct BulgeCase {
  const char* name;
  CurveSpec curve;
  int atStart;
  double polylineBulge;  // what a forward edge gets: -ArcEdgeBulge
};

const BulgeCase kBulgeCases[] = {
    {"quarter arc from its start", A(0, 0, 1, 0, kPi / 2), 1, kQuarter},
    {"quarter arc from its end", A(0, 0, 1, 0, kPi / 2), 0, -kQuarter},
    {"half circle from its start", A(0, 0, 1, 0, kPi), 1, 1.0},
    {"half circle from its end", A(0, 0, 1, 0, kPi), 0, -1.0},
    {"three-quarter arc from its start", A(0, 0, 1, 0, 3 * kPi / 2), 1, std::tan(3 * kPi / 8)},
    // About +Z an arc of normal -Z turns clockwise from its start.
    {"quarter arc of normal -Z from its start", A(0, 0, 1, 0, kPi / 2, -1), 1, -kQuarter},
    {"quarter arc of normal -Z from its end", A(0, 0, 1, 0, kPi / 2, -1), 0, kQuarter},
    {"line", L(0, 0, 1, 1), 1, 0.0},
    {"line backwards", L(0, 0, 1, 1), 0, 0.0},
};

class ArcEdgeBulgeTest : public EngineTest, public testing::WithParamInterface<BulgeCase> {};

TEST_P(ArcEdgeBulgeTest, GivesTheBulgeOfTheWalkedDirection) {
  const BulgeCase& c = GetParam();
  OrientedEdge edge;
  edge.curve = MakeCurves({c.curve}, curves)[0];
  edge.atStart = c.atStart;
  EXPECT_NEAR(-ArcEdgeBulge(edge), c.polylineBulge, 1e-12) << c.name;

  // The one-segment polyline with that bulge passes through the curve's middle.
  AcGePoint3d from = EdgeOrigin(edge);
  AcGePoint3d to = GetCurveEndPoint(edge.curve, edge.atStart);
  AcDbPolyline* segment = curves.Keep(new AcDbPolyline(2));
  segment->addVertexAt(0, AcGePoint2d(from.x, from.y), -ArcEdgeBulge(edge));
  segment->addVertexAt(1, AcGePoint2d(to.x, to.y));
  double curveEnd = 0.0;
  double curveLength = 0.0;
  edge.curve->getEndParam(curveEnd);
  edge.curve->getDistAtParam(curveEnd, curveLength);
  AcGePoint3d curveMiddle;
  AcGePoint3d segmentMiddle;
  edge.curve->getPointAtDist(curveLength / 2, curveMiddle);
  double segmentEnd = 0.0;
  double segmentLength = 0.0;
  segment->getEndParam(segmentEnd);
  segment->getDistAtParam(segmentEnd, segmentLength);
  segment->getPointAtDist(segmentLength / 2, segmentMiddle);
  EXPECT_NEAR(segmentLength, curveLength, 1e-9);
  EXPECT_TRUE(segmentMiddle.isEqualTo(curveMiddle, AcGeTol())) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Edges, ArcEdgeBulgeTest, testing::ValuesIn(kBulgeCases));

TEST(ArcEdgeBulge, IsZeroForNoCurve) {
  OrientedEdge none;
  EXPECT_EQ(ArcEdgeBulge(none), 0.0);
}

class OutputPolylineTest : public EngineTest {
 protected:
  // A ring edge of a line taken from (x1, y1) to (x2, y2).
  void Add(OutlineRing& ring, int sequence, double x1, double y1, double x2, double y2) {
    OrientedEdge edge;
    edge.curve = Line(x1, y1, x2, y2);
    edge.atStart = 1;
    ring.insert(RingEdge(edge, sequence));
  }
  std::vector<AcGePoint2d> Vertices(const AcDbPolyline* polyline) {
    std::vector<AcGePoint2d> points;
    for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
      AcGePoint2d p;
      polyline->getPointAt(i, p);
      points.push_back(p);
    }
    return points;
  }
  AcDbObjectId ModelSpace() { return runData->modelSpaceId; }
};

TEST_F(OutputPolylineTest, TheClosedSquare) {
  OutlineRing ring;
  Add(ring, 2, 0, 1, 1, 1);
  Add(ring, 0, 1, 0, 0, 0);
  Add(ring, 3, 1, 1, 1, 0);
  Add(ring, 1, 0, 0, 0, 1);
  AcDbPolyline* polyline = nullptr;
  runData->BuildOutlinePolyline(ring, polyline);
  ASSERT_NE(polyline, nullptr);
  curves.Keep(polyline);
  EXPECT_TRUE(ring.empty());
  EXPECT_TRUE(polyline->closed());
  EXPECT_EQ(runData->resultCode, RESULT_CLOSED);
  const std::vector<AcGePoint2d> expected = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
  EXPECT_EQ(Vertices(polyline), expected);
  for (unsigned int i = 0; i < 4; ++i) {
    double bulge = 1.0;
    polyline->getBulgeAt(i, bulge);
    EXPECT_EQ(bulge, 0.0);
  }
}

TEST_F(OutputPolylineTest, BackwardEdgesGiveAnOpenChainWithOneMoreVertex) {
  // The figure's chain: (4,0) -2-> (3,0) -1-> (2,0) =F, 0: F -> S = (0,0), 1: S -> (0,1),
  // 2: -> (1,2), 3: -> (2,2). Backward edges are stored as walked, from F outwards.
  OutlineRing ring;
  Add(ring, -1, 2, 0, 3, 0);
  Add(ring, -2, 3, 0, 4, 0);
  Add(ring, 0, 2, 0, 0, 0);
  Add(ring, 1, 0, 0, 0, 1);
  Add(ring, 2, 0, 1, 1, 2);
  Add(ring, 3, 1, 2, 2, 2);
  AcDbPolyline* polyline = nullptr;
  runData->BuildOutlinePolyline(ring, polyline);
  ASSERT_NE(polyline, nullptr);
  curves.Keep(polyline);
  EXPECT_FALSE(polyline->closed());
  EXPECT_EQ(runData->resultCode, RESULT_OPEN);
  const std::vector<AcGePoint2d> expected = {{4, 0}, {3, 0}, {2, 0}, {0, 0},
                                             {0, 1}, {1, 2}, {2, 2}};
  EXPECT_EQ(Vertices(polyline), expected);
  double bulge = 1.0;
  polyline->getBulgeAt(6, bulge);
  EXPECT_EQ(bulge, 0.0);
}

TEST_F(OutputPolylineTest, BackwardArcEdgesAreDrawnReversed) {
  // The backward edge leaves F = (1, 0) along a half circle to (-1, 0); drawn from (-1, 0)
  // back to F it must bulge the same way the arc does.
  OutlineRing ring;
  OrientedEdge arc;
  arc.curve = Arc(0, 0, 1, 0, kPi);  // from (1, 0) over (0, 1) to (-1, 0)
  arc.atStart = 1;
  ring.insert(RingEdge(arc, -1));
  Add(ring, 0, 1, 0, 2, 0);
  AcDbPolyline* polyline = nullptr;
  runData->BuildOutlinePolyline(ring, polyline);
  ASSERT_NE(polyline, nullptr);
  curves.Keep(polyline);
  ASSERT_EQ(polyline->numVerts(), 3u);
  double bulge = 0.0;
  polyline->getBulgeAt(0, bulge);
  EXPECT_NEAR(bulge, -1.0, 1e-12);  // clockwise from (-1, 0) over (0, 1) to (1, 0)
  AcGePoint3d middle;
  polyline->getPointAtParam(0.5, middle);
  EXPECT_TRUE(Near(middle, 0, 1, 1e-9));
}

TEST_F(OutputPolylineTest, AnEmptyRingMakesNothing) {
  OutlineRing ring;
  runData->resultCode = 7;
  AcDbPolyline* untouched = reinterpret_cast<AcDbPolyline*>(0x1234);
  runData->BuildOutlinePolyline(ring, untouched);
  EXPECT_EQ(untouched, reinterpret_cast<AcDbPolyline*>(0x1234));
  EXPECT_EQ(runData->resultCode, 7u);
}

TEST_F(OutputPolylineTest, AStopDeletesTheHalfBuiltPolylineAndEmptiesTheRing) {
  OutlineRing ring;
  Add(ring, 0, 1, 0, 0, 0);
  Add(ring, 1, 0, 0, 0, 1);
  Add(ring, 2, 0, 1, 1, 0);
  const long before = arxLiveTemporaryEntities();
  AcDbPolyline* polyline = nullptr;
  g_bCancel.store(1);
  try {
    runData->BuildOutlinePolyline(ring, polyline);
    ADD_FAILURE() << "no stop";
  } catch (int code) {
    EXPECT_EQ(code, CANCEL_CODE);
  }
  EXPECT_EQ(polyline, nullptr);
  EXPECT_TRUE(ring.empty());
  EXPECT_EQ(arxLiveTemporaryEntities(), before);
  EXPECT_EQ(runData->resultCode, 0u);
}

TEST_F(OutputPolylineTest, AppendsToModelSpaceAndClosesTheEntity) {
  AcDbPolyline* polyline = new AcDbPolyline(2);
  polyline->addVertexAt(0, AcGePoint2d(0, 0));
  polyline->addVertexAt(1, AcGePoint2d(1, 1));
  const AcDbObjectId id = runData->AppendToModelSpace(ModelSpace(), polyline);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(polyline->objectId(), id);
  EXPECT_EQ(polyline->ownerId(), ModelSpace());
  EXPECT_FALSE(polyline->isWriteEnabled());
  AcDbObject* reopened = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(reopened, id, AcDb::kForWrite), Acad::eOk);
  reopened->close();
  EXPECT_TRUE(Messages().empty());
}

TEST_F(OutputPolylineTest, ANullBlockIdIsError402_36AndLeavesTheEntityWithTheCaller) {
  AcDbPolyline* polyline = curves.Keep(new AcDbPolyline(1));
  EXPECT_TRUE(runData->AppendToModelSpace(AcDbObjectId::kNull, polyline).isNull());
  EXPECT_TRUE(polyline->objectId().isNull());
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Error 402-36"});
}

TEST_F(OutputPolylineTest, ARefusedDocumentLockAppendsNothingAndSaysNothing) {
  AcDbPolyline* polyline = curves.Keep(new AcDbPolyline(1));
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  EXPECT_TRUE(runData->AppendToModelSpace(ModelSpace(), polyline).isNull());
  acdbHostApplicationServices()->setWorkingDatabase(db);
  EXPECT_TRUE(polyline->objectId().isNull());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(OutputPolylineTest, AFailedAppendIsError400_0011) {
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  const AcDbObjectId first = AddToModelSpace(line);
  ASSERT_FALSE(first.isNull());
  // An entity that is already in the drawing cannot be appended again.
  AcDbObject* opened = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(opened, first, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(runData->AppendToModelSpace(ModelSpace(), static_cast<AcDbEntity*>(opened)).isNull());
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Error 400-0011"});
}

TEST_F(OutputPolylineTest, ARecordThatCannotBeUpgradedIsError401_02AndIsClosedAgain) {
  // Another reader holds model space, so it cannot be opened for write.
  AcDbObject* reader = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(reader, ModelSpace(), AcDb::kForRead), Acad::eOk);
  AcDbPolyline* polyline = curves.Keep(new AcDbPolyline(1));
  EXPECT_TRUE(runData->AppendToModelSpace(ModelSpace(), polyline).isNull());
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Error 401-02"});
  reader->close();
  AcDbObject* writer = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(writer, ModelSpace(), AcDb::kForWrite), Acad::eOk)
      << "the record was left open";
  if (writer != nullptr) writer->close();
}

// An entity that throws when the drawing gives it its layer, inside the append. The
// exception crosses the host's own library, which only the x64 unwinder can do: on x86
// every module unwinds with its own runtime.
#if defined(_WIN64)
class ThrowingPolyline : public AcDbPolyline {
 public:
  ThrowingPolyline() : AcDbPolyline(1) {}
  Acad::ErrorStatus setLayer(AcDbObjectId, bool, bool) override { throw std::runtime_error("layer"); }
};

TEST_F(OutputPolylineTest, AFailureInsideTheAppendIsError105AndLeavesModelSpaceClosed) {
  ThrowingPolyline* polyline = curves.Keep(new ThrowingPolyline());
  EXPECT_TRUE(runData->AppendToModelSpace(ModelSpace(), polyline).isNull());
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Error 105"});
  AcDbObject* writer = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(writer, ModelSpace(), AcDb::kForWrite), Acad::eOk)
      << "the record was left open";
  if (writer != nullptr) writer->close();
}
#endif

TEST_F(OutputPolylineTest, ARecordThatIsNotABlockIsError402_36) {
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  const AcDbObjectId notABlock = AddToModelSpace(line);
  AcDbPolyline* polyline = curves.Keep(new AcDbPolyline(1));
  EXPECT_TRUE(runData->AppendToModelSpace(notABlock, polyline).isNull());
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Error 402-36"});
}

}  // namespace
