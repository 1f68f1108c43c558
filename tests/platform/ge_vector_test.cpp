// Vector angles, projections, direction tests and the arbitrary-axis frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "acge.h"
#include "ge_test_support.h"

namespace {

struct RefAngleCase {
  const char* name;
  AcGeVector3d from, to, ref;
  double expected;
};

class GeAngleToRefTest : public ::testing::TestWithParam<RefAngleCase> {};

TEST_P(GeAngleToRefTest, CounterClockwiseSeenFromRefAndInRange) {
  const RefAngleCase& c = GetParam();
  double a = c.from.angleTo(c.to, c.ref);
  EXPECT_GE(a, 0.0);
  EXPECT_LT(a, 2 * kGePi);
  // A hair below zero may land on either side of the seam; both ends of the range are right.
  double err = std::fmin(std::fabs(a - c.expected), std::fabs(std::fabs(a - c.expected) - 2 * kGePi));
  EXPECT_LT(err, 1e-12) << "got " << a;
}

const double kS = std::sqrt(0.5);

INSTANTIATE_TEST_SUITE_P(
    Cases, GeAngleToRefTest,
    ::testing::Values(
        RefAngleCase{"QuarterCcwAboutZ", AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1), kGePi / 2},
        RefAngleCase{"QuarterSeenFromMinusZ", AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, -1),
                     3 * kGePi / 2},
        RefAngleCase{"QuarterBackAboutZ", AcGeVector3d(0, 1, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, 1),
                     3 * kGePi / 2},
        RefAngleCase{"QuarterBackSeenFromMinusZ", AcGeVector3d(0, 1, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, -1),
                     kGePi / 2},
        RefAngleCase{"ThreeEighths", AcGeVector3d(1, 0, 0), AcGeVector3d(-kS, kS, 0), AcGeVector3d(0, 0, 1), 3 * kGePi / 4},
        RefAngleCase{"FiveEighths", AcGeVector3d(1, 0, 0), AcGeVector3d(-kS, -kS, 0), AcGeVector3d(0, 0, 1),
                     5 * kGePi / 4},
        RefAngleCase{"Parallel", AcGeVector3d(2, 0, 0), AcGeVector3d(5, 0, 0), AcGeVector3d(0, 0, 1), 0.0},
        RefAngleCase{"AntiParallel", AcGeVector3d(1, 0, 0), AcGeVector3d(-3, 0, 0), AcGeVector3d(0, 0, 1), kGePi},
        RefAngleCase{"AntiParallelFromMinusZ", AcGeVector3d(1, 0, 0), AcGeVector3d(-3, 0, 0), AcGeVector3d(0, 0, -1),
                     kGePi},
        RefAngleCase{"JustBelowZero", AcGeVector3d(1, 0, 0), AcGeVector3d(1, -1e-17, 0), AcGeVector3d(0, 0, 1), 0.0},
        RefAngleCase{"TiltedPlane", AcGeVector3d(0, 1, -1), AcGeVector3d(1, 0, -1), AcGeVector3d(1, 1, 1),
                     kGePi / 3 * 5},
        RefAngleCase{"RefNotUnit", AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 7, 0), kGePi / 2}),
    [](const ::testing::TestParamInfo<RefAngleCase>& info) { return std::string(info.param.name); });

TEST(GeVector3dTest, AngleToIsAccurateForTinyAndNearStraightAngles) {
  // acos(dot) loses these entirely; the angle must survive.
  EXPECT_NEAR(AcGeVector3d(1, 0, 0).angleTo(AcGeVector3d(1, 1e-9, 0)), 1e-9, 1e-18);
  EXPECT_NEAR(AcGeVector3d(1, 0, 0).angleTo(AcGeVector3d(-1, 1e-9, 0)), kGePi - 1e-9, 1e-15);
  EXPECT_EQ(AcGeVector3d(0, 0, 0).angleTo(AcGeVector3d(1, 0, 0)), 0.0);
}

TEST(GeVector3dTest, AngleToRefFromBothSidesSumsToFullTurn) {
  const AcGeVector3d ref(0.3, -0.2, 1.0);
  const AcGeVector3d vs[] = {AcGeVector3d(1, 0, 0), AcGeVector3d(0.2, 1, 0.1), AcGeVector3d(-1, -2, 0.5),
                             AcGeVector3d(0.5, -1, -0.3)};
  for (const AcGeVector3d& a : vs)
    for (const AcGeVector3d& b : vs) {
      if (a.isParallelTo(b)) continue;
      EXPECT_NEAR(a.angleTo(b, ref) + b.angleTo(a, ref), 2 * kGePi, 1e-12);
    }
}

struct OnPlaneCase {
  const char* name;
  AcGePlane plane;
  AcGeVector3d vec;
  double expected;
};

class GeAngleOnPlaneTest : public ::testing::TestWithParam<OnPlaneCase> {};

TEST_P(GeAngleOnPlaneTest, MeasuredFromFirstAxisAboutNormal) {
  const OnPlaneCase& c = GetParam();
  double a = c.vec.angleOnPlane(c.plane);
  EXPECT_GE(a, 0.0);
  EXPECT_LT(a, 2 * kGePi);
  EXPECT_NEAR(a, c.expected, 1e-12);
}

const double kT = 0.7;  // tilt of the plane below
const AcGePlane kTilted(AcGePoint3d(4, -2, 9), AcGeVector3d(1, 0, 0), AcGeVector3d(0, std::cos(kT), std::sin(kT)));
const AcGeVector3d kTiltedV(0, std::cos(kT), std::sin(kT));
const AcGeVector3d kTiltedN(0, -std::sin(kT), std::cos(kT));

INSTANTIATE_TEST_SUITE_P(
    Cases, GeAngleOnPlaneTest,
    ::testing::Values(
        OnPlaneCase{"XYDiagonalAboveThePlane", AcGePlane::kXYPlane, AcGeVector3d(1, 1, 5), kGePi / 4},
        OnPlaneCase{"XYMinusY", AcGePlane::kXYPlane, AcGeVector3d(0, -1, -3), 3 * kGePi / 2},
        OnPlaneCase{"XYAlongNormalIsZero", AcGePlane::kXYPlane, AcGeVector3d(0, 0, 4), 0.0},
        OnPlaneCase{"YZPlaneMeasuresFromY", AcGePlane::kYZPlane, AcGeVector3d(8, 0, 1), kGePi / 2},
        OnPlaneCase{"TiltedSecondAxis", kTilted, kTiltedV, kGePi / 2},
        OnPlaneCase{"TiltedMinusFirstAxis", kTilted, AcGeVector3d(-2, 0, 0) + kTiltedN * 3.0, kGePi},
        OnPlaneCase{"TiltedFiveRadians", kTilted, AcGeVector3d(std::cos(5.0), 0, 0) + kTiltedV * std::sin(5.0) - kTiltedN,
                    5.0},
        OnPlaneCase{"SkewAxesUseUnitFirstAxis", AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(2, 0, 0), AcGeVector3d(1, 1, 0)),
                    AcGeVector3d(0, 1, 0), kGePi / 2},
        OnPlaneCase{"FlippedNormalPlane", AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, -1, 0)),
                    AcGeVector3d(0, -1, 0), kGePi / 2}),
    [](const ::testing::TestParamInfo<OnPlaneCase>& info) { return std::string(info.param.name); });

TEST(GeVector3dTest, NormalizeKeepsZeroAndScalesOthersInPlace) {
  AcGeVector3d zero;
  EXPECT_TRUE(geNear(zero.normalize(), AcGeVector3d(0, 0, 0), 0.0));
  EXPECT_TRUE(geFinite(AcGeVector3d(1e-300, 0, 0).normal()));
  AcGeVector3d v(3, 0, -4);
  AcGeVector3d& same = v.normalize();
  EXPECT_EQ(&same, &v);
  EXPECT_TRUE(geNear(v, AcGeVector3d(0.6, 0, -0.8), 1e-15));
  EXPECT_TRUE(v.isUnitLength());
}

TEST(GeVector3dTest, KIdentityIsTheZeroVector) {
  EXPECT_TRUE(AcGeVector3d::kIdentity.isZeroLength());
  EXPECT_EQ(AcGeVector3d::kIdentity.length(), 0.0);
}

struct DirectionCase {
  const char* name;
  AcGeVector3d a, b;
  bool parallel, codirectional, perpendicular;
};

class GeDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(GeDirectionTest, ParallelCodirectionalPerpendicular) {
  const DirectionCase& c = GetParam();
  EXPECT_EQ(c.a.isParallelTo(c.b), c.parallel);
  EXPECT_EQ(c.a.isCodirectionalTo(c.b), c.codirectional);
  EXPECT_EQ(c.a.isPerpendicularTo(c.b), c.perpendicular);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeDirectionTest,
    ::testing::Values(DirectionCase{"SameWayDifferentLength", AcGeVector3d(1, 2, 3), AcGeVector3d(3, 6, 9), true, true, false},
                      DirectionCase{"Opposite", AcGeVector3d(1, 2, 3), AcGeVector3d(-2, -4, -6), true, false, false},
                      DirectionCase{"Perpendicular", AcGeVector3d(1, 1, 0), AcGeVector3d(-5, 5, 2), false, false, true},
                      DirectionCase{"OffByMoreThanTolerance", AcGeVector3d(1, 0, 0), AcGeVector3d(1, 1e-8, 0), false, false,
                                    false},
                      DirectionCase{"OffByLessThanTolerance", AcGeVector3d(1, 0, 0), AcGeVector3d(1, 1e-12, 0), true, true,
                                    false},
                      DirectionCase{"ZeroIsNothing", AcGeVector3d(0, 0, 0), AcGeVector3d(1, 0, 0), false, false, false}),
    [](const ::testing::TestParamInfo<DirectionCase>& info) { return std::string(info.param.name); });

struct AxisCase {
  const char* name;
  AcGeVector3d normal, xAxis, yAxis;
};

class GeArbitraryAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(GeArbitraryAxisTest, GivesTheEntityFrame) {
  const AxisCase& c = GetParam();
  AcGeVector3d x, y;
  acgeArbitraryAxis(c.normal, x, y);
  EXPECT_TRUE(geNear(x, c.xAxis, 1e-12));
  EXPECT_TRUE(geNear(y, c.yAxis, 1e-12));
  EXPECT_TRUE(geNear(x.crossProduct(y), c.normal.normal(), 1e-12));
  // perpVector follows the same convention, only unnormalised.
  EXPECT_TRUE(geNear(c.normal.normal().perpVector().normal(), c.xAxis, 1e-12));
}

const double kNearZ = 1.0 / 64.0 - 1e-6;
const double kPastZ = 1.0 / 64.0 + 1e-4;  // still past the limit once normalised

AxisCase nearZCase() {
  AcGeVector3d n = AcGeVector3d(kNearZ, 0, 1).normal();
  // Under the 1/64 limit: world Y x N.
  return {"JustUnderLimitUsesWorldY", n, AcGeVector3d(n.z, 0, -n.x).normal(),
          n.crossProduct(AcGeVector3d(n.z, 0, -n.x).normal())};
}

AxisCase pastZCase() {
  AcGeVector3d n = AcGeVector3d(kPastZ, 0, 1).normal();
  // Past it: world Z x N, which for this normal is world Y.
  return {"PastLimitUsesWorldZ", n, AcGeVector3d(0, 1, 0), n.crossProduct(AcGeVector3d(0, 1, 0))};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeArbitraryAxisTest,
    ::testing::Values(AxisCase{"WorldZ", AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0)},
                      AxisCase{"MinusZMirrorsX", AcGeVector3d(0, 0, -1), AcGeVector3d(-1, 0, 0), AcGeVector3d(0, 1, 0)},
                      AxisCase{"WorldX", AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1)},
                      AxisCase{"WorldY", AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0), AcGeVector3d(0, 0, 1)},
                      AxisCase{"NotUnitNormal", AcGeVector3d(0, 0, 5), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0)},
                      nearZCase(), pastZCase()),
    [](const ::testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

TEST(GeVector3dTest, ArbitraryAxisOfWorldZIsTheGeneralRulesBitForBit) {
  AcGeVector3d x, y, generalX, generalY;
  acgeArbitraryAxis(AcGeVector3d(0, 0, 1), x, y);
  arx_detail::generalArbitraryAxis(AcGeVector3d(0, 0, 1), generalX, generalY);
  EXPECT_EQ(std::memcmp(&x, &generalX, sizeof x), 0);
  EXPECT_EQ(std::memcmp(&y, &generalY, sizeof y), 0);
  // A negative zero is not world Z's exact bits: the general rule answers it.
  acgeArbitraryAxis(AcGeVector3d(-0.0, 0, 1), x, y);
  arx_detail::generalArbitraryAxis(AcGeVector3d(-0.0, 0, 1), generalX, generalY);
  EXPECT_EQ(std::memcmp(&x, &generalX, sizeof x), 0);
  EXPECT_EQ(std::memcmp(&y, &generalY, sizeof y), 0);
}

TEST(GeVector3dTest, ArbitraryAxisOfZeroNormalIsZeroNotNaN) {
  AcGeVector3d x(9, 9, 9), y(9, 9, 9);
  acgeArbitraryAxis(AcGeVector3d(0, 0, 0), x, y);
  EXPECT_TRUE(geFinite(x));
  EXPECT_TRUE(geFinite(y));
  EXPECT_TRUE(x.isZeroLength());
}

TEST(GeVector3dTest, ProjectionsOntoAPlane) {
  const AcGeVector3d n(0, 0, 2);
  EXPECT_TRUE(geNear(AcGeVector3d(1, 2, 3).orthoProject(n), AcGeVector3d(1, 2, 0)));
  // Along (1, 0, -1): z = 3 is removed by moving 3 in +x.
  EXPECT_TRUE(geNear(AcGeVector3d(1, 2, 3).project(n, AcGeVector3d(1, 0, -1)), AcGeVector3d(4, 2, 0)));
  // A direction inside the plane cannot reach it.
  EXPECT_TRUE(geNear(AcGeVector3d(1, 2, 3).project(n, AcGeVector3d(1, 0, 0)), AcGeVector3d(1, 2, 3)));
}

TEST(GeVector3dTest, TransformByIgnoresTranslationAndRotateByIsRightHanded) {
  AcGeVector3d v(1, 0, 0);
  v.transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 5, 5)));
  EXPECT_TRUE(geNear(v, AcGeVector3d(1, 0, 0), 0.0));
  EXPECT_TRUE(geNear(v.rotateBy(kGePi / 2, AcGeVector3d(0, 0, 1)), AcGeVector3d(0, 1, 0), 1e-15));
  EXPECT_TRUE(geNear(AcGeVector3d(1, 1, 1).mirror(AcGeVector3d(0, 0, 3)), AcGeVector3d(1, 1, -1), 1e-15));
}

TEST(GeVector2dTest, AngleIsCounterClockwiseFromXInRange) {
  const struct {
    AcGeVector2d v;
    double expected;
  } cases[] = {{AcGeVector2d(1, 0), 0.0},
               {AcGeVector2d(0, 2), kGePi / 2},
               {AcGeVector2d(-1, 0), kGePi},
               {AcGeVector2d(0, -1), 3 * kGePi / 2},
               {AcGeVector2d(1, -1e-300), 0.0},
               {AcGeVector2d(0, 0), 0.0}};
  for (const auto& c : cases) {
    double a = c.v.angle();
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 2 * kGePi);
    EXPECT_NEAR(a, c.expected, 1e-12) << c.v.x << ", " << c.v.y;
  }
  EXPECT_NEAR(AcGeVector2d(1, 0).angleTo(AcGeVector2d(0, -1)), kGePi / 2, 1e-15);
}

TEST(GeVector2dTest, RotateAndTransform) {
  AcGeVector2d v(2, 0);
  EXPECT_TRUE(geNear(AcGePoint2d::kOrigin + v.rotateBy(kGePi / 2), AcGePoint2d(0, 2), 1e-15));
  AcGeVector2d w(1, 0);
  w.transformBy(AcGeMatrix2d::rotation(kGePi, AcGePoint2d(10, 10)));  // centre moves points, not vectors
  EXPECT_TRUE(geNear(AcGePoint2d::kOrigin + w, AcGePoint2d(-1, 0), 1e-15));
  AcGeVector2d z;
  EXPECT_TRUE(z.normalize().isZeroLength());
}

}  // namespace
