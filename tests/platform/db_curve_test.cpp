// The curve queries of every curve class against values worked out by hand.
#include <functional>

#include "db_test_support.h"

namespace {

const double kRoot2 = 1.41421356237309504880;

struct CurveCase {
  const char* name;
  std::function<AcDbCurve*()> make;
  double startParam, endParam, length;
  AcGePoint3d start, end;
  AcGePoint3d mid;  // at the parameter halfway between start and end
  double midDist;
  bool closed;
  AcGePoint3d query, closest;  // a point off the curve and its nearest point on it
};

AcDb2dPolyline* make2d(const std::vector<AcGePoint3d>& xyBulge, bool closed) {
  AcGePoint3dArray pts;
  AcGeDoubleArray bulges;
  for (const AcGePoint3d& p : xyBulge) {
    pts.append(AcGePoint3d(p.x, p.y, 0));
    bulges.append(p.z);
  }
  return new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 0.0, closed, 0.0, 0.0, &bulges);
}

const std::vector<AcGePoint3d> kBulgedOpen = {{0, 0, 0}, {2, 0, 1}, {2, 2, 0}, {0, 2, 0}};

const CurveCase kCurves[] = {
    {"Line", [] { return new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 6, 3)); }, 0, 5, 5, {1, 2, 3}, {4, 6, 3},
     {2.5, 4, 3}, 2.5, false, {5, 2, 3}, {2.44, 3.92, 3}},
    {"LineBeforeStart", [] { return new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 6, 3)); }, 0, 5, 5,
     {1, 2, 3}, {4, 6, 3}, {2.5, 4, 3}, 2.5, false, {0, 0, 3}, {1, 2, 3}},
    {"ArcPlusZ", [] { return new AcDbArc(AcGePoint3d(1, 1, 0), 2.0, kGePi / 2, kGePi); }, kGePi / 2, kGePi, kGePi,
     {1, 3, 0}, {-1, 1, 0}, {1 - kRoot2, 1 + kRoot2, 0}, kGePi / 2, false, {0, 2, 5}, {1 - kRoot2, 1 + kRoot2, 0}},
    {"ArcPlusZNearestEnd", [] { return new AcDbArc(AcGePoint3d(1, 1, 0), 2.0, kGePi / 2, kGePi); }, kGePi / 2,
     kGePi, kGePi, {1, 3, 0}, {-1, 1, 0}, {1 - kRoot2, 1 + kRoot2, 0}, kGePi / 2, false, {5, 5, 0}, {1, 3, 0}},
    // Normal -Z: the frame's x axis is -X, so the arc runs clockwise seen from +Z.
    {"ArcMinusZ",
     [] { return new AcDbArc(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, -1), 1.0, 0.0, kGePi / 2); }, 0, kGePi / 2,
     kGePi / 2, {-1, 0, 0}, {0, 1, 0}, {-kRoot2 / 2, kRoot2 / 2, 0}, kGePi / 4, false, {-2, 2, 0},
     {-kRoot2 / 2, kRoot2 / 2, 0}},
    {"ArcMinusZAcrossZero",
     [] { return new AcDbArc(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, -1), 1.0, 1.5 * kGePi, 0.5 * kGePi); },
     1.5 * kGePi, 2.5 * kGePi, kGePi, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, kGePi / 2, false, {-3, 0, 1}, {-1, 0, 0}},
    {"CircleNormalX", [] { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), 2.0); }, 0,
     2 * kGePi, 4 * kGePi, {0, 2, 0}, {0, 2, 0}, {0, -2, 0}, 2 * kGePi, true, {5, 0, 3}, {0, 0, 2}},
    {"PolylineBulgedOpen", [] { return makePolyline(kBulgedOpen, false); }, 0, 3, 4 + kGePi, {0, 0, 0}, {0, 2, 0},
     {3, 1, 0}, 2 + kGePi / 2, false, {10, 1, 0}, {3, 1, 0}},
    // Normal -Z at elevation 5: local (x, y) lies at world (-x, y, -5).
    {"PolylineClosedMinusZ",
     [] { return makePolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, AcGeVector3d(0, 0, -1), 5.0); }, 0,
     4, 4, {0, 0, -5}, {0, 0, -5}, {-1, 1, -5}, 2, true, {-0.5, 2, 0}, {-0.5, 1, -5}},
    {"Polyline2dBulgedOpen", [] { return make2d(kBulgedOpen, false); }, 0, 3, 4 + kGePi, {0, 0, 0}, {0, 2, 0},
     {3, 1, 0}, 2 + kGePi / 2, false, {10, 1, 0}, {3, 1, 0}},
    {"Polyline3d",
     [] {
       AcGePoint3dArray pts;
       pts.append(AcGePoint3d(0, 0, 0));
       pts.append(AcGePoint3d(0, 0, 3));
       pts.append(AcGePoint3d(4, 0, 3));
       return new AcDb3dPolyline(AcDb::k3dSimplePoly, pts);
     },
     0, 2, 7, {0, 0, 0}, {4, 0, 3}, {0, 0, 3}, 3, false, {2, 5, 5}, {2, 0, 3}},
};

class DbCurveQueries : public DbParamTest<CurveCase> {};

TEST_P(DbCurveQueries, ParamsPointsAndLengths) {
  const CurveCase& c = GetParam();
  std::unique_ptr<AcDbCurve> curve(c.make());
  double sp = -1, ep = -1, len = -1, d = -1;
  ASSERT_EQ(curve->getStartParam(sp), Acad::eOk);
  ASSERT_EQ(curve->getEndParam(ep), Acad::eOk);
  EXPECT_NEAR(sp, c.startParam, kGeNear);
  EXPECT_NEAR(ep, c.endParam, kGeNear);
  ASSERT_EQ(curve->getDistAtParam(ep, len), Acad::eOk);
  EXPECT_NEAR(len, c.length, kGeNear);
  AcGePoint3d p;
  ASSERT_EQ(curve->getStartPoint(p), Acad::eOk);
  EXPECT_TRUE(geNear(p, c.start));
  ASSERT_EQ(curve->getEndPoint(p), Acad::eOk);
  EXPECT_TRUE(geNear(p, c.end));
  ASSERT_EQ(curve->getPointAtParam(0.5 * (sp + ep), p), Acad::eOk);
  EXPECT_TRUE(geNear(p, c.mid));
  ASSERT_EQ(curve->getDistAtParam(0.5 * (sp + ep), d), Acad::eOk);
  EXPECT_NEAR(d, c.midDist, kGeNear);
  EXPECT_EQ(curve->isClosed(), c.closed);
}

TEST_P(DbCurveQueries, QueriesInvertEachOther) {
  const CurveCase& c = GetParam();
  std::unique_ptr<AcDbCurve> curve(c.make());
  for (double f : {0.0, 0.13, 0.5, 0.77, 1.0}) {
    double t = c.startParam + f * (c.endParam - c.startParam);
    AcGePoint3d p;
    ASSERT_EQ(curve->getPointAtParam(t, p), Acad::eOk) << f;
    double back = -1, dist = -1, fromDist = -1;
    ASSERT_EQ(curve->getParamAtPoint(p, back), Acad::eOk) << f;
    // A closed curve's end is its start: the point there has the start parameter.
    EXPECT_NEAR(back, c.closed && f == 1.0 ? c.startParam : t, 1e-9) << f;
    ASSERT_EQ(curve->getDistAtParam(t, dist), Acad::eOk);
    if (f == 0.0 || f == 1.0) {
      EXPECT_NEAR(dist, f * c.length, 1e-9) << f;
    }
    ASSERT_EQ(curve->getParamAtDist(dist, fromDist), Acad::eOk);
    EXPECT_NEAR(fromDist, t, 1e-9) << f;
    AcGePoint3d atDist;
    ASSERT_EQ(curve->getPointAtDist(dist, atDist), Acad::eOk);
    EXPECT_TRUE(geNear(atDist, p)) << f;
  }
}

TEST_P(DbCurveQueries, ClosestPointAndOutOfRange) {
  const CurveCase& c = GetParam();
  std::unique_ptr<AcDbCurve> curve(c.make());
  AcGePoint3d q;
  ASSERT_EQ(curve->getClosestPointTo(c.query, q, false), Acad::eOk);
  EXPECT_TRUE(geNear(q, c.closest));
  double t = 0;
  EXPECT_EQ(curve->getParamAtPoint(q, t), Acad::eOk);  // the nearest point lies on the curve
  EXPECT_EQ(curve->getParamAtPoint(c.query, t), Acad::eInvalidInput);
  AcGePoint3d p;
  EXPECT_EQ(curve->getPointAtParam(c.endParam + 0.5, p), Acad::eInvalidInput);
  EXPECT_EQ(curve->getPointAtParam(std::nan(""), p), Acad::eInvalidInput);
  EXPECT_EQ(curve->getParamAtDist(c.length + 0.5, t), Acad::eInvalidInput);
  EXPECT_EQ(curve->getParamAtDist(-0.5, t), Acad::eInvalidInput);
}

INSTANTIATE_TEST_SUITE_P(Table, DbCurveQueries, ::testing::ValuesIn(kCurves),
                         [](const ::testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

TEST(DbCurveConventions, ExtendedClosestPoints) {
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcGePoint3d q;
  ASSERT_EQ(line.getClosestPointTo(AcGePoint3d(5, 3, 0), q, true), Acad::eOk);
  EXPECT_TRUE(geNear(q, AcGePoint3d(5, 0, 0)));
  AcDbArc arc(AcGePoint3d(0, 0, 0), 1.0, 0.0, kGePi / 2);
  ASSERT_EQ(arc.getClosestPointTo(AcGePoint3d(-3, 0, 0), q, true), Acad::eOk);
  EXPECT_TRUE(geNear(q, AcGePoint3d(-1, 0, 0)));
  ASSERT_EQ(arc.getClosestPointTo(AcGePoint3d(-3, 0, 0), q, false), Acad::eOk);
  EXPECT_TRUE(geNear(q, AcGePoint3d(0, 1, 0)));
}

TEST(DbCurveConventions, ArcAnglesAreKeptInOneTurn) {
  // A start angle past a full turn and an end angle before the start, as after a rebuild
  // through three points.
  AcDbArc arc(AcGePoint3d(0, 0, 0), 1.0, 2 * kGePi + 0.5, 0.25);
  EXPECT_NEAR(arc.startAngle(), 0.5, 1e-12);
  EXPECT_NEAR(arc.endAngle(), 0.25, 1e-12);
  double sp, ep;
  arc.getStartParam(sp);
  arc.getEndParam(ep);
  EXPECT_NEAR(sp, 0.5, 1e-12);
  EXPECT_NEAR(ep, 0.25 + 2 * kGePi, 1e-12);
  // Equal angles are a full turn.
  AcDbArc full(AcGePoint3d(0, 0, 0), 1.0, 1.0, 1.0);
  double len;
  full.getEndParam(ep);
  full.getDistAtParam(ep, len);
  EXPECT_NEAR(len, 2 * kGePi, 1e-12);
}

TEST(DbCurveConventions, PolylineParametersFollowSegmentLengths) {
  std::unique_ptr<AcDbPolyline> pl(makePolyline({{0, 0, 0}, {10, 0, 0}, {10, 1, 0}}, false));
  AcGePoint3d p;
  ASSERT_EQ(pl->getPointAtParam(0.25, p), Acad::eOk);
  EXPECT_TRUE(geNear(p, AcGePoint3d(2.5, 0, 0)));
  ASSERT_EQ(pl->getPointAtParam(1.5, p), Acad::eOk);
  EXPECT_TRUE(geNear(p, AcGePoint3d(10, 0.5, 0)));
  double t;
  ASSERT_EQ(pl->getParamAtDist(10.5, t), Acad::eOk);
  EXPECT_NEAR(t, 1.5, 1e-12);
  AcGePoint3d v;
  ASSERT_EQ(pl->getPointAt(2, v), Acad::eOk);
  EXPECT_TRUE(geNear(v, AcGePoint3d(10, 1, 0)));
  EXPECT_EQ(pl->segType(0), AcDbPolyline::kLine);
  EXPECT_EQ(pl->segType(2), AcDbPolyline::kEmpty);  // an open polyline has no segment at its last vertex
  AcGePoint2d q;
  EXPECT_EQ(pl->getPointAt(3, q), Acad::eInvalidIndex);
  AcDbPolyline empty;
  EXPECT_EQ(empty.getStartPoint(p), Acad::eDegenerateGeometry);
  EXPECT_EQ(empty.getEndParam(t), Acad::eDegenerateGeometry);
  EXPECT_EQ(empty.segType(0), AcDbPolyline::kEmpty);
}

TEST(DbCurveConventions, PolylineWidthsAndVertexEdits) {
  AcDbPolyline pl(3);
  EXPECT_EQ(pl.numVerts(), 0u);
  EXPECT_EQ(pl.addVertexAt(1, AcGePoint2d(0, 0)), Acad::eInvalidIndex);
  ASSERT_EQ(pl.addVertexAt(0, AcGePoint2d(0, 0)), Acad::eOk);
  ASSERT_EQ(pl.addVertexAt(1, AcGePoint2d(2, 0), 0.5, 0.1, 0.2), Acad::eOk);
  ASSERT_EQ(pl.addVertexAt(1, AcGePoint2d(1, 1)), Acad::eOk);  // inserted between
  EXPECT_EQ(pl.numVerts(), 3u);
  AcGePoint2d p;
  pl.getPointAt(1, p);
  EXPECT_TRUE(geNear(p, AcGePoint2d(1, 1)));
  double sw, ew, b;
  pl.getWidthsAt(2, sw, ew);
  EXPECT_DOUBLE_EQ(sw, 0.1);
  EXPECT_DOUBLE_EQ(ew, 0.2);
  pl.getBulgeAt(2, b);
  EXPECT_DOUBLE_EQ(b, 0.5);
  double w;
  EXPECT_EQ(pl.getConstantWidth(w), Acad::eInvalidInput);  // widths differ
  EXPECT_EQ(pl.setConstantWidth(0.3), Acad::eOk);
  EXPECT_EQ(pl.getConstantWidth(w), Acad::eOk);
  EXPECT_DOUBLE_EQ(w, 0.3);
  ASSERT_EQ(pl.addVertexAt(3, AcGePoint2d(3, 0)), Acad::eOk);  // a negative width: the polyline's width
  pl.getWidthsAt(3, sw, ew);
  EXPECT_DOUBLE_EQ(sw, 0.3);
  EXPECT_EQ(pl.setWidthsAt(0, -1.0, 0.0), Acad::eInvalidInput);
  EXPECT_TRUE(pl.hasBulges());
  EXPECT_TRUE(pl.hasWidth());
  EXPECT_EQ(pl.removeVertexAt(7), Acad::eInvalidIndex);
  EXPECT_EQ(pl.removeVertexAt(1), Acad::eOk);
  EXPECT_EQ(pl.numVerts(), 3u);
}

// The engine rebuilds an arc through three points with AcGeCircArc3d and the angle of its
// reference vector on the plane of its centre and normal; the arc must then run through
// the same three points, whichever way its normal points.
TEST(DbCurveConventions, ArcRebuiltThroughThreePoints) {
  struct Case {
    AcGePoint3d a, b, c;
  } cases[] = {{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}},   // counter-clockwise seen from +Z
               {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}},   // clockwise: the normal is -Z
               {{2, 1, 3}, {0, 4, 3}, {-3, 2, 3}},
               {{0, 0, 0}, {1, 1, 1}, {2, 0, 3}}};
  for (const Case& c : cases) {
    AcGeCircArc3d c3(c.a, c.b, c.c);
    AcGePlane plane(c3.center(), c3.normal());
    double offset = c3.refVec().angleOnPlane(plane);
    AcDbArc arc;
    arc.setCenter(c3.center());
    arc.setRadius(c3.radius());
    arc.setNormal(c3.normal());
    arc.setStartAngle(c3.startAng() + offset);
    arc.setEndAngle(c3.endAng() + offset);
    AcGePoint3d s, e;
    arc.getStartPoint(s);
    arc.getEndPoint(e);
    EXPECT_TRUE(geNear(s, c.a));
    EXPECT_TRUE(geNear(e, c.c));
    double t;
    EXPECT_EQ(arc.getParamAtPoint(c.b, t), Acad::eOk);
    // The sweep about the arc's own normal, as the output takes it for the bulge.
    double sweep = (s - arc.center()).angleTo(e - arc.center(), arc.normal());
    EXPECT_NEAR(sweep, c3.endAng() - c3.startAng(), 1e-9);
  }
}

TEST(DbCurveConventions, ExtentsHoldTheWholeCurve) {
  AcDbArc quarter(AcGePoint3d(0, 0, 0), 2.0, kGePi / 4, 3 * kGePi / 4);
  AcGePoint3d lo, hi;
  ASSERT_EQ(quarter.getGeomExtents(lo, hi), Acad::eOk);
  EXPECT_TRUE(geNear(lo, AcGePoint3d(-kRoot2, kRoot2, 0)));
  EXPECT_TRUE(geNear(hi, AcGePoint3d(kRoot2, 2, 0)));  // the top of the circle lies on the arc
  AcDbCircle tilted(AcGePoint3d(1, 1, 1), AcGeVector3d(1, 0, 1), 1.0);
  ASSERT_EQ(tilted.getGeomExtents(lo, hi), Acad::eOk);
  EXPECT_TRUE(geNear(lo, AcGePoint3d(1 - kRoot2 / 2, 0, 1 - kRoot2 / 2)));
  EXPECT_TRUE(geNear(hi, AcGePoint3d(1 + kRoot2 / 2, 2, 1 + kRoot2 / 2)));
  std::unique_ptr<AcDbPolyline> pl(makePolyline({{0, 0, 1}, {2, 0, 0}}, false));
  ASSERT_EQ(pl->getGeomExtents(lo, hi), Acad::eOk);
  EXPECT_TRUE(geNear(lo, AcGePoint3d(0, -1, 0)));
  EXPECT_TRUE(geNear(hi, AcGePoint3d(2, 0, 0)));
}

}  // namespace
