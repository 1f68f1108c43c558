// Bad numbers at the edge: a status, an unchanged object, never a crash or a NaN.
#include <limits>

#include "db_test_support.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST_F(DbTest, LineRefusesNonFiniteInput) {
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  EXPECT_EQ(line.setStartPoint(AcGePoint3d(kNaN, 0, 0)), Acad::eInvalidInput);
  EXPECT_EQ(line.setEndPoint(AcGePoint3d(0, kInf, 0)), Acad::eInvalidInput);
  EXPECT_EQ(line.setNormal(AcGeVector3d(0, 0, 0)), Acad::eInvalidInput);
  EXPECT_EQ(line.setNormal(AcGeVector3d(kNaN, 0, 1)), Acad::eInvalidInput);
  EXPECT_TRUE(geNear(line.startPoint(), AcGePoint3d(0, 0, 0)));
  EXPECT_TRUE(geNear(line.endPoint(), AcGePoint3d(1, 0, 0)));
  EXPECT_TRUE(geNear(line.normal(), AcGeVector3d::kZAxis));
  AcGeMatrix3d bad;
  bad(0, 3) = kNaN;
  EXPECT_EQ(line.transformBy(bad), Acad::eInvalidInput);
  EXPECT_TRUE(geNear(line.startPoint(), AcGePoint3d(0, 0, 0)));
  AcGePoint3d q;
  EXPECT_EQ(line.getClosestPointTo(AcGePoint3d(kNaN, 0, 0), q), Acad::eInvalidInput);
}

TEST_F(DbTest, ArcsAndCirclesRefuseBadRadiiAndNormals) {
  AcDbArc arc(AcGePoint3d(0, 0, 0), 2.0, 0.0, 1.0);
  for (double r : {0.0, -1.0, kNaN, kInf}) EXPECT_EQ(arc.setRadius(r), Acad::eInvalidInput) << r;
  EXPECT_DOUBLE_EQ(arc.radius(), 2.0);
  EXPECT_EQ(arc.setStartAngle(kNaN), Acad::eInvalidInput);
  EXPECT_DOUBLE_EQ(arc.startAngle(), 0.0);
  EXPECT_EQ(arc.setNormal(AcGeVector3d::kIdentity), Acad::eInvalidInput);
  EXPECT_EQ(arc.setCenter(AcGePoint3d(0, kNaN, 0)), Acad::eInvalidInput);
  EXPECT_TRUE(geNear(arc.normal(), AcGeVector3d::kZAxis));
  // A circle made with no radius answers with a status, not with points.
  AcDbCircle none(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.0);
  EXPECT_DOUBLE_EQ(none.radius(), 0.0);
  AcGePoint3d p;
  double t;
  EXPECT_EQ(none.getStartPoint(p), Acad::eDegenerateGeometry);
  EXPECT_EQ(none.getPointAtParam(1.0, p), Acad::eDegenerateGeometry);
  EXPECT_EQ(none.getParamAtPoint(p, t), Acad::eDegenerateGeometry);
  EXPECT_EQ(none.getClosestPointTo(AcGePoint3d(1, 1, 0), p), Acad::eDegenerateGeometry);
  AcGePoint3dArray cuts;
  cuts.append(AcGePoint3d(1, 0, 0));
  OwnedPieces pieces;
  EXPECT_NE(none.getSplitCurves(cuts, pieces.items), Acad::eOk);
  EXPECT_EQ(pieces.size(), 0);
  AcDbLine line(AcGePoint3d(-1, 0, 0), AcGePoint3d(1, 0, 0));
  AcGePoint3dArray meets;
  EXPECT_NE(none.intersectWith(&line, AcDb::kOnBothOperands, meets), Acad::eOk);
  EXPECT_EQ(meets.length(), 0);
  // Made with a zero normal, a circle keeps the default normal.
  AcDbCircle flat(AcGePoint3d(0, 0, 0), AcGeVector3d::kIdentity, 1.0);
  EXPECT_TRUE(geNear(flat.normal(), AcGeVector3d::kZAxis));
}

TEST_F(DbTest, PolylineRefusesBadVertices) {
  AcDbPolyline pl;
  EXPECT_EQ(pl.addVertexAt(0, AcGePoint2d(kNaN, 0)), Acad::eInvalidInput);
  EXPECT_EQ(pl.addVertexAt(0, AcGePoint2d(0, 0), kInf), Acad::eInvalidInput);
  EXPECT_EQ(pl.numVerts(), 0u);
  ASSERT_EQ(pl.addVertexAt(0, AcGePoint2d(0, 0)), Acad::eOk);
  ASSERT_EQ(pl.addVertexAt(1, AcGePoint2d(1, 0)), Acad::eOk);
  EXPECT_EQ(pl.setBulgeAt(0, kNaN), Acad::eInvalidInput);
  EXPECT_EQ(pl.setBulgeAt(5, 1.0), Acad::eInvalidIndex);
  EXPECT_EQ(pl.setPointAt(1, AcGePoint2d(kInf, 0)), Acad::eInvalidInput);
  EXPECT_EQ(pl.setNormal(AcGeVector3d::kIdentity), Acad::eInvalidInput);
  EXPECT_EQ(pl.setConstantWidth(-0.5), Acad::eInvalidInput);
  pl.setElevation(kNaN);
  EXPECT_DOUBLE_EQ(pl.elevation(), 0.0);
  double b;
  pl.getBulgeAt(0, b);
  EXPECT_DOUBLE_EQ(b, 0.0);
  // A bulge near a full turn still gives finite geometry: nearly all of a large circle.
  ASSERT_EQ(pl.setBulgeAt(0, 1e8), Acad::eOk);
  double ep, len;
  pl.getEndParam(ep);
  ASSERT_EQ(pl.getDistAtParam(ep, len), Acad::eOk);
  EXPECT_TRUE(std::isfinite(len));
  EXPECT_NEAR(len, 2 * kGePi * (1 + 1e16) / 4e8, 1.0);
  AcGePoint3d mid;
  ASSERT_EQ(pl.getPointAtParam(0.5, mid), Acad::eOk);
  EXPECT_TRUE(geFinite(mid));
}

TEST_F(DbTest, DegenerateCurvesAnswerWithoutNaN) {
  AcDbLine dot(AcGePoint3d(2, 2, 2), AcGePoint3d(2, 2, 2));
  double ep = -1, t = -1;
  ASSERT_EQ(dot.getEndParam(ep), Acad::eOk);
  EXPECT_DOUBLE_EQ(ep, 0.0);
  AcGePoint3d p;
  ASSERT_EQ(dot.getPointAtParam(0.0, p), Acad::eOk);
  EXPECT_TRUE(geNear(p, AcGePoint3d(2, 2, 2)));
  ASSERT_EQ(dot.getClosestPointTo(AcGePoint3d(9, 9, 9), p), Acad::eOk);
  EXPECT_TRUE(geNear(p, AcGePoint3d(2, 2, 2)));
  ASSERT_EQ(dot.getParamAtPoint(AcGePoint3d(2, 2, 2), t), Acad::eOk);
  EXPECT_DOUBLE_EQ(t, 0.0);
  AcDbLine through(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 4, 4));
  AcGePoint3dArray meets;
  ASSERT_EQ(dot.intersectWith(&through, AcDb::kOnBothOperands, meets), Acad::eOk);
  EXPECT_EQ(meets.length(), 1);
  // A polyline of one vertex is a point; of none, nothing.
  std::unique_ptr<AcDbPolyline> one(makePolyline({{1, 1, 0}}, true));
  ASSERT_EQ(one->getEndParam(ep), Acad::eOk);
  EXPECT_DOUBLE_EQ(ep, 0.0);
  ASSERT_EQ(one->getPointAtParam(0.0, p), Acad::eOk);
  EXPECT_TRUE(geNear(p, AcGePoint3d(1, 1, 0)));
  AcGeDoubleArray params;
  params.append(0.0);
  OwnedPieces pieces;
  EXPECT_EQ(one->getSplitCurves(params, pieces.items), Acad::eDegenerateGeometry);
  AcDbPolyline empty;
  AcGePlane plane;
  AcDb::Planarity planarity;
  EXPECT_EQ(empty.getPlane(plane, planarity), Acad::eOk);
  EXPECT_EQ(empty.explode(pieces.items), Acad::eOk);
  EXPECT_EQ(pieces.size(), 0);
}

TEST_F(DbTest, PlanarityOfEveryClass) {
  struct Case {
    const char* name;
    AcDbEntity* entity;
    AcDb::Planarity planarity;
    AcGeVector3d normal;  // of the plane reported, either sense; zero: not checked
  };
  AcGePoint3dArray bent, straight;
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 1)})
    bent.append(p);
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1), AcGePoint3d(3, 3, 3)}) straight.append(p);
  AcGePoint3dArray flat = bent;
  flat.removeLast();
  Case cases[] = {
      {"line", new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), AcDb::kLinear, AcGeVector3d::kZAxis},
      {"arc", new AcDbArc(AcGePoint3d(0, 0, 3), AcGeVector3d(0, 1, 0), 1.0, 0.0, 1.0), AcDb::kPlanar,
       AcGeVector3d(0, 1, 0)},
      {"circle", new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, -1), 1.0), AcDb::kPlanar,
       AcGeVector3d::kZAxis},
      {"polyline", makePolyline({{0, 0, 0}, {1, 0, 0}}, false, AcGeVector3d(1, 0, 0), 2.0), AcDb::kPlanar,
       AcGeVector3d(1, 0, 0)},
      {"3d bent", new AcDb3dPolyline(AcDb::k3dSimplePoly, bent), AcDb::kNonPlanar, AcGeVector3d()},
      {"3d flat", new AcDb3dPolyline(AcDb::k3dSimplePoly, flat), AcDb::kPlanar, AcGeVector3d::kZAxis},
      {"3d straight", new AcDb3dPolyline(AcDb::k3dSimplePoly, straight), AcDb::kLinear, AcGeVector3d()},
      {"text", new AcDbText(AcGePoint3d(1, 2, 3), L"label"), AcDb::kPlanar, AcGeVector3d::kZAxis},
  };
  for (Case& c : cases) {
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    EXPECT_EQ(c.entity->getPlane(plane, planarity), Acad::eOk) << c.name;
    EXPECT_EQ(planarity, c.planarity) << c.name;
    if (!c.normal.isZeroLength()) {
      EXPECT_TRUE(plane.normal().isParallelTo(c.normal)) << c.name;
    }
    delete c.entity;
  }
  // The plane of the polyline lies at its elevation along its normal.
  std::unique_ptr<AcDbPolyline> pl(makePolyline({{0, 0, 0}, {1, 0, 0}}, false, AcGeVector3d(1, 0, 0), 2.0));
  AcGePlane plane;
  AcDb::Planarity planarity;
  pl->getPlane(plane, planarity);
  EXPECT_NEAR(plane.signedDistanceTo(AcGePoint3d(2, 7, -3)), 0.0, 1e-12);
}

}  // namespace
