#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationFailure.h"
#include "EngineFixture.h"
#include "EntityProps.h"

namespace {

class EntityCopiesTest : public EngineTest {
 protected:
  void TearDown() override {
    // The run's copies are the test's to delete.
    for (const EntityCopy& copy : table) delete copy.entity;
    table.clear();
    EngineTest::TearDown();
  }

  // The table's elements in the order every walk of the engine takes.
  std::vector<EntityCopy> Walk() const {
    const EntityCopyTable::index<BySourceId>::type& bySource = table.get<BySourceId>();
    return std::vector<EntityCopy>(bySource.begin(), bySource.end());
  }

  void Copy(const std::vector<AcDbObjectId>& ids) {
    runData->pickedIds->assign(ids.begin(), ids.end());
    runData->CopyPickedEntities(runData->pickedIds, &table);
  }

  // Opens a model-space object for read; the caller closes it.
  const AcDbEntity* Open(AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    acdbOpenAcDbEntity(entity, id, AcDb::kForRead);
    return entity;
  }

  AcDbPolyline* Lightweight(const std::vector<AcGePoint2d>& points,
                            const std::vector<double>& bulges, bool closed) {
    AcDbPolyline* polyline = new AcDbPolyline(static_cast<unsigned int>(points.size()));
    for (unsigned int i = 0; i < points.size(); ++i) {
      polyline->addVertexAt(i, points[i], i < bulges.size() ? bulges[i] : 0.0);
    }
    polyline->setClosed(closed);
    return polyline;
  }

  struct Vertex2d {
    double x, y, bulge;
    AcDb::Vertex2dType type;
  };
  // A 2D polyline in model space; its vertices get ids of their own there.
  AcDbObjectId Heavy(const std::vector<Vertex2d>& vertices, bool closed, double elevation = 0.0,
                     AcDb::Poly2dType type = AcDb::k2dSimplePoly) {
    AcDb2dPolyline* polyline = new AcDb2dPolyline();
    polyline->setPolyType(type);
    polyline->setElevation(elevation);
    if (closed) polyline->makeClosed();
    AcDbObjectId id = AddToModelSpace(polyline);
    AcDbObject* opened = nullptr;
    if (acdbOpenAcDbObject(opened, id, AcDb::kForWrite) != Acad::eOk) return id;
    AcDb2dPolyline* writable = AcDb2dPolyline::cast(opened);
    for (const Vertex2d& v : vertices) {
      AcDb2dVertex* vertex = new AcDb2dVertex(AcGePoint3d(v.x, v.y, elevation), v.bulge);
      vertex->setVertexType(v.type);
      AcDbObjectId vertexId;
      writable->appendVertex(vertexId, vertex);
      vertex->close();
    }
    opened->close();
    return id;
  }

  EntityCopyTable table;
};

struct Piece {
  AcRxClass* (*cls)();
  AcGePoint3d start;
  AcGePoint3d end;
};

void ExpectPiece(const EntityCopy& copy, AcDbObjectId source, const Piece& piece) {
  EXPECT_EQ(copy.sourceId, source);
  ASSERT_NE(copy.entity, nullptr);
  EXPECT_EQ(copy.entity->isA(), piece.cls());
  const AcDbCurve* curve = AcDbCurve::cast(copy.entity);
  ASSERT_NE(curve, nullptr);
  AcGePoint3d start;
  AcGePoint3d end;
  curve->getStartPoint(start);
  curve->getEndPoint(end);
  EXPECT_TRUE(start.isEqualTo(piece.start, AcGeTol())) << start.x << ", " << start.y;
  EXPECT_TRUE(end.isEqualTo(piece.end, AcGeTol())) << end.x << ", " << end.y;
}

TEST_F(EntityCopiesTest, ALineAPolylineOfThreeSegmentsAndACircleGiveFiveElements) {
  const AcDbObjectId line =
      AddToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)));
  const AcDbObjectId polyline =
      AddToModelSpace(Lightweight({{0, 1}, {2, 1}, {2, 3}, {0, 3}}, {0, 1.0, 0}, false));
  const AcDbObjectId circle =
      AddToModelSpace(new AcDbCircle(AcGePoint3d(9, 9, 0), AcGeVector3d::kZAxis, 1.5));
  ASSERT_TRUE(line < polyline && polyline < circle);
  Copy({circle, line, polyline});
  EXPECT_TRUE(runData->pickedIds->empty());
  ASSERT_EQ(table.size(), 5u);

  const std::vector<EntityCopy> walk = Walk();
  ExpectPiece(walk[0], line, {&AcDbLine::desc, {0, 0, 0}, {5, 0, 0}});
  ExpectPiece(walk[1], polyline, {&AcDbLine::desc, {0, 1, 0}, {2, 1, 0}});
  ExpectPiece(walk[2], polyline, {&AcDbArc::desc, {2, 1, 0}, {2, 3, 0}});
  ExpectPiece(walk[3], polyline, {&AcDbLine::desc, {2, 3, 0}, {0, 3, 0}});
  EXPECT_EQ(walk[4].sourceId, circle);
  ASSERT_EQ(walk[4].entity->isA(), AcDbCircle::desc());
  const AcDbCircle* copy = AcDbCircle::cast(walk[4].entity);
  EXPECT_EQ(copy->center(), AcGePoint3d(9, 9, 0));
  EXPECT_EQ(copy->radius(), 1.5);
  for (const EntityCopy& c : walk)
    EXPECT_TRUE(c.entity->objectId().isNull()) << "copies stay temporary";
  EXPECT_EQ(arxLiveTemporaryEntities(), liveAtStart + 5);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(EntityCopiesTest, AnObjectThatDoesNotOpenIsPointerObjectError1133) {
  const AcDbObjectId erased =
      AddToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbObject* opened = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(opened, erased, AcDb::kForWrite), Acad::eOk);
  opened->erase();
  opened->close();
  const AcDbObjectId kept =
      AddToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0)));
  Copy({erased, kept});
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(Walk()[0].sourceId, kept);
  EXPECT_TRUE(runData->pickedIds->empty());
  const std::vector<RecordedMessageBox> boxes = watcher.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"PointerObject error #1133");
  EXPECT_EQ(boxes[0].caption, L"Rimtrace (Pello) Message");
}

TEST_F(EntityCopiesTest, UnsupportedObjectsYieldNothing) {
  const AcDbObjectId text = AddToModelSpace(new AcDbText(AcGePoint3d(0, 0, 0), L"note"));
  Copy({text});
  EXPECT_TRUE(table.empty());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(EntityCopiesTest, PolylineCopiesKeepClosedFlagNormalAndElevation) {
  const AcGeVector3d tilted = AcGeVector3d(0, 1, 1).normal();
  AcDbPolyline* source = Lightweight({{0, 0}, {3, 0}, {3, 2}}, {0.5, 0, -0.25}, true);
  source->setNormal(tilted);
  source->setElevation(4.0);
  source->setWidthsAt(1, 0.2, 0.3);
  const AcDbObjectId id = AddToModelSpace(source);
  const AcDbEntity* opened = Open(id);
  AcDbEntity* copy = nullptr;
  EntityPieceList* pieces = nullptr;
  runData->CopyEntity(opened, copy, pieces);
  const_cast<AcDbEntity*>(opened)->close();
  ASSERT_NE(copy, nullptr);
  curves.Keep(copy);
  EXPECT_EQ(pieces, nullptr);
  const AcDbPolyline* lw = AcDbPolyline::cast(copy);
  ASSERT_NE(lw, nullptr);
  EXPECT_TRUE(lw->closed());
  EXPECT_TRUE(lw->normal().isEqualTo(tilted));
  EXPECT_EQ(lw->elevation(), 4.0);
  ASSERT_EQ(lw->numVerts(), 3u);
  const double bulges[] = {0.5, 0, -0.25};
  for (unsigned int i = 0; i < 3; ++i) {
    double bulge = 0.0;
    lw->getBulgeAt(i, bulge);
    EXPECT_EQ(bulge, bulges[i]);
  }
  double startWidth = 0.0;
  double endWidth = 0.0;
  lw->getWidthsAt(1, startWidth, endWidth);
  EXPECT_EQ(startWidth, 0.2);
  EXPECT_EQ(endWidth, 0.3);
}

TEST_F(EntityCopiesTest, APlain2dPolylineGivesThePiecesOfTheSameLightweightPolyline) {
  const AcDbObjectId heavy = Heavy({{0, 0, 0, AcDb::k2dVertex},
                                    {4, 0, 1.0, AcDb::k2dVertex},
                                    {4, 4, 0, AcDb::k2dVertex},
                                    {0, 4, 0.5, AcDb::k2dVertex}},
                                   true, 2.0);
  const AcDbObjectId light = AddToModelSpace([&] {
    AcDbPolyline* p = Lightweight({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {0, 1.0, 0, 0.5}, true);
    p->setElevation(2.0);
    return p;
  }());
  Copy({heavy, light});
  const std::vector<EntityCopy> walk = Walk();
  ASSERT_EQ(walk.size(), 8u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(walk[i].sourceId, heavy);
    EXPECT_EQ(walk[i + 4].sourceId, light);
    EXPECT_EQ(walk[i].entity->isA(), walk[i + 4].entity->isA());
    const AcDbCurve* a = AcDbCurve::cast(walk[i].entity);
    const AcDbCurve* b = AcDbCurve::cast(walk[i + 4].entity);
    AcGePoint3d a0, a1, b0, b1;
    a->getStartPoint(a0);
    a->getEndPoint(a1);
    b->getStartPoint(b0);
    b->getEndPoint(b1);
    EXPECT_TRUE(a0.isEqualTo(b0, AcGeTol()));
    EXPECT_TRUE(a1.isEqualTo(b1, AcGeTol()));
    EXPECT_NEAR(a0.z, 2.0, 1e-12);
  }
  EXPECT_EQ(walk[1].entity->isA(), AcDbArc::desc());
  EXPECT_EQ(walk[3].entity->isA(), AcDbArc::desc());
}

TEST_F(EntityCopiesTest, ASplineFit2dPolylineIsCopiedThroughItsControlVertices) {
  const AcDbObjectId id = Heavy({{0, 0, 0, AcDb::k2dSplineCtlVertex},
                                 {0.5, 0.4, 0, AcDb::k2dSplineFitVertex},
                                 {1, 1, 0, AcDb::k2dSplineCtlVertex},
                                 {1.5, 0.6, 0, AcDb::k2dSplineFitVertex},
                                 {2, 0, 0, AcDb::k2dSplineCtlVertex}},
                                false, 0.0, AcDb::k2dCubicSplinePoly);
  const AcDbEntity* opened = Open(id);
  AcDbEntity* copy = nullptr;
  EntityPieceList* pieces = nullptr;
  runData->CopyEntity(opened, copy, pieces);
  const_cast<AcDbEntity*>(opened)->close();
  ASSERT_NE(copy, nullptr);
  curves.Keep(copy);
  const AcDbPolyline* lw = AcDbPolyline::cast(copy);
  ASSERT_NE(lw, nullptr);
  ASSERT_EQ(lw->numVerts(), 3u);
  const AcGePoint2d expected[] = {{0, 0}, {1, 1}, {2, 0}};
  for (unsigned int i = 0; i < 3; ++i) {
    AcGePoint2d p;
    lw->getPointAt(i, p);
    EXPECT_EQ(p, expected[i]);
  }
}

TEST_F(EntityCopiesTest, ACurveFit2dPolylineIsCopiedThroughItsPlainAndCurveFitVertices) {
  const AcDbObjectId id = Heavy({{0, 0, 0.2, AcDb::k2dVertex},
                                 {1, 1, -0.3, AcDb::k2dCurveFitVertex},
                                 {2, 0, 0, AcDb::k2dVertex}},
                                false, 0.0, AcDb::k2dFitCurvePoly);
  const AcDbEntity* opened = Open(id);
  AcDbEntity* copy = nullptr;
  EntityPieceList* pieces = nullptr;
  runData->CopyEntity(opened, copy, pieces);
  const_cast<AcDbEntity*>(opened)->close();
  ASSERT_NE(copy, nullptr);
  curves.Keep(copy);
  const AcDbPolyline* lw = AcDbPolyline::cast(copy);
  ASSERT_EQ(lw->numVerts(), 3u);
  const double bulges[] = {0.2, -0.3, 0};
  for (unsigned int i = 0; i < 3; ++i) {
    double bulge = 9;
    lw->getBulgeAt(i, bulge);
    EXPECT_EQ(bulge, bulges[i]);
  }
}

// Memory running out at any allocation of the copy leaves the picked polyline and every
// vertex closed, so the drawing can open them again, and keeps nothing half made.
TEST_F(EntityCopiesTest, MemoryRunningOutWhileCopyingA2dPolylineLeavesNothingOpen) {
  const AcDbObjectId id = Heavy({{0, 0, 0, AcDb::k2dVertex},
                                 {4, 0, 1.0, AcDb::k2dVertex},
                                 {4, 4, 0, AcDb::k2dVertex},
                                 {0, 4, 0.5, AcDb::k2dVertex}},
                                true);
  const long before = arxLiveTemporaryEntities();
  int failures = 0;
  for (long failAt = 1;; ++failAt) {
    SCOPED_TRACE("allocation " + std::to_string(failAt));
    bool thrown = false;
    {
      AllocationFailure failure(failAt);
      try {
        Copy({id});
      } catch (const std::bad_alloc&) {
      }
      thrown = AllocationFailure::Thrown();
    }
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(opened, id, AcDb::kForWrite), Acad::eOk);
    AcDb2dPolyline* polyline = AcDb2dPolyline::cast(opened);
    std::unique_ptr<AcDbObjectIterator> it(polyline->vertexIterator());
    for (; !it->done(); it->step()) {
      AcDb2dVertex* vertex = nullptr;
      EXPECT_EQ(polyline->openVertex(vertex, it->objectId(), AcDb::kForWrite), Acad::eOk);
      if (vertex != nullptr) vertex->close();
    }
    opened->close();
    for (const EntityCopy& copy : Walk()) delete copy.entity;
    table.clear();
    EXPECT_EQ(arxLiveTemporaryEntities(), before);
    if (!thrown) break;
    ++failures;
    ASSERT_LT(failAt, 10000);
  }
  EXPECT_GT(failures, 0);
}

TEST_F(EntityCopiesTest, A2dPolylineWithoutVerticesYieldsNothing) {
  const AcDbObjectId id = Heavy({}, false);
  Copy({id});
  EXPECT_TRUE(table.empty());
  EXPECT_TRUE(Messages().empty());
}

// The host makes the cubic through the fit points for every order it accepts, so the
// source's own order (3 here) must not reach the copy's fit data.
TEST_F(EntityCopiesTest, ASplineWithFitDataIsCopiedThroughTheSameFitPointsAsACubic) {
  AcGePoint3dArray fit;
  fit.append(AcGePoint3d(0, 0, 0));
  fit.append(AcGePoint3d(1, 2, 0));
  fit.append(AcGePoint3d(3, 1, 0));
  fit.append(AcGePoint3d(4, 4, 0));
  AcDbSpline* source = new AcDbSpline(fit, AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 3, 0.01);
  const AcDbObjectId id = AddToModelSpace(source);
  Copy({id});
  ASSERT_EQ(table.size(), 1u);
  const AcDbSpline* copy = AcDbSpline::cast(Walk()[0].entity);
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(copy->hasFitData());
  AcGePoint3dArray copiedFit;
  int degree = 0;
  double tolerance = 0;
  bool tangents = false;
  AcGeVector3d startTangent;
  AcGeVector3d endTangent;
  copy->getFitData(copiedFit, degree, tolerance, tangents, startTangent, endTangent);
  EXPECT_EQ(copiedFit, fit);
  EXPECT_EQ(degree, 3);
  EXPECT_EQ(tolerance, 0.01);
  EXPECT_TRUE(startTangent.isParallelTo(AcGeVector3d(1, 0, 0)));
  EXPECT_TRUE(endTangent.isParallelTo(AcGeVector3d(0, 1, 0)));
}

TEST_F(EntityCopiesTest, ASplineWithoutFitDataIsCopiedWithIdenticalNurbsData) {
  AcGePoint3dArray points;
  points.append(AcGePoint3d(0, 0, 0));
  points.append(AcGePoint3d(1, 2, 0));
  points.append(AcGePoint3d(3, 2, 0));
  points.append(AcGePoint3d(4, 0, 0));
  AcGeDoubleArray knots;
  for (double k : {0.0, 0.0, 0.0, 0.5, 1.0, 1.0, 1.0}) knots.append(k);
  AcGeDoubleArray weights;
  for (double w : {1.0, 0.5, 2.0, 1.0}) weights.append(w);
  AcDbSpline* source = new AcDbSpline(2, true, false, false, points, knots, weights, 1e-9, 1e-9);
  const AcDbObjectId id = AddToModelSpace(source);
  Copy({id});
  ASSERT_EQ(table.size(), 1u);
  const AcDbSpline* copy = AcDbSpline::cast(Walk()[0].entity);
  ASSERT_NE(copy, nullptr);
  int degree = 0;
  bool rational = false, closed = true, periodic = true;
  AcGePoint3dArray copiedPoints;
  AcGeDoubleArray copiedKnots, copiedWeights;
  double pointTol = 0, knotTol = 0;
  copy->getNurbsData(degree, rational, closed, periodic, copiedPoints, copiedKnots, copiedWeights,
                     pointTol, knotTol);
  EXPECT_EQ(degree, 2);
  EXPECT_TRUE(rational);
  EXPECT_FALSE(closed);
  EXPECT_FALSE(periodic);
  EXPECT_EQ(copiedPoints, points);
  EXPECT_EQ(copiedKnots, knots);
  EXPECT_EQ(copiedWeights, weights);
}

TEST_F(EntityCopiesTest, ANullSplineYieldsNoElementAndNoMessage) {
  AcDbSpline* empty = new AcDbSpline();
  ASSERT_TRUE(empty->isNull());
  const AcDbObjectId id = AddToModelSpace(empty);
  Copy({id});
  EXPECT_TRUE(table.empty());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(EntityCopiesTest, AnEllipseIsCopiedWithItsAxesAndAngles) {
  AcDbEllipse* source = new AcDbEllipse(AcGePoint3d(1, 2, 3), AcGeVector3d::kZAxis,
                                        AcGeVector3d(3, 0, 0), 0.5, 0.25, 2.5);
  const AcDbObjectId id = AddToModelSpace(source);
  Copy({id});
  ASSERT_EQ(table.size(), 1u);
  const AcDbEllipse* copy = AcDbEllipse::cast(Walk()[0].entity);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->center(), AcGePoint3d(1, 2, 3));
  EXPECT_TRUE(copy->majorAxis().isEqualTo(AcGeVector3d(3, 0, 0)));
  EXPECT_EQ(copy->radiusRatio(), 0.5);
  EXPECT_NEAR(copy->startAngle(), 0.25, 1e-12);
  EXPECT_NEAR(copy->endAngle(), 2.5, 1e-12);
}

// A line whose explode misbehaves, to reach the explode's failure paths.
class BadExplodeLine : public AcDbLine {
 public:
  explicit BadExplodeLine(bool throws) : m_throws(throws) {}
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override {
    entitySet.append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    if (m_throws) throw std::runtime_error("explode");
    return Acad::eCannotExplodeEntity;
  }

 private:
  bool m_throws;
};

TEST_F(EntityCopiesTest, AFailedExplodeYieldsNoPiecesAndLeavesNothingBehind) {
  BadExplodeLine* line = curves.Keep(new BadExplodeLine(false));
  EntityPieceList pieces = {nullptr};
  runData->ExplodeEntity(line, pieces);
  EXPECT_TRUE(pieces.empty());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(EntityCopiesTest, AnExceptionInsideTheExplodeIsError17_005) {
  BadExplodeLine* line = curves.Keep(new BadExplodeLine(true));
  EntityPieceList pieces;
  runData->ExplodeEntity(line, pieces);
  EXPECT_TRUE(pieces.empty());
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Error 17.005"});
  EXPECT_EQ(arxLiveTemporaryEntities(), liveAtStart + 1) << "the piece made before the throw";
}

class EntityPropsTest : public EntityCopiesTest {
 protected:
  AcDbObjectId AddLayer(const wchar_t* name) {
    AcDbLayerTable* layers = nullptr;
    AcDbObjectId id;
    if (db->getLayerTable(layers, AcDb::kForWrite) != Acad::eOk) return id;
    AcDbLayerTableRecord* record = new AcDbLayerTableRecord();
    record->setName(name);
    layers->add(id, record);
    record->close();
    layers->close();
    return id;
  }
  // Gives an entity properties that differ from every default.
  AcDbEntity* Dress(AcDbEntity* entity) {
    entity->setLayer(layer);
    entity->setLinetype(linetype);
    entity->setColorIndex(3);
    entity->setLinetypeScale(2.5);
    entity->setLineWeight(AcDb::kLnWt050);
    return entity;
  }
  void ExpectDressed(const AcDbEntity* entity) {
    EXPECT_EQ(entity->layerId(), layer);
    EXPECT_EQ(entity->linetypeId(), linetype);
    EXPECT_EQ(entity->colorIndex(), 3);
    EXPECT_EQ(entity->linetypeScale(), 2.5);
    EXPECT_EQ(entity->lineWeight(), AcDb::kLnWt050);
  }
  void SetUp() override {
    EntityCopiesTest::SetUp();
    layer = AddLayer(L"Parts");
    // The stand-in keeps no linetype table; any object id stands for a linetype here.
    AcDbBlockTable* blocks = nullptr;
    db->getBlockTable(blocks, AcDb::kForRead);
    blocks->getAt(ACDB_PAPER_SPACE, linetype);
    blocks->close();
  }
  AcDbObjectId layer;
  AcDbObjectId linetype;
};

TEST_F(EntityPropsTest, EveryCopyAndPieceCarriesItsSourcesProperties) {
  const AcDbObjectId ids[] = {
      AddToModelSpace(Dress(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)))),
      AddToModelSpace(Dress(new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, 1))),
      AddToModelSpace(Dress(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1))),
      AddToModelSpace(Dress(Lightweight({{0, 0}, {1, 0}, {1, 1}}, {0, 0.3}, false)))};
  const AcDbObjectId heavy = Heavy({{0, 0, 0, AcDb::k2dVertex}, {2, 0, 0, AcDb::k2dVertex}}, false);
  // Only spline-fit vertices: nothing is taken, so the polyline is exploded itself.
  const AcDbObjectId fitted = Heavy({{0, 0, 0, AcDb::k2dSplineFitVertex},
                                     {1, 1, 0, AcDb::k2dSplineFitVertex},
                                     {2, 0, 0, AcDb::k2dSplineFitVertex}},
                                    false, 0.0, AcDb::k2dCubicSplinePoly);
  {
    AcDbEntity* opened = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(opened, heavy, AcDb::kForWrite), Acad::eOk);
    Dress(opened);
    opened->close();
    ASSERT_EQ(acdbOpenAcDbEntity(opened, fitted, AcDb::kForWrite), Acad::eOk);
    Dress(opened);
    opened->close();
  }
  Copy({ids[0], ids[1], ids[2], ids[3], heavy, fitted});
  const std::vector<EntityCopy> walk = Walk();
  ASSERT_EQ(walk.size(), 8u);
  for (const EntityCopy& copy : walk) ExpectDressed(copy.entity);
  EXPECT_EQ(walk[6].sourceId, fitted);
  EXPECT_EQ(walk[6].entity->isA(), AcDbLine::desc());
  EXPECT_EQ(walk[7].entity->isA(), AcDbLine::desc());
}

TEST_F(EntityPropsTest, ApplyLeavesAnythingButAnEntityAlone) {
  EntityProps props;
  ApplyEntityProps(props, nullptr);
  CaptureEntityProps(props, nullptr);
  EXPECT_TRUE(props.layerId.isNull());
  EXPECT_TRUE(props.linetypeId.isNull());
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Error 702-11"});
}

class EntityCopyTableTest : public EngineTest {};

TEST_F(EntityCopyTableTest, EntityPointersAreUniqueAndEqualIdsKeepTheirInsertionOrder) {
  EntityCopyTable table;
  const AcDbObjectId first =
      AddToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  const AcDbObjectId second =
      AddToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  ASSERT_TRUE(first < second);
  AcDbEntity* a = curves.Keep(new AcDbLine());
  AcDbEntity* b = curves.Keep(new AcDbLine());
  AcDbEntity* c = curves.Keep(new AcDbLine());
  const EntityCopy* ca = InsertEntityCopy(table, second, a);
  InsertEntityCopy(table, first, b);
  InsertEntityCopy(table, second, c);
  EXPECT_NE(ca, nullptr);
  EXPECT_EQ(InsertEntityCopy(table, first, a), nullptr);
  EXPECT_EQ(table.size(), 3u);

  const EntityCopyTable::index<BySourceId>::type& bySource = table.get<BySourceId>();
  std::vector<AcDbEntity*> order;
  for (const EntityCopy& copy : bySource) order.push_back(copy.entity);
  EXPECT_EQ(order, (std::vector<AcDbEntity*>{b, a, c}));

  EraseEntityCopy(table, ca);
  EXPECT_EQ(table.size(), 2u);
  EXPECT_EQ(table.get<ByEntity>().count(a), 0u);

  EntityCopySet set;
  for (const EntityCopy& copy : table) set.insert(&copy);
  set.insert(&*table.begin());
  EXPECT_EQ(set.size(), 2u);
  const EntityCopy* previous = nullptr;
  for (const EntityCopy* copy : set) {
    if (previous != nullptr) {
      EXPECT_LT(reinterpret_cast<std::uintptr_t>(previous->entity),
                reinterpret_cast<std::uintptr_t>(copy->entity));
    }
    previous = copy;
  }
}

}  // namespace
