// transformBy: every point of the curve goes where the matrix sends it, and the inverse
// brings the entity back.
#include <functional>

#include "db_test_support.h"

namespace {

struct XformCase {
  const char* name;
  std::function<AcGeMatrix3d()> matrix;
};

AcGeMatrix3d toXYOf(const AcGePoint3d& origin, const AcGeVector3d& normal) {
  AcGePlane plane(origin, normal);
  AcGePoint3d o, xo;
  AcGeVector3d u, v, xu, xv;
  plane.getCoordSystem(o, u, v);
  AcGePlane::kXYPlane.getCoordSystem(xo, xu, xv);
  return AcGeMatrix3d::alignCoordSys(o, u, v, plane.normal(), xo, xu, xv, AcGePlane::kXYPlane.normal());
}

const XformCase kMatrices[] = {
    {"RotateAndMove",
     [] {
       return AcGeMatrix3d::translation(AcGeVector3d(5, -3, 2)) *
              AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3), AcGePoint3d(1, -1, 2));
     }},
    {"Scale", [] { return AcGeMatrix3d::scaling(2.5, AcGePoint3d(1, 1, 1)); }},
    {"Mirror", [] { return AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(1, 0, 0), AcGeVector3d(1, 1, 0))); }},
    {"TurnOver", [] { return AcGeMatrix3d::rotation(kGePi, AcGeVector3d::kXAxis); }},
    {"PlaneToXY", [] { return toXYOf(AcGePoint3d(3, 4, 5), AcGeVector3d(1, 1, 1)); }},
};

struct EntityCase {
  const char* name;
  std::function<AcDbCurve*()> make;
};

const EntityCase kEntities[] = {
    {"Line",
     [] {
       AcDbLine* l = new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(-4, 0, 2));
       l->setNormal(AcGeVector3d(0, 1, 1));
       return l;
     }},
    {"ArcPlusZ", [] { return new AcDbArc(AcGePoint3d(1, 1, 0), 2.0, 0.3, 2.0); }},
    {"ArcMinusZ", [] { return new AcDbArc(AcGePoint3d(1, 1, 4), AcGeVector3d(0, 0, -1), 2.0, 5.5, 1.0); }},
    {"CircleTilted", [] { return new AcDbCircle(AcGePoint3d(0, 2, 1), AcGeVector3d(1, -1, 2), 1.5); }},
    {"PolylineClosedMinusZ",
     [] { return makePolyline({{0, 0, 0.4}, {3, 0, 0}, {3, 2, -0.8}, {0, 2, 0}}, true, AcGeVector3d(0, 0, -1), 2.0); }},
    {"PolylineTilted", [] { return makePolyline({{0, 0, 0}, {2, 1, 1}, {4, 0, 0}}, false, AcGeVector3d(0, 1, 1), -1.0); }},
    {"Polyline2d",
     [] {
       AcGePoint3dArray pts;
       pts.append(AcGePoint3d(0, 0, 0));
       pts.append(AcGePoint3d(2, 0, 0));
       pts.append(AcGePoint3d(2, 3, 0));
       AcGeDoubleArray bulges;
       bulges.append(0.0);
       bulges.append(0.6);
       bulges.append(0.0);
       AcDb2dPolyline* p = new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 1.5, false, 0, 0, &bulges);
       p->setNormal(AcGeVector3d(1, 0, 0));
       return p;
     }},
    {"Polyline3d",
     [] {
       AcGePoint3dArray pts;
       pts.append(AcGePoint3d(0, 0, 0));
       pts.append(AcGePoint3d(1, 2, 3));
       pts.append(AcGePoint3d(-1, 4, 0));
       return new AcDb3dPolyline(AcDb::k3dSimplePoly, pts);
     }},
};

// Points at fixed fractions of the parameter range.
std::vector<AcGePoint3d> samples(const AcDbCurve* c) {
  double sp = 0, ep = 0;
  c->getStartParam(sp);
  c->getEndParam(ep);
  std::vector<AcGePoint3d> out;
  for (int i = 0; i <= 8; ++i) {
    AcGePoint3d p;
    EXPECT_EQ(c->getPointAtParam(sp + (ep - sp) * i / 8.0, p), Acad::eOk);
    out.push_back(p);
  }
  return out;
}

class DbTransform : public DbTest, public ::testing::WithParamInterface<std::tuple<EntityCase, XformCase>> {};

TEST_P(DbTransform, MovesEveryPointAndComesBack) {
  const EntityCase& e = std::get<0>(GetParam());
  AcGeMatrix3d m = std::get<1>(GetParam()).matrix();
  std::unique_ptr<AcDbCurve> curve(e.make());
  std::vector<AcGePoint3d> before = samples(curve.get());
  AcGePlane plane0;
  AcDb::Planarity planarity0;
  curve->getPlane(plane0, planarity0);

  ASSERT_EQ(curve->transformBy(m), Acad::eOk);
  // Every point went where the matrix sends it; the ends of an open curve stay its ends
  // (a mirror may turn an arc round).
  for (std::size_t i = 0; i < before.size(); ++i) {
    AcGePoint3d want = m * before[i], onCurve;
    ASSERT_EQ(curve->getClosestPointTo(want, onCurve), Acad::eOk);
    EXPECT_TRUE(geNear(onCurve, want, 1e-9)) << i;
  }
  if (!curve->isClosed()) {
    AcGePoint3d s, e;
    curve->getStartPoint(s);
    curve->getEndPoint(e);
    AcGePoint3d ws = m * before.front(), we = m * before.back();
    EXPECT_TRUE((geNear(s, ws, 1e-9) && geNear(e, we, 1e-9)) || (geNear(s, we, 1e-9) && geNear(e, ws, 1e-9)));
  }

  ASSERT_EQ(curve->transformBy(m.inverse()), Acad::eOk);
  std::vector<AcGePoint3d> back = samples(curve.get());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(geNear(back[i], before[i], 1e-9)) << i;
  AcGePlane plane1;
  AcDb::Planarity planarity1;
  curve->getPlane(plane1, planarity1);
  EXPECT_EQ(planarity1, planarity0);
  EXPECT_TRUE(plane1.isCoplanarTo(plane0));
}

INSTANTIATE_TEST_SUITE_P(Table, DbTransform, ::testing::Combine(::testing::ValuesIn(kEntities), ::testing::ValuesIn(kMatrices)),
                         [](const ::testing::TestParamInfo<std::tuple<EntityCase, XformCase>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST_F(DbTest, TransformKeepsNormalsAndOrientation) {
  AcDbArc arc(AcGePoint3d(0, 0, 0), 1.0, 0.0, kGePi / 2);
  ASSERT_EQ(arc.transformBy(AcGeMatrix3d::rotation(kGePi, AcGeVector3d::kXAxis)), Acad::eOk);
  EXPECT_TRUE(geNear(arc.normal(), AcGeVector3d(0, 0, -1)));
  AcGePoint3d s, e;
  arc.getStartPoint(s);
  arc.getEndPoint(e);
  EXPECT_TRUE(geNear(s, AcGePoint3d(1, 0, 0)));
  EXPECT_TRUE(geNear(e, AcGePoint3d(0, -1, 0)));
  // The outline's polyline comes back from the XY frame into its plane with its normal.
  std::unique_ptr<AcDbPolyline> pl(makePolyline({{0, 0, 1}, {1, 0, 0}, {1, 1, 0}}, true));
  pl->setConstantWidth(0.1);
  AcGeMatrix3d fromXY = toXYOf(AcGePoint3d(3, 4, 5), AcGeVector3d(1, 1, 1)).inverse();
  ASSERT_EQ(pl->transformBy(fromXY), Acad::eOk);
  EXPECT_TRUE(geNear(pl->normal(), AcGeVector3d(1, 1, 1).normal()));
  double w;
  EXPECT_EQ(pl->getConstantWidth(w), Acad::eOk);
  EXPECT_NEAR(w, 0.1, 1e-12);
  AcGePoint3d p0;
  pl->getPointAt(0, p0);
  EXPECT_TRUE(geNear(p0, AcGePoint3d(3, 4, 5)));
}

TEST_F(DbTest, NonUniformScalingIsRefusedByCircularGeometry) {
  AcGeMatrix3d squash;
  squash(0, 0) = 2.0;  // x doubled, y and z kept
  AcDbCircle circle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 1.0);
  EXPECT_EQ(circle.transformBy(squash), Acad::eCannotScaleNonUniformly);
  EXPECT_TRUE(geNear(circle.center(), AcGePoint3d(1, 1, 0)));
  EXPECT_DOUBLE_EQ(circle.radius(), 1.0);
  AcDbArc arc(AcGePoint3d(1, 1, 0), 1.0, 0.0, 1.0);
  EXPECT_EQ(arc.transformBy(squash), Acad::eCannotScaleNonUniformly);
  std::unique_ptr<AcDbPolyline> bulged(makePolyline({{0, 0, 1}, {1, 0, 0}}, false));
  EXPECT_EQ(bulged->transformBy(squash), Acad::eCannotScaleNonUniformly);
  // Straight geometry follows any affine map.
  AcDbLine line(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 1, 0));
  EXPECT_EQ(line.transformBy(squash), Acad::eOk);
  EXPECT_TRUE(geNear(line.endPoint(), AcGePoint3d(4, 1, 0)));
  std::unique_ptr<AcDbPolyline> straight(makePolyline({{0, 0, 0}, {1, 1, 0}}, false));
  EXPECT_EQ(straight->transformBy(squash), Acad::eOk);
  AcGePoint3d p;
  straight->getPointAt(1, p);
  EXPECT_TRUE(geNear(p, AcGePoint3d(2, 1, 0)));
}

}  // namespace
