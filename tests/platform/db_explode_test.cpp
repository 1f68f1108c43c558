// Explode of lightweight and 2D polylines into lines and counter-clockwise arcs, in
// order, with the polyline's normal, elevation and properties; and the 2D polyline's
// vertices as the copy stage walks them.
#include "db_test_support.h"

namespace {

struct PieceWant {
  bool isArc;
  AcGePoint3d start, end, mid;
};

struct ExplodeCase {
  const char* name;
  std::vector<AcGePoint3d> xyBulge;
  bool closed;
  AcGeVector3d normal;
  double elevation;
  std::vector<PieceWant> pieces;
};

const ExplodeCase kExplodes[] = {
    {"OpenWithBothTurns",
     {{0, 0, 0}, {2, 0, 1}, {2, 2, -1}, {2, 4, 0}},
     false,
     AcGeVector3d::kZAxis,
     0.0,
     {{false, {0, 0, 0}, {2, 0, 0}, {1, 0, 0}},
      {true, {2, 0, 0}, {2, 2, 0}, {3, 1, 0}},
      // A clockwise segment comes out as the counter-clockwise arc from its end.
      {true, {2, 4, 0}, {2, 2, 0}, {1, 3, 0}}}},
    {"ClosedWithArcBack",
     {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 1}},
     true,
     AcGeVector3d::kZAxis,
     0.0,
     {{false, {0, 0, 0}, {2, 0, 0}, {1, 0, 0}},
      {false, {2, 0, 0}, {2, 2, 0}, {2, 1, 0}},
      {false, {2, 2, 0}, {0, 2, 0}, {1, 2, 0}},
      {true, {0, 2, 0}, {0, 0, 0}, {-1, 1, 0}}}},
    // Normal -Z at elevation 3: local (x, y) lies at world (-x, y, -3).
    {"MinusZWithElevation",
     {{0, 0, 0}, {1, 0, 1}, {1, 2, 0}},
     false,
     AcGeVector3d(0, 0, -1),
     3.0,
     {{false, {0, 0, -3}, {-1, 0, -3}, {-0.5, 0, -3}}, {true, {-1, 0, -3}, {-1, 2, -3}, {-2, 1, -3}}}},
    // Normal +Y: local (x, y) at elevation e lies at world (-x, e, y).
    {"NormalYWithElevation",
     {{0, 0, 1}, {2, 0, 0}},
     false,
     AcGeVector3d(0, 1, 0),
     1.0,
     {{true, {0, 1, 0}, {-2, 1, 0}, {-1, 1, -1}}}},
    {"ZeroLengthSegmentLeftOut",
     {{0, 0, 0.5}, {0, 0, 0}, {1, 0, 0}},
     false,
     AcGeVector3d::kZAxis,
     0.0,
     {{false, {0, 0, 0}, {1, 0, 0}, {0.5, 0, 0}}}},
    {"SingleVertex", {{1, 1, 0}}, false, AcGeVector3d::kZAxis, 0.0, {}},
};

AcDbEntity* make2d(const ExplodeCase& c) {
  AcGePoint3dArray pts;
  AcGeDoubleArray bulges;
  for (const AcGePoint3d& p : c.xyBulge) {
    pts.append(AcGePoint3d(p.x, p.y, 0));
    bulges.append(p.z);
  }
  AcDb2dPolyline* pl = new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, c.elevation, c.closed, 0, 0, &bulges);
  pl->setNormal(c.normal);
  return pl;
}

class DbExplode : public DbParamTest<ExplodeCase> {
 protected:
  void check(AcDbEntity* source) {
    const ExplodeCase& c = GetParam();
    std::unique_ptr<AcDbEntity> pl(source);
    pl->setColorIndex(4);
    pl->setLinetypeScale(3.0);
    OwnedPieces pieces;
    ASSERT_EQ(pl->explode(pieces.items), Acad::eOk);
    ASSERT_EQ(pieces.size(), static_cast<int>(c.pieces.size()));
    for (int i = 0; i < pieces.size(); ++i) {
      const PieceWant& w = c.pieces[static_cast<std::size_t>(i)];
      AcDbEntity* e = pieces.at(i);
      EXPECT_EQ(e->database(), nullptr);
      EXPECT_EQ(e->colorIndex(), 4) << i;
      EXPECT_DOUBLE_EQ(e->linetypeScale(), 3.0) << i;
      if (w.isArc) {
        ASSERT_EQ(e->isA(), AcDbArc::desc()) << i;  // exactly an arc
        EXPECT_TRUE(geNear(AcDbArc::cast(e)->normal(), c.normal)) << i;
      } else {
        ASSERT_EQ(e->isA(), AcDbLine::desc()) << i;
        EXPECT_TRUE(geNear(AcDbLine::cast(e)->normal(), c.normal)) << i;
      }
      AcDbCurve* curve = pieces.curve(i);
      AcGePoint3d s, en, m;
      double sp, ep;
      curve->getStartPoint(s);
      curve->getEndPoint(en);
      curve->getStartParam(sp);
      curve->getEndParam(ep);
      curve->getPointAtParam(0.5 * (sp + ep), m);
      EXPECT_TRUE(geNear(s, w.start)) << "piece " << i;
      EXPECT_TRUE(geNear(en, w.end)) << "piece " << i;
      EXPECT_TRUE(geNear(m, w.mid)) << "piece " << i;
    }
  }
};

TEST_P(DbExplode, LightweightPolyline) {
  const ExplodeCase& c = GetParam();
  check(makePolyline(c.xyBulge, c.closed, c.normal, c.elevation));
}

TEST_P(DbExplode, TwoDimensionalPolylineGivesTheSamePieces) { check(make2d(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Table, DbExplode, ::testing::ValuesIn(kExplodes),
                         [](const ::testing::TestParamInfo<ExplodeCase>& info) { return info.param.name; });

class DbPolyline2d : public DrawingTest {};

// The walk of the copy stage: iterator, ids, openVertex, vertex types, positions, bulges.
TEST_F(DbPolyline2d, VerticesWalkedByIdInADrawing) {
  AcDb2dPolyline* pl = new AcDb2dPolyline();
  pl->setElevation(2.0);
  struct V {
    double x, y, bulge;
    AcDb::Vertex2dType type;
  } vs[] = {{0, 0, 0, AcDb::k2dSplineCtlVertex},
            {1, 0, 0, AcDb::k2dSplineFitVertex},
            {3, 1, 0.5, AcDb::k2dVertex},
            {4, 4, 0, AcDb::k2dCurveFitVertex}};
  for (const V& v : vs) {
    AcDb2dVertex* vx = new AcDb2dVertex(AcGePoint3d(v.x, v.y, 2.0), v.bulge, 0.1, 0.2);
    vx->setVertexType(v.type);
    ASSERT_EQ(pl->appendVertex(vx), Acad::eOk);
  }
  AcDbObjectId plId = append(pl);
  AcDb2dPolyline* read = nullptr;
  ASSERT_EQ(acdbOpenObject(read, plId, AcDb::kForRead), Acad::eOk);
  AcDbObjectIterator* it = read->vertexIterator();
  int n = 0;
  for (it->start(); !it->done(); it->step()) {
    AcDbObjectId vid = it->objectId();
    ASSERT_FALSE(vid.isNull());
    AcDb2dVertex* v = nullptr;
    ASSERT_EQ(read->openVertex(v, vid, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(v->vertexType(), vs[n].type);
    EXPECT_TRUE(geNear(v->position(), AcGePoint3d(vs[n].x, vs[n].y, 2.0)));
    EXPECT_DOUBLE_EQ(v->bulge(), vs[n].bulge);
    EXPECT_DOUBLE_EQ(v->startWidth(), 0.1);
    EXPECT_DOUBLE_EQ(v->endWidth(), 0.2);
    v->close();
    ++n;
  }
  delete it;
  EXPECT_EQ(n, 4);
  // A vertex of another object is not opened through this polyline.
  AcDb2dVertex* wrong = nullptr;
  EXPECT_NE(read->openVertex(wrong, plId, AcDb::kForRead), Acad::eOk);
  // The curve leaves out the control vertex.
  AcGePoint3d start;
  read->getStartPoint(start);
  EXPECT_TRUE(geNear(start, AcGePoint3d(1, 0, 2)));
  read->close();
}

TEST_F(DbPolyline2d, ErasedVerticesAreSkipped) {
  AcGePoint3dArray pts;
  for (int i = 0; i < 4; ++i) pts.append(AcGePoint3d(i, i * i, 0));
  AcDbObjectId plId = append(new AcDb2dPolyline(AcDb::k2dSimplePoly, pts));
  AcDb2dPolyline* pl = nullptr;
  ASSERT_EQ(acdbOpenObject(pl, plId, AcDb::kForRead), Acad::eOk);
  AcDbObjectIterator* it = pl->vertexIterator();
  it->step();
  AcDb2dVertex* second = nullptr;
  ASSERT_EQ(pl->openVertex(second, it->objectId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(second->erase(), Acad::eOk);
  AcDbObjectId erasedId = second->objectId();
  second->close();
  delete it;
  std::vector<double> xs;
  it = pl->vertexIterator();
  for (; !it->done(); it->step()) {
    AcDb2dVertex* v = nullptr;
    ASSERT_EQ(pl->openVertex(v, it->objectId(), AcDb::kForRead), Acad::eOk);
    xs.push_back(v->position().x);
    v->close();
  }
  delete it;
  EXPECT_EQ(xs, (std::vector<double>{0, 2, 3}));
  AcDb2dVertex* v = nullptr;
  EXPECT_EQ(pl->openVertex(v, erasedId, AcDb::kForRead), Acad::eWasErased);
  OwnedPieces pieces;
  ASSERT_EQ(pl->explode(pieces.items), Acad::eOk);
  EXPECT_EQ(pieces.size(), 2);  // the erased vertex is not part of the curve
  pl->close();
}

TEST_F(DbPolyline2d, TemporaryPolylineOwnsItsVertices) {
  long before = arxLiveTemporaryEntities();
  AcDb2dPolyline* pl = new AcDb2dPolyline();
  for (int i = 0; i < 3; ++i) pl->appendVertex(new AcDb2dVertex(AcGePoint3d(i, 0, 0)));
  EXPECT_EQ(arxLiveTemporaryEntities(), before + 4);  // the vertices are entities too
  AcDb2dVertex stray(AcGePoint3d(9, 9, 0));
  EXPECT_EQ(pl->appendVertex(nullptr), Acad::eNullObjectPointer);
  delete pl;
  EXPECT_EQ(arxLiveTemporaryEntities(), before + 1);  // only the stray one on the stack
}

}  // namespace
