// Ellipses: the curve queries against closed forms and independent values, splitting,
// transforms, bad input and the intersections with every other curve class.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "db_test_support.h"

namespace {

// Not-a-number fails every ordered comparison, so range checks written as "too small or too large"
// let it through. The bad-input tests use it and infinity for that reason.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The arbitrary-axis x direction of a normal: where an arc's angles start.
AcGeVector3d frameX(const AcGeVector3d& normal) {
  AcGeVector3d x, y;
  // The normal is brought to unit length first because the table holds normals such as (1, 2, 3).
  // The y direction is computed as well but not needed.
  acgeArbitraryAxis(normal.normal(), x, y);
  return x;
}

// Complete elliptic integral of the second kind by the arithmetic-geometric mean
// (independent of the quadrature and of the library's special functions).
double completeE(double k) {
  // The sum starts with the term for n = 0, k * k / 2. For k = 0 both means are 1, the loop does
  // not run and the result is pi / 2, a quarter of the unit circle.
  double a = 1.0, g = std::sqrt(1.0 - k * k), sum = 0.5 * k * k, pow2 = 0.5;
  for (int i = 0; i < 40 && std::fabs(a - g) > 1e-17 * a; ++i) {
    // Both values need the old a and g, so they are computed before either is overwritten. For the
    // same reason g is updated before a.
    const double an = 0.5 * (a + g), c = 0.5 * (a - g);
    g = std::sqrt(a * g);
    a = an;
    // Doubled before use: the factors of the squared differences are 1, 2, 4 and so on, following
    // the 1/2 of the starting term.
    pow2 *= 2.0;
    sum += pow2 * c * c;
  }
  // The mean gives the integral of the first kind as pi / (2a), and the factor 1 - sum turns it
  // into the second kind.
  return (kGePi / (2.0 * a)) * (1.0 - sum);
}

// Nearest point of a curve by dense sampling and golden-section refinement, through the
// point-at-parameter query only.
AcGePoint3d bruteClosest(const AcDbCurve* c, const AcGePoint3d& q) {
  double t0 = 0, t1 = 0;
  c->getStartParam(t0);
  c->getEndParam(t1);
  // The samples have to be dense enough for the best one to lie in the valley of the true minimum,
  // because the refinement only searches next to it.
  const int n = 4000;
  auto dist = [&](double t) {
    AcGePoint3d p;
    // Clamping keeps a parameter that rounding has pushed just past an end from being refused,
    // which would leave p at its default value.
    c->getPointAtParam(std::min(std::max(t, t0), t1), p);
    return p.distanceTo(q);
  };
  int best = 0;
  for (int i = 1; i <= n; ++i)
    if (dist(t0 + (t1 - t0) * i / n) < dist(t0 + (t1 - t0) * best / n)) best = i;
  // The bracket reaches one sample to each side of the best one and is cut off at the ends. With
  // best = 0 it runs from t0 to the first sample, so a minimum at an end point is found too.
  double lo = t0 + (t1 - t0) * std::max(best - 1, 0) / n, hi = t0 + (t1 - t0) * std::min(best + 1, n) / n;
  const double g = 0.5 * (std::sqrt(5.0) - 1.0);
  // Each round keeps about 0.618 of the interval, so 200 rounds shrink it far below the spacing of
  // doubles. The fixed count needs no stopping test.
  for (int i = 0; i < 200; ++i) {
    const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
    if (dist(a) < dist(b)) hi = b;
    else lo = a;
  }
  AcGePoint3d p;
  c->getPointAtParam(0.5 * (lo + hi), p);
  return p;
}

::testing::AssertionResult eachPointOnce(const AcGePoint3dArray& got, const std::vector<AcGePoint3d>& want,
                                         double tol = 1e-7) {
  // The lengths are compared first. With equal lengths and one hit for each wanted point there is
  // no room for a stray point, provided that the wanted points lie further apart than the
  // tolerance. A mismatch lists what was found.
  if (got.length() != static_cast<int>(want.size())) {
    auto f = ::testing::AssertionFailure() << got.length() << " points, expected " << want.size() << ":";
    for (const AcGePoint3d& p : got) f << " (" << p.x << ", " << p.y << ", " << p.z << ")";
    return f;
  }
  for (const AcGePoint3d& w : want) {
    int hits = 0;
    for (const AcGePoint3d& p : got)
      if (p.distanceTo(w) <= tol) ++hits;
    // Zero hits mean a missing point, two or more the same point reported repeatedly. The order of
    // the points does not matter.
    if (hits != 1)
      return ::testing::AssertionFailure() << "(" << w.x << ", " << w.y << ", " << w.z << ") found " << hits
                                           << " times";
  }
  return ::testing::AssertionSuccess();
}

// ---- ratio 1 against the arc of the same circle

struct CircleCase {
  const char* name;
  AcGePoint3d center;
  AcGeVector3d normal;
  double radius, startAngle, endAngle;
};

// AcrossZeroMinusZ runs from 1.5 pi through zero to 0.25 pi, a sweep of 0.75 pi. TiltedLarge has a
// normal that is not of unit length and lies far from the origin, and NormalX is very small.
// Together they try the tolerances at several scales.
const CircleCase kCircles[] = {
    {"QuarterPlusZ", {1, 2, 0}, {0, 0, 1}, 2.0, 0.0, kGePi / 2},
    {"AcrossZeroMinusZ", {0, 0, 3}, {0, 0, -1}, 1.5, 1.5 * kGePi, 0.25 * kGePi},
    {"TiltedLarge", {100, -50, 20}, {1, 2, 3}, 40.0, 0.3, 5.9},
    {"NormalX", {0, 0, 0}, {1, 0, 0}, 0.01, 2.0, 3.0},
};

class DbEllipseAsArc : public DbParamTest<CircleCase> {};

TEST_P(DbEllipseAsArc, AnswersLikeTheArc) {
  const CircleCase& c = GetParam();
  AcDbArc arc(c.center, c.normal, c.radius, c.startAngle, c.endAngle);
  // The major axis is laid along the arc's own zero direction with the radius as its length. With
  // ratio 1 the ellipse parameter then equals the arc angle, and the answers can be compared
  // parameter by parameter.
  AcDbEllipse el(c.center, c.normal.normal(), frameX(c.normal) * c.radius, 1.0, c.startAngle, c.endAngle);
  // Rounding errors grow with the size of the coordinates, so the tolerance does too. QuarterPlusZ
  // gets about 5e-9 and TiltedLarge, 114 units from the origin with radius 40, about 1.5e-7.
  const double tol = 1e-9 * (1.0 + c.radius + c.center.asVector().length());
  double as = 0, ae = 0, es = 0, ee = 0;
  ASSERT_EQ(arc.getStartParam(as), Acad::eOk);
  ASSERT_EQ(arc.getEndParam(ae), Acad::eOk);
  ASSERT_EQ(el.getStartParam(es), Acad::eOk);
  ASSERT_EQ(el.getEndParam(ee), Acad::eOk);
  EXPECT_NEAR(es, as, 1e-12);
  EXPECT_NEAR(ee, ae, 1e-12);
  EXPECT_FALSE(el.isClosed());
  EXPECT_NEAR(el.startAngle(), arc.startAngle(), 1e-12);
  // Nine parameters, evenly spaced and including both ends, where a range check is most likely to
  // refuse a value by rounding.
  for (int i = 0; i <= 8; ++i) {
    const double t = as + (ae - as) * i / 8;
    AcGePoint3d pa, pe;
    ASSERT_EQ(arc.getPointAtParam(t, pa), Acad::eOk);
    ASSERT_EQ(el.getPointAtParam(t, pe), Acad::eOk);
    EXPECT_TRUE(geNear(pe, pa, tol)) << "t = " << t;
    double da = 0, de = 0;
    ASSERT_EQ(arc.getDistAtParam(t, da), Acad::eOk);
    ASSERT_EQ(el.getDistAtParam(t, de), Acad::eOk);
    EXPECT_NEAR(de, da, tol);
    AcGeVector3d va, ve;
    ASSERT_EQ(arc.getFirstDeriv(t, va), Acad::eOk);
    ASSERT_EQ(el.getFirstDeriv(t, ve), Acad::eOk);
    EXPECT_TRUE(geNear(ve, va, tol));
    double back = -1;
    // The arc's point is given to the ellipse, so the inverse is tested on a point that the
    // ellipse did not compute itself.
    ASSERT_EQ(el.getParamAtPoint(pa, back), Acad::eOk);
    EXPECT_NEAR(back, t, 1e-8);
  }
  const AcGeVector3d off = c.normal.normal() * (0.3 * c.radius);
  // One query lies outside and off the plane, one inside and one to the side. For the quarter arc
  // the inside query at (-r/2, 0) faces the missing part, so the answer is an end: the one at pi /
  // 2 is 1.118 r away, the one at 0 is 1.5 r away.
  for (const AcGeVector3d& q : {frameX(c.normal) * (2.0 * c.radius) + off, -frameX(c.normal) * c.radius * 0.5,
                                c.normal.crossProduct(frameX(c.normal)).normal() * c.radius * 3.0}) {
    AcGePoint3d pa, pe;
    ASSERT_EQ(arc.getClosestPointTo(c.center + q, pa), Acad::eOk);
    ASSERT_EQ(el.getClosestPointTo(c.center + q, pe), Acad::eOk);
    EXPECT_TRUE(geNear(pe, pa, tol));
  }
  double areaA = 0, areaE = 0;
  ASSERT_EQ(arc.getArea(areaA), Acad::eOk);
  ASSERT_EQ(el.getArea(areaE), Acad::eOk);
  // An area is a length times a length, so the length tolerance is multiplied by the radius.
  EXPECT_NEAR(areaE, areaA, tol * c.radius);
}

INSTANTIATE_TEST_SUITE_P(Table, DbEllipseAsArc, ::testing::ValuesIn(kCircles),
                         [](const ::testing::TestParamInfo<CircleCase>& i) { return std::string(i.param.name); });

// ---- lengths against the complete elliptic integral

class DbEllipseLength : public DbParamTest<double> {};

TEST_P(DbEllipseLength, QuarterAndWholeLengths) {
  const double ratio = GetParam(), a = 3.0;
  // The modulus belonging to the axis ratio. Ratio 1 gives k = 0 and a quarter of 3 * pi / 2 =
  // 4.712, and ratio 1e-3 brings k close to 1.
  const double k = std::sqrt(1.0 - ratio * ratio);
  const double quarter = a * completeE(k);
  // Turned by 0.4 in the plane but still of length 3, so that no result can depend on the axes
  // lying along x and y.
  AcGeVector3d major(a * std::cos(0.4), a * std::sin(0.4), 0);
  for (int q = 0; q < 4; ++q) {
    // The constructor takes angles, not parameters. At multiples of pi / 2 the two agree for any
    // ratio, so each of these four arcs is exactly one quarter of the ellipse.
    AcDbEllipse el(AcGePoint3d(5, -2, 1), AcGeVector3d::kZAxis, major, ratio, q * kGePi / 2, (q + 1) * kGePi / 2);
    double t1 = 0, len = 0;
    ASSERT_EQ(el.getEndParam(t1), Acad::eOk);
    ASSERT_EQ(el.getDistAtParam(t1, len), Acad::eOk);
    EXPECT_NEAR(len, quarter, 1e-9 * quarter) << "quarter " << q;
  }
  // Without angles the constructor makes the whole ellipse, closed and with parameters from 0 to 2
  // pi.
  AcDbEllipse whole(AcGePoint3d(5, -2, 1), AcGeVector3d::kZAxis, major, ratio);
  EXPECT_TRUE(whole.isClosed());
  double t0 = -1, t1 = -1, len = 0;
  ASSERT_EQ(whole.getStartParam(t0), Acad::eOk);
  ASSERT_EQ(whole.getEndParam(t1), Acad::eOk);
  EXPECT_NEAR(t0, 0.0, 1e-15);
  EXPECT_NEAR(t1, 2 * kGePi, 1e-12);
  ASSERT_EQ(whole.getDistAtParam(t1, len), Acad::eOk);
  EXPECT_NEAR(len, 4.0 * quarter, 4e-9 * quarter);
  double area = 0;
  ASSERT_EQ(whole.getArea(area), Acad::eOk);
  // The area is pi times both half axes, the shorter one being a * ratio. For ratio 0.5 this is
  // 4.5 pi, or about 14.14.
  EXPECT_NEAR(area, kGePi * a * a * ratio, 1e-9 * a * a);
}

TEST_P(DbEllipseLength, ParamAtDistInvertsDistAtParam) {
  const double ratio = GetParam();
  // The start angle is not zero, so this also checks that distances count from the start of the
  // curve and not from parameter 0.
  AcDbEllipse el(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 1).normal(), AcGeVector3d(2, 0, 0), ratio, 0.5, 5.5);
  double t0 = 0, t1 = 0, total = 0;
  el.getStartParam(t0);
  el.getEndParam(t1);
  el.getDistAtParam(t1, total);
  for (int i = 0; i <= 20; ++i) {
    const double t = t0 + (t1 - t0) * i / 20;
    double d = 0, back = 0;
    ASSERT_EQ(el.getDistAtParam(t, d), Acad::eOk);
    ASSERT_EQ(el.getParamAtDist(d, back), Acad::eOk);
    // Where the speed nearly vanishes (the ends of a flat ellipse) the parameter is ill
    // determined: compare the points there.
    AcGePoint3d p, q;
    // With ratio 1e-3 and a half axis of 2 the speed is 2 at parameter pi / 2 but only 0.002 at
    // pi. A tiny error in distance there moves the parameter a thousand times further than at the
    // top.
    el.getPointAtParam(t, p);
    el.getPointAtParam(back, q);
    EXPECT_TRUE(geNear(q, p, 1e-9 * (1.0 + total))) << "t = " << t;
  }
  double t = 0;
  // Distances past the end or before the start are refused, not clamped to the nearest end.
  EXPECT_EQ(el.getParamAtDist(total * 1.01, t), Acad::eInvalidInput);
  EXPECT_EQ(el.getParamAtDist(-0.01 * total, t), Acad::eInvalidInput);
}

// From a true circle down to an ellipse a thousand times longer than wide, where the integrand of
// the length changes fastest near the ends of the major axis.
INSTANTIATE_TEST_SUITE_P(Ratios, DbEllipseLength, ::testing::Values(1.0, 0.75, 0.5, 0.1, 1e-3));

// ---- closest point and parameter at point

TEST_F(DbTest, EllipseClosestPointFromOffCurvePoints) {
  // Half axes 3 and 1 around (1, 1). The arc below has its major axis along y, half axes 3 and
  // 1.2, and covers only the angles 0.2 to 2.5.
  AcDbEllipse whole(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 0, 0), 1.0 / 3.0);
  AcDbEllipse arc(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(0, 3, 0), 0.4, 0.2, 2.5);
  // The last query is the centre itself. On the whole ellipse both ends of the minor axis are
  // equally near to it, so there is no single right point.
  const AcGePoint3d queries[] = {{6, 1, 0}, {1, 1.2, 0}, {1.3, 1, 5}, {-4, -3, 0}, {2.5, 1.8, -1}, {1, 1, 0}};
  for (const AcDbEllipse* el : {&whole, &arc})
    for (const AcGePoint3d& q : queries) {
      AcGePoint3d p;
      ASSERT_EQ(el->getClosestPointTo(q, p), Acad::eOk);
      const AcGePoint3d ref = bruteClosest(el, q);
      // Distances are compared, not points, because of such ties. The check is one-sided: the
      // library may do better than the sampling, but not worse.
      EXPECT_LE(p.distanceTo(q), ref.distanceTo(q) + 1e-9) << q.x << ", " << q.y << ", " << q.z;
      double t = 0;
      // The point returned must count as lying on the curve, so that callers can feed one query
      // into the other.
      EXPECT_EQ(el->getParamAtPoint(p, t), Acad::eOk);
    }
  // Off the curve by more than the tolerance: refused.
  double t = 0;
  // (4, 1, 0) is the end of the major axis, and the query lies only 1e-4 above it. The test is
  // made in space and not just within the ellipse's plane.
  EXPECT_EQ(whole.getParamAtPoint(AcGePoint3d(4, 1, 1e-4), t), Acad::eInvalidInput);
  // extend: the arc as its whole ellipse.
  AcGePoint3d p;
  // The nearest point of the full ellipse is at angle pi, three units below the centre at (1, -2).
  // The arc stops at 2.5, so only the last argument, true, makes it reachable.
  ASSERT_EQ(arc.getClosestPointTo(AcGePoint3d(1, -5, 0), p, true), Acad::eOk);
  EXPECT_TRUE(geNear(p, AcGePoint3d(1, -2, 0)));
}

TEST_F(DbTest, EllipseAnglesAndParameters) {
  // Ratio 0.5: the point at angle 45 degrees has tan t = tan(angle) / ratio.
  AcDbEllipse el(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5, kGePi / 4, kGePi);
  const double t = std::atan(2.0);
  EXPECT_NEAR(el.paramAtAngle(kGePi / 4), t, 1e-14);
  EXPECT_NEAR(el.angleAtParam(t), kGePi / 4, 1e-14);
  EXPECT_NEAR(el.startAngle(), kGePi / 4, 1e-14);
  EXPECT_NEAR(el.endAngle(), kGePi, 1e-14);
  AcGePoint3d s;
  ASSERT_EQ(el.getStartPoint(s), Acad::eOk);
  // At t = atan(2) the cosine is 1/sqrt(5) and the sine 2/sqrt(5). That makes the start point
  // (2/sqrt(5), 2/sqrt(5)), which is indeed seen at 45 degrees.
  EXPECT_NEAR(std::atan2(s.y, s.x), kGePi / 4, 1e-14);
  // The minor axis is the major axis turned a quarter about the normal and multiplied by the
  // ratio: (2, 0, 0) becomes (0, 1, 0).
  EXPECT_TRUE(geNear(el.minorAxis(), AcGeVector3d(0, 1, 0)));
  EXPECT_NEAR(el.radiusRatio(), 0.5, 0);
  // A parameter one turn below the range names the same point.
  AcGePoint3d a, b;
  ASSERT_EQ(el.getPointAtParam(2.0, a), Acad::eOk);
  ASSERT_EQ(el.getPointAtParam(2.0 - 2 * kGePi, b), Acad::eOk);
  EXPECT_TRUE(geNear(a, b));
  // The range runs from 1.107 to pi. 0.5 lies below it, and a full turn more gives 6.78, which
  // lies above it, so no whole turn helps.
  EXPECT_EQ(el.getPointAtParam(0.5, a), Acad::eInvalidInput);
  EXPECT_EQ(el.getPointAtParam(kNaN, a), Acad::eInvalidInput);
}

// ---- splitting

struct SplitCase {
  const char* name;
  double startParam, endParam;  // equal: the whole ellipse
  std::vector<double> params;
  int pieces;
};

// WholeThreeCuts gives 1.0 to 2.5, 2.5 to 4.0 and 4.0 on through the seam to 1.0: the seam itself
// is no cut. In WholeCutAtSeamTwice 0 and 2 pi are one point, so with 3.0 there are two cuts and
// two pieces. ArcEndAndRepeat has a single real cut at 2.0, since 5.0 is the end, and so yields
// two pieces.
const SplitCase kSplits[] = {
    {"WholeThreeCuts", 0, 0, {1.0, 4.0, 2.5}, 3},
    {"WholeOneCut", 0, 0, {2.0}, 1},
    {"WholeCutAtSeamTwice", 0, 0, {0.0, 2 * kGePi, 3.0}, 2},
    {"ArcInnerCuts", 0.5, 5.0, {3.0, 1.0}, 3},
    {"ArcCutsAtEnds", 0.5, 5.0, {0.5, 5.0}, 1},
    {"ArcEndAndRepeat", 0.5, 5.0, {2.0, 2.0, 5.0}, 2},
    // Closer to an end or to each other than lines and arcs allow: no sliver pieces.
    {"ArcCutsJustInsideTheEnds", 0.5, 5.0, {5.0 - 1e-10, 0.5 + 1e-10}, 1},
    {"WholeCutsAcrossTheSeam", 0, 0, {2 * kGePi - 1e-10, 1e-10, 3.0}, 2},
};

class DbEllipseSplit : public DbParamTest<SplitCase> {};

TEST_P(DbEllipseSplit, PiecesInOrderJoinAndKeepTheLength) {
  const SplitCase& c = GetParam();
  // The table gives parameters; the constructor takes angles.
  AcDbEllipse axes(AcGePoint3d(1, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(0, 2, 0), 0.6);
  AcDbEllipse el(AcGePoint3d(1, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(0, 2, 0), 0.6,
                 axes.angleAtParam(c.startParam), axes.angleAtParam(c.endParam));
  // Equal parameters become equal angles, which the constructor takes as the whole ellipse and not
  // as an empty arc.
  EXPECT_EQ(el.isClosed(), c.startParam == c.endParam);
  AcGeDoubleArray params;
  for (double t : c.params) params.append(t);
  double t0 = 0, t1 = 0, total = 0;
  el.getStartParam(t0);
  el.getEndParam(t1);
  el.getDistAtParam(t1, total);
  OwnedPieces out;
  ASSERT_EQ(el.getSplitCurves(params, out.items), Acad::eOk);
  ASSERT_EQ(out.size(), c.pieces);
  double sum = 0;
  AcGePoint3d firstStart, prevEnd;
  for (int i = 0; i < out.size(); ++i) {
    // The pieces come back as general objects. Each one must still be an ellipse, not a
    // replacement such as a spline or a polyline.
    AcDbEllipse* piece = AcDbEllipse::cast(out.at(i));
    ASSERT_NE(piece, nullptr);
    AcGePoint3d s, e;
    double ps = 0, pe = 0, len = 0;
    ASSERT_EQ(piece->getStartPoint(s), Acad::eOk);
    ASSERT_EQ(piece->getEndPoint(e), Acad::eOk);
    piece->getStartParam(ps);
    piece->getEndParam(pe);
    ASSERT_EQ(piece->getDistAtParam(pe, len), Acad::eOk);
    // Counting pieces alone would not notice a sliver. A cut only 1e-10 from an end would leave a
    // length far below this limit.
    EXPECT_GT(len, 1e-6) << "piece " << i << " has no length";
    sum += len;
    if (i == 0) {
      firstStart = s;
    } else {
      EXPECT_TRUE(geNear(s, prevEnd)) << "piece " << i;
    }
    prevEnd = e;
    // The piece lies on the ellipse.
    AcGePoint3d mid, onWhole;
    piece->getPointAtParam(0.5 * (ps + pe), mid);
    // A point on the curve is its own nearest point, so any distance between the two shows a piece
    // that has left the ellipse.
    el.getClosestPointTo(mid, onWhole);
    EXPECT_TRUE(geNear(mid, onWhole));
  }
  // Matching ends do not rule out a piece that runs the wrong way round. Together with the joined
  // ends the sum shows that nothing was lost or covered twice.
  EXPECT_NEAR(sum, total, 1e-9 * total);
  AcGePoint3d s, e;
  el.getStartPoint(s);
  el.getEndPoint(e);
  // For a closed ellipse the pieces need not begin at the seam, so the last end is compared with
  // the first start. An arc has to keep its own two ends.
  if (el.isClosed()) {
    EXPECT_TRUE(geNear(prevEnd, firstStart));
  } else {
    EXPECT_TRUE(geNear(firstStart, s));
    EXPECT_TRUE(geNear(prevEnd, e));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DbEllipseSplit, ::testing::ValuesIn(kSplits),
                         [](const ::testing::TestParamInfo<SplitCase>& i) { return std::string(i.param.name); });

TEST_F(DbTest, EllipseSplitAtPoints) {
  // The upper half, from (2, 0) over (0, 1) to (-2, 0).
  AcDbEllipse el(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5, 0.0, kGePi);
  AcGePoint3dArray pts;
  pts.append(AcGePoint3d(0, 1, 0));   // the top, parameter pi / 2
  pts.append(AcGePoint3d(-2, 0, 0));  // the end: no piece of its own
  OwnedPieces out;
  ASSERT_EQ(el.getSplitCurves(pts, out.items), Acad::eOk);
  ASSERT_EQ(out.size(), 2);
  AcGePoint3d e;
  out.curve(0)->getEndPoint(e);
  EXPECT_TRUE(geNear(e, AcGePoint3d(0, 1, 0)));
  // A point off the ellipse is refused.
  OwnedPieces none;
  AcGePoint3dArray off;
  off.append(AcGePoint3d(0, 1.5, 0));
  EXPECT_EQ(el.getSplitCurves(off, none.items), Acad::eInvalidInput);
  EXPECT_EQ(none.size(), 0);
  AcGeDoubleArray outside;
  // The parameters end at pi. 4.0 is past that, and one turn less gives -2.28, before the start,
  // so it cannot name a point of this arc.
  outside.append(4.0);
  EXPECT_EQ(el.getSplitCurves(outside, none.items), Acad::eInvalidInput);
}

// ---- transforms, plane, copies

TEST_F(DbTest, EllipseTransformBySimilarities) {
  AcDbEllipse el(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1), AcGeVector3d(3, 0, 0), 0.5, 0.3, 2.0);
  // In a product the rightmost matrix acts first, so the ellipse is scaled, then rotated and then
  // moved. The three keep its shape, which is what transformBy requires.
  AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(5, -1, 2)) *
                   AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 1, 0).normal(), AcGePoint3d(0, 0, 1)) *
                   AcGeMatrix3d::scaling(2.5, AcGePoint3d(1, 1, 1));
  // A mirror keeps lengths but reverses the sense of rotation, so an ellipse that only transformed
  // its centre and axes could come out running the wrong way.
  AcGeMatrix3d mirror = AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0)));
  const AcGeMatrix3d xforms[] = {m, mirror};
  // The factor by which each matrix multiplies lengths, in the same order as xforms.
  const double scales[] = {2.5, 1.0};
  for (int k = 0; k < 2; ++k) {
    const AcGeMatrix3d& x = xforms[k];
    // Each matrix works on a fresh clone, so el stays the reference for both rounds.
    std::unique_ptr<AcDbEllipse> moved(static_cast<AcDbEllipse*>(el.clone()));
    ASSERT_EQ(moved->transformBy(x), Acad::eOk);
    double t0 = 0, t1 = 0, l0 = 0, l1 = 0;
    el.getEndParam(t0);
    el.getDistAtParam(t0, l0);
    moved->getEndParam(t1);
    moved->getDistAtParam(t1, l1);
    EXPECT_NEAR(l1, l0 * scales[k], 1e-9 * l1);
    // Every point goes where the matrix takes it.
    double s0 = 0, s1 = 0;
    el.getStartParam(s0);
    el.getEndParam(s1);
    for (int i = 0; i <= 6; ++i) {
      double t = s0 + (s1 - s0) * i / 6;
      AcGePoint3d p, q;
      ASSERT_EQ(el.getPointAtParam(t, p), Acad::eOk);
      p.transformBy(x);
      // The mapped point is compared with the nearest point of the moved ellipse. It can be zero
      // distance away only if it lies on the curve, and nothing is assumed about the parameter it
      // has there.
      ASSERT_EQ(moved->getClosestPointTo(p, q), Acad::eOk);
      EXPECT_TRUE(geNear(q, p, 1e-9 * 20));
    }
    AcGePoint3d s, ms;
    el.getStartPoint(s);
    moved->getStartPoint(ms);
    s.transformBy(x);
    // Lying on the curve is not enough: the start has to go to the start, which fixes the
    // direction and the angles after the mirror as well.
    EXPECT_TRUE(geNear(ms, s, 1e-9 * 20));
  }
  AcGeMatrix3d squash = AcGeMatrix3d::scaling(1.0);
  // Scaling by 1.0 gives the identity, and this entry stretches y alone. Such a matrix is refused,
  // and the comparison with tolerance 0.0 shows that the axis was not touched at all.
  squash(1, 1) = 2.0;
  AcGeVector3d major = el.majorAxis();
  EXPECT_EQ(el.transformBy(squash), Acad::eCannotScaleNonUniformly);
  EXPECT_TRUE(geNear(el.majorAxis(), major, 0.0));
}

TEST_F(DbTest, EllipsePlaneCopyExplodeReverse) {
  // The major axis must be perpendicular to the normal: (1, -1, 0) and (1, 1, 1) have the dot
  // product 0.
  AcDbEllipse el(AcGePoint3d(1, 2, 3), AcGeVector3d(1, 1, 1).normal(), AcGeVector3d(1, -1, 0), 0.3, 1.0, 4.0);
  el.setColorIndex(3);
  AcGePlane plane;
  AcDb::Planarity pl = AcDb::kNonPlanar;
  ASSERT_EQ(el.getPlane(plane, pl), Acad::eOk);
  EXPECT_EQ(pl, AcDb::kPlanar);
  EXPECT_TRUE(plane.normal().isParallelTo(AcGeVector3d(1, 1, 1)));
  EXPECT_NEAR(plane.signedDistanceTo(AcGePoint3d(1, 2, 3)), 0.0, 1e-12);

  std::unique_ptr<AcDbEllipse> copy(static_cast<AcDbEllipse*>(el.clone()));
  // Tolerance 0 asks for exact equality, because a clone copies the values and does not compute
  // them again.
  EXPECT_TRUE(geNear(copy->center(), el.center(), 0));
  EXPECT_TRUE(geNear(copy->majorAxis(), el.majorAxis(), 0));
  EXPECT_NEAR(copy->startAngle(), el.startAngle(), 1e-15);
  EXPECT_NEAR(copy->endAngle(), el.endAngle(), 1e-15);
  EXPECT_EQ(copy->colorIndex(), 3);

  AcDbVoidPtrArray parts;
  // An ellipse has no simpler parts. The call says so and leaves the array empty.
  EXPECT_EQ(el.explode(parts), Acad::eNotApplicable);
  EXPECT_EQ(parts.length(), 0);

  AcGePoint3d s, e, rs, re;
  el.getStartPoint(s);
  el.getEndPoint(e);
  // Only the copy is reversed, so el still gives the original ends. Start and end must change
  // places while the length stays the same.
  ASSERT_EQ(copy->reverseCurve(), Acad::eOk);
  copy->getStartPoint(rs);
  copy->getEndPoint(re);
  EXPECT_TRUE(geNear(rs, e));
  EXPECT_TRUE(geNear(re, s));
  double l0 = 0, l1 = 0, t = 0;
  el.getEndParam(t);
  el.getDistAtParam(t, l0);
  copy->getEndParam(t);
  copy->getDistAtParam(t, l1);
  EXPECT_NEAR(l1, l0, 1e-12);

  AcGePoint3d lo, hi;
  // Half axes 2 and 1 along x and y make the box from (-2, -1, 0) to (2, 1, 0), flat in z.
  AcDbEllipse box(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5);
  ASSERT_EQ(box.getGeomExtents(lo, hi), Acad::eOk);
  EXPECT_TRUE(geNear(lo, AcGePoint3d(-2, -1, 0)));
  EXPECT_TRUE(geNear(hi, AcGePoint3d(2, 1, 0)));
}

TEST_F(DbTest, EllipseSetters) {
  AcDbEllipse el(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5);
  // Moving the start of a whole ellipse away from its seam opens it, leaving the part from pi / 2
  // onwards.
  ASSERT_EQ(el.setStartAngle(kGePi / 2), Acad::eOk);
  EXPECT_FALSE(el.isClosed());
  EXPECT_NEAR(el.startAngle(), kGePi / 2, 1e-14);
  ASSERT_EQ(el.setEndAngle(kGePi), Acad::eOk);
  AcGePoint3d e;
  el.getEndPoint(e);
  EXPECT_TRUE(geNear(e, AcGePoint3d(-2, 0, 0)));
  // The angles and axes belong to the ellipse and not to its position, so the end point moves
  // along with the centre, from (-2, 0, 0) to (-1, 1, 1).
  ASSERT_EQ(el.setCenter(AcGePoint3d(1, 1, 1)), Acad::eOk);
  el.getEndPoint(e);
  EXPECT_TRUE(geNear(e, AcGePoint3d(-1, 1, 1)));
  ASSERT_EQ(el.setRadiusRatio(0.25), Acad::eOk);
  // The major axis is still 2 long, so the ratio 0.25 makes the minor axis 0.5. It is derived from
  // the ratio.
  EXPECT_TRUE(geNear(el.minorAxis(), AcGeVector3d(0, 0.5, 0)));
  // Refused changes leave the ellipse as it was.
  EXPECT_EQ(el.setRadiusRatio(0.0), Acad::eInvalidInput);
  EXPECT_EQ(el.setRadiusRatio(1.5), Acad::eInvalidInput);
  EXPECT_EQ(el.setCenter(AcGePoint3d(kNaN, 0, 0)), Acad::eInvalidInput);
  EXPECT_EQ(el.setStartAngle(kInf), Acad::eInvalidInput);
  // A major axis along the normal spans no plane with it. The call is refused as a whole, so the
  // valid centre passed with it is not taken over either, as the check below shows.
  EXPECT_EQ(el.set(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(0, 0, 1), 0.5), Acad::eInvalidInput);
  EXPECT_NEAR(el.radiusRatio(), 0.25, 0);
  EXPECT_TRUE(geNear(el.center(), AcGePoint3d(1, 1, 1), 0));
  // set replaces everything. Left out, the angles become those of a whole ellipse, so the arc made
  // by the setters above is closed again.
  ASSERT_EQ(el.set(AcGePoint3d(0, 0, 0), AcGeVector3d::kXAxis, AcGeVector3d(0, 0, 3), 1.0), Acad::eOk);
  EXPECT_TRUE(el.isClosed());
}

// ---- bad input

struct BadEllipse {
  const char* name;
  AcGePoint3d center;
  AcGeVector3d normal, major;
  double ratio, startAngle, endAngle;
};

// MajorAlongNormal has the axis (1, 0, 1): not parallel to the normal, but with a part along it,
// which is enough to be refused. The ratio must lie above 0 and must not exceed 1.
const BadEllipse kBad[] = {
    {"ZeroRatio", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.0, 0, 2 * kGePi},
    {"NegativeRatio", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, -0.5, 0, 2 * kGePi},
    {"RatioAboveOne", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0, 0, 2 * kGePi},
    {"NaNRatio", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, kNaN, 0, 2 * kGePi},
    {"ZeroMajorAxis", {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, 0.5, 0, 2 * kGePi},
    {"ZeroNormal", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0.5, 0, 2 * kGePi},
    {"MajorAlongNormal", {0, 0, 0}, {0, 0, 1}, {1, 0, 1}, 0.5, 0, 2 * kGePi},
    {"NaNCenter", {kNaN, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.5, 0, 2 * kGePi},
    {"InfiniteAxis", {0, 0, 0}, {0, 0, 1}, {kInf, 0, 0}, 0.5, 0, 2 * kGePi},
    {"NaNAngle", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.5, kNaN, 1.0},
};

class DbEllipseBadInput : public DbParamTest<BadEllipse> {};

// A constructor cannot return a status, so bad values leave an ellipse without geometry. Every
// query on it must then answer with an error instead of computing with zeros or NaN.
TEST_P(DbEllipseBadInput, LeavesANullEllipseThatAnswersEveryQuery) {
  const BadEllipse& b = GetParam();
  AcDbEllipse el(b.center, b.normal, b.major, b.ratio, b.startAngle, b.endAngle);
  double t = 0;
  AcGePoint3d p;
  AcGeVector3d v;
  AcGePlane plane;
  // Starts as kPlanar so that the later check for kNonPlanar shows that getPlane set it even
  // though it failed.
  AcDb::Planarity pl = AcDb::kPlanar;
  EXPECT_FALSE(el.isClosed());
  EXPECT_EQ(el.getStartParam(t), Acad::eDegenerateGeometry);
  EXPECT_EQ(el.getEndPoint(p), Acad::eDegenerateGeometry);
  EXPECT_EQ(el.getPointAtParam(0.0, p), Acad::eDegenerateGeometry);
  EXPECT_EQ(el.getDistAtParam(0.0, t), Acad::eDegenerateGeometry);
  EXPECT_EQ(el.getParamAtDist(0.0, t), Acad::eDegenerateGeometry);
  EXPECT_EQ(el.getFirstDeriv(0.0, v), Acad::eDegenerateGeometry);
  EXPECT_EQ(el.getClosestPointTo(AcGePoint3d(1, 1, 1), p), Acad::eDegenerateGeometry);
  EXPECT_EQ(el.getPlane(plane, pl), Acad::eDegenerateGeometry);
  EXPECT_EQ(pl, AcDb::kNonPlanar);
  EXPECT_EQ(el.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0))), Acad::eDegenerateGeometry);
  OwnedPieces out;
  AcGeDoubleArray params;
  params.append(0.5);
  EXPECT_EQ(el.getSplitCurves(params, out.items), Acad::eDegenerateGeometry);
  EXPECT_EQ(out.size(), 0);
  AcDbLine line(AcGePoint3d(-5, 0, 0), AcGePoint3d(5, 0, 0));
  AcGePoint3dArray pts;
  // Only failure is asked for, not a particular status, and no points may be added.
  EXPECT_NE(el.intersectWith(&line, AcDb::kOnBothOperands, pts), Acad::eOk);
  EXPECT_EQ(pts.length(), 0);
  // The same values given to set are refused openly, since this call, unlike the constructor, can
  // return a status.
  EXPECT_EQ(el.set(b.center, b.normal, b.major, b.ratio, b.startAngle, b.endAngle) == Acad::eOk, false);
}

INSTANTIATE_TEST_SUITE_P(Table, DbEllipseBadInput, ::testing::ValuesIn(kBad),
                         [](const ::testing::TestParamInfo<BadEllipse>& i) { return std::string(i.param.name); });

// ---- intersections

struct MeetCase {
  const char* name;
  std::function<AcDbEntity*()> other;
  std::vector<AcGePoint3d> points;
};

// The ellipse x^2 / 9 + y^2 = 1 in the plane z = 0.
AcDbEllipse* baseEllipse() {
  return new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 0, 0), 1.0 / 3.0);
}

// With x = y the equation becomes x^2 / 9 + x^2 = 1, so x^2 = 9/10 and x = 0.949. It stands before
// the table because constants in one file are initialized from top to bottom.
const double kS = 3.0 / std::sqrt(10.0);          // x = y on both axis-swapped ellipses
// Here x^2 / 9 = 2.25 / 9 = 0.25, which leaves y^2 = 0.75 and y = 0.866.
const double kY15 = std::sqrt(1.0 - 0.25);        // y at x = 1.5

// For the circle of radius 2, y^2 = 4 - x^2 put into the ellipse gives 8 x^2 / 9 = 3, so x^2 =
// 27/8 and y^2 = 5/8, about (1.837, 0.791). The arc keeps the two points with positive y and the
// bulge the two with positive x. The third number of a polyline vertex is the bulge, and 1 is a
// half circle. Tangent cases expect one point for each contact, not a pair of nearly equal ones.
const MeetCase kMeets[] = {
    {"LineCrossing", [] { return new AcDbLine(AcGePoint3d(1.5, -3, 0), AcGePoint3d(1.5, 3, 0)); },
     {{1.5, -kY15, 0}, {1.5, kY15, 0}}},
    {"LineTangent", [] { return new AcDbLine(AcGePoint3d(-4, 1, 0), AcGePoint3d(4, 1, 0)); }, {{0, 1, 0}}},
    {"LineEndingOnEllipse", [] { return new AcDbLine(AcGePoint3d(3, 0, 0), AcGePoint3d(5, 0, 0)); }, {{3, 0, 0}}},
    {"LineMissing", [] { return new AcDbLine(AcGePoint3d(-4, 1.1, 0), AcGePoint3d(4, 1.1, 0)); }, {}},
    {"LineThroughThePlane", [] { return new AcDbLine(AcGePoint3d(3, 0, -1), AcGePoint3d(3, 0, 1)); }, {{3, 0, 0}}},
    {"EllipseSwapped",
     [] { return new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(0, 3, 0), 1.0 / 3.0); },
     {{kS, kS, 0}, {-kS, kS, 0}, {-kS, -kS, 0}, {kS, -kS, 0}}},
    {"EllipseTouching",
     [] { return new AcDbEllipse(AcGePoint3d(0, 2, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 0, 0), 1.0 / 3.0); },
     {{0, 1, 0}}},
    {"EllipseArcTouchingInside",
     [] { return new AcDbEllipse(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.2, -1, 1); },
     {{3, 0, 0}}},
    {"CircleFourPoints", [] { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2.0); },
     {{std::sqrt(27.0 / 8), std::sqrt(5.0 / 8), 0},
      {-std::sqrt(27.0 / 8), std::sqrt(5.0 / 8), 0},
      {std::sqrt(27.0 / 8), -std::sqrt(5.0 / 8), 0},
      {-std::sqrt(27.0 / 8), -std::sqrt(5.0 / 8), 0}}},
    {"CircleTangentInside", [] { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, -1), 1.0); },
     {{0, 1, 0}, {0, -1, 0}}},
    {"ArcUpperHalf", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 2.0, 0.0, kGePi); },
     {{std::sqrt(27.0 / 8), std::sqrt(5.0 / 8), 0}, {-std::sqrt(27.0 / 8), std::sqrt(5.0 / 8), 0}}},
    {"PolylineSquare",
     [] { return makePolyline({{-1.5, -2, 0}, {1.5, -2, 0}, {1.5, 2, 0}, {-1.5, 2, 0}}, true); },
     {{1.5, -kY15, 0}, {1.5, kY15, 0}, {-1.5, -kY15, 0}, {-1.5, kY15, 0}}},
    // A vertex on the ellipse is one point, not one per segment.
    {"PolylineVertexOnEllipse", [] { return makePolyline({{3, -1, 0}, {3, 0, 0}, {4, 0, 0}}, false); }, {{3, 0, 0}}},
    {"PolylineBulge", [] { return makePolyline({{0, -2, 1}, {0, 2, 0}}, false); },  // half circle through x = 2
     {{std::sqrt(27.0 / 8), std::sqrt(5.0 / 8), 0}, {std::sqrt(27.0 / 8), -std::sqrt(5.0 / 8), 0}}},
};

class DbEllipseMeets : public DbParamTest<MeetCase> {};

TEST_P(DbEllipseMeets, EveryPointOnceEitherWayRound) {
  const MeetCase& c = GetParam();
  std::unique_ptr<AcDbEllipse> el(baseEllipse());
  // Neither entity is added to a database, so the test owns both and frees them at the end.
  std::unique_ptr<AcDbEntity> other(c.other());
  AcGePoint3dArray a, b;
  ASSERT_EQ(el->intersectWith(other.get(), AcDb::kOnBothOperands, a), Acad::eOk);
  EXPECT_TRUE(eachPointOnce(a, c.points));
  // Called from the other side the work may take a different path, because the method is chosen by
  // the class of the object it is called on. Both ways have to find the same points.
  ASSERT_EQ(other->intersectWith(el.get(), AcDb::kOnBothOperands, b), Acad::eOk);
  EXPECT_TRUE(eachPointOnce(b, c.points));
}

INSTANTIATE_TEST_SUITE_P(Table, DbEllipseMeets, ::testing::ValuesIn(kMeets),
                         [](const ::testing::TestParamInfo<MeetCase>& i) { return std::string(i.param.name); });

TEST_F(DbTest, EllipseIntersectionsExtended) {
  // The upper half of the ellipse, and a short line that reaches neither side.
  AcDbEllipse half(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 0, 0), 1.0 / 3.0, 0.0, kGePi);
  // At x = 1.5 the ellipse is at y = 0.866 and -0.866, while the line only covers -0.1 to 0.1.
  AcDbLine line(AcGePoint3d(1.5, -0.1, 0), AcGePoint3d(1.5, 0.1, 0));
  AcGePoint3dArray pts;
  ASSERT_EQ(half.intersectWith(&line, AcDb::kOnBothOperands, pts), Acad::eOk);
  EXPECT_EQ(pts.length(), 0);
  pts.removeAll();
  // Only the argument, the line, is extended. It then reaches both heights, but the half ellipse
  // has just the upper one.
  ASSERT_EQ(half.intersectWith(&line, AcDb::kExtendArg, pts), Acad::eOk);
  EXPECT_TRUE(eachPointOnce(pts, {{1.5, kY15, 0}}));
  // Emptied before the next call, so that points already found cannot be counted among its
  // results.
  pts.removeAll();
  // Now the half ellipse counts as the whole one too, and the lower point joins the upper.
  ASSERT_EQ(half.intersectWith(&line, AcDb::kExtendBoth, pts), Acad::eOk);
  EXPECT_TRUE(eachPointOnce(pts, {{1.5, kY15, 0}, {1.5, -kY15, 0}}));
  // The same ellipse lying on itself: the ends of the shared stretch.
  AcDbEllipse quarter(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 0, 0), 1.0 / 3.0, 0.0, kGePi / 2);
  pts.removeAll();
  // Curves that coincide share infinitely many points. Only the ends of the common part are
  // reported, here those of the quarter from (3, 0) to (0, 1).
  ASSERT_EQ(half.intersectWith(&quarter, AcDb::kOnBothOperands, pts), Acad::eOk);
  EXPECT_TRUE(eachPointOnce(pts, {{3, 0, 0}, {0, 1, 0}}));
}

}  // namespace
