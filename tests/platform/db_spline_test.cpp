// Splines: fit data and NURBS data, the curve queries against closed forms, splitting by
// knot insertion, planarity, transforms, bad input and the intersections with every other
// curve class.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "arxhost.h"
#include "db_test_support.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

AcGePoint3dArray points(const std::vector<AcGePoint3d>& v) {
  AcGePoint3dArray a;
  for (const AcGePoint3d& p : v) a.append(p);
  return a;
}

AcGeDoubleArray doubles(const std::vector<double>& v) {
  AcGeDoubleArray a;
  for (double d : v) a.append(d);
  return a;
}

// A full circle of radius r about c in the plane z = c.z: rational quadratic, 9 points.
AcDbSpline* nurbsCircle(const AcGePoint3d& c, double r) {
  const double w = std::sqrt(0.5);
  const double xs[9] = {1, 1, 0, -1, -1, -1, 0, 1, 1};
  const double ys[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
  AcGePoint3dArray pts;
  AcGeDoubleArray weights;
  for (int i = 0; i < 9; ++i) {
    pts.append(c + AcGeVector3d(xs[i] * r, ys[i] * r, 0));
    weights.append(i % 2 ? w : 1.0);
  }
  return new AcDbSpline(2, true, true, false, pts, doubles({0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}),
                        weights);
}

// y = x^2 (sign +1) or y = 1 - x^2 (sign -1) on [-1, 1]: one quadratic Bezier.
AcDbSpline* parabola(double sign = 1.0) {
  const double y0 = sign > 0 ? 1.0 : 0.0, ym = sign > 0 ? -1.0 : 2.0;
  return new AcDbSpline(2, false, false, false, points({{-1, y0, 0}, {0, ym, 0}, {1, y0, 0}}),
                        doubles({0, 0, 0, 1, 1, 1}), AcGeDoubleArray());
}

// A clamped uniform cubic through a zigzag of n control points, lifted out of z = 0 when
// lift is not zero.
AcDbSpline* wavy(int n, double lift = 0.0) {
  std::vector<AcGePoint3d> pts;
  for (int i = 0; i < n; ++i) pts.push_back(AcGePoint3d(i, (i % 2 ? 1.5 : -1.0), lift * (i % 4 == 1)));
  std::vector<double> knots(4, 0.0);
  for (int i = 1; i < n - 3; ++i) knots.push_back(i);
  knots.insert(knots.end(), 4, n - 3.0);
  return new AcDbSpline(3, false, false, false, points(pts), doubles(knots), AcGeDoubleArray());
}

double lengthOf(const AcDbCurve* c) {
  double t = 0, len = -1;
  c->getEndParam(t);
  c->getDistAtParam(t, len);
  return len;
}

::testing::AssertionResult eachPointOnce(const AcGePoint3dArray& got, const std::vector<AcGePoint3d>& want,
                                         double tol = 1e-7) {
  if (got.length() != static_cast<int>(want.size())) {
    auto f = ::testing::AssertionFailure() << got.length() << " points, expected " << want.size() << ":";
    for (const AcGePoint3d& p : got) f << " (" << p.x << ", " << p.y << ", " << p.z << ")";
    return f;
  }
  for (const AcGePoint3d& w : want) {
    int hits = 0;
    for (const AcGePoint3d& p : got)
      if (p.distanceTo(w) <= tol) ++hits;
    if (hits != 1)
      return ::testing::AssertionFailure() << "(" << w.x << ", " << w.y << ", " << w.z << ") found " << hits
                                           << " times";
  }
  return ::testing::AssertionSuccess();
}

// ---- through fit points

struct FitCase {
  const char* name;
  std::vector<AcGePoint3d> fit;
  AcGeVector3d startTangent, endTangent;  // zero: free
};

const FitCase kFits[] = {
    {"TwoPointsFree", {{0, 0, 0}, {3, 4, 0}}, {}, {}},
    {"ThreePointsTangents", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {0, 1, 0}, {0, -1, 0}},
    {"WavyFree", {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {4, 3, 0}, {5, 0, 0}, {7, 1, 0}}, {}, {}},
    {"SpaceCurveTangents", {{0, 0, 0}, {1, 0, 1}, {1, 1, 2}, {0, 1, 3}, {0, 0, 4}}, {1, 0, 0}, {-1, -1, 0}},
    {"StartTangentOnly", {{0, 0, 0}, {10, 0, 0}, {20, 5, 0}, {30, 0, 0}}, {0, 3, 0}, {}},
    {"UnevenSpacing", {{0, 0, 0}, {0.01, 0.01, 0}, {5, 0, 0}, {5.02, 0.01, 0}, {10, 0, 0}}, {}, {}},
    {"ClosedLoop", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}, {}, {}},
};

class DbSplineFit : public DbParamTest<FitCase> {};

TEST_P(DbSplineFit, PassesThroughEveryFitPointWithTheEndTangents) {
  const FitCase& c = GetParam();
  AcDbSpline s(points(c.fit), c.startTangent, c.endTangent, 4, 0.0);
  ASSERT_FALSE(s.isNull());
  EXPECT_EQ(s.degree(), 3);
  EXPECT_TRUE(s.hasFitData());
  EXPECT_EQ(s.numFitPoints(), static_cast<int>(c.fit.size()));
  double extent = 0;
  for (const AcGePoint3d& p : c.fit) extent = std::max(extent, p.distanceTo(c.fit.front()));
  const double tol = 1e-9 * (1.0 + extent);
  AcGePoint3d sp, ep;
  ASSERT_EQ(s.getStartPoint(sp), Acad::eOk);
  ASSERT_EQ(s.getEndPoint(ep), Acad::eOk);
  EXPECT_TRUE(geNear(sp, c.fit.front(), tol));
  EXPECT_TRUE(geNear(ep, c.fit.back(), tol));
  for (const AcGePoint3d& p : c.fit) {
    AcGePoint3d q;
    ASSERT_EQ(s.getClosestPointTo(p, q), Acad::eOk);
    EXPECT_TRUE(geNear(q, p, tol));
    double t = 0;
    EXPECT_EQ(s.getParamAtPoint(p, t), Acad::eOk);
  }
  double t0 = 0, t1 = 0;
  s.getStartParam(t0);
  s.getEndParam(t1);
  AcGeVector3d d0, d1;
  ASSERT_EQ(s.getFirstDeriv(t0, d0), Acad::eOk);
  ASSERT_EQ(s.getFirstDeriv(t1, d1), Acad::eOk);
  if (!c.startTangent.isZeroLength()) {
    EXPECT_TRUE(geNear(d0.normal(), c.startTangent.normal(), 1e-9));
  }
  if (!c.endTangent.isZeroLength()) {
    EXPECT_TRUE(geNear(d1.normal(), c.endTangent.normal(), 1e-9));
  }
  if (c.fit.front() == c.fit.back()) {
    EXPECT_TRUE(s.isClosed());
    EXPECT_TRUE(geNear(d0.normal(), d1.normal(), 1e-9)) << "a corner at the seam";
  }

  AcGePoint3dArray fit;
  int degree = 0;
  double fitTol = -1;
  bool tangents = false;
  AcGeVector3d st, et;
  ASSERT_EQ(s.getFitData(fit, degree, fitTol, tangents, st, et), Acad::eOk);
  EXPECT_EQ(fit, points(c.fit));
  EXPECT_EQ(degree, 3);
  EXPECT_EQ(fitTol, 0.0);
  EXPECT_EQ(tangents, !c.startTangent.isZeroLength() || !c.endTangent.isZeroLength());
  EXPECT_TRUE(geNear(st, c.startTangent, 0));
  EXPECT_TRUE(geNear(et, c.endTangent, 0));

  // A copy made the way the engine makes it is the same curve.
  AcDbSpline again(fit, st, et, 4, fitTol);
  for (int i = 0; i <= 10; ++i) {
    AcGePoint3d a, b;
    const double t = t0 + (t1 - t0) * i / 10;
    s.getPointAtParam(t, a);
    again.getPointAtParam(t, b);
    EXPECT_TRUE(geNear(a, b, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DbSplineFit, ::testing::ValuesIn(kFits),
                         [](const ::testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

// ---- NURBS data

TEST_F(DbTest, SplineNurbsCircleHasConstantRadius) {
  const AcGePoint3d c(2, -1, 3);
  for (double r : {1.0, 1e-3, 250.0}) {
    std::unique_ptr<AcDbSpline> s(nurbsCircle(c, r));
    ASSERT_FALSE(s->isNull());
    EXPECT_TRUE(s->isRational());
    EXPECT_TRUE(s->isClosed());
    EXPECT_FALSE(s->hasFitData());
    EXPECT_EQ(s->numControlPoints(), 9);
    for (int i = 0; i <= 40; ++i) {
      AcGePoint3d p;
      ASSERT_EQ(s->getPointAtParam(i / 40.0, p), Acad::eOk);
      EXPECT_NEAR(p.distanceTo(c), r, 1e-12 * (r + 3.0));
      EXPECT_NEAR(p.z, c.z, 1e-15 * (r + 3.0));
    }
    EXPECT_NEAR(lengthOf(s.get()), 2 * kGePi * r, 1e-9 * r);
    double area = 0;
    ASSERT_EQ(s->getArea(area), Acad::eOk);
    EXPECT_NEAR(area, kGePi * r * r, 1e-9 * r * r);
    AcGePlane plane;
    AcDb::Planarity pl = AcDb::kNonPlanar;
    ASSERT_EQ(s->getPlane(plane, pl), Acad::eOk);
    EXPECT_EQ(pl, AcDb::kPlanar);
    EXPECT_TRUE(plane.normal().isParallelTo(AcGeVector3d::kZAxis));
    AcGePoint3d lo, hi;
    ASSERT_EQ(s->getGeomExtents(lo, hi), Acad::eOk);
    EXPECT_TRUE(geNear(lo, c - AcGeVector3d(r, r, 0), 1e-12 * (r + 3)));
    EXPECT_TRUE(geNear(hi, c + AcGeVector3d(r, r, 0), 1e-12 * (r + 3)));
  }
}

TEST_F(DbTest, SplineNurbsDataRoundTrips) {
  std::unique_ptr<AcDbSpline> s(nurbsCircle(AcGePoint3d(0, 0, 0), 2.0));
  int degree = 0;
  bool rational = false, closed = false, periodic = true;
  AcGePoint3dArray pts;
  AcGeDoubleArray knots, weights;
  double cpTol = -1, kTol = -1;
  ASSERT_EQ(s->getNurbsData(degree, rational, closed, periodic, pts, knots, weights, cpTol, kTol), Acad::eOk);
  EXPECT_EQ(degree, 2);
  EXPECT_TRUE(rational);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(periodic);
  EXPECT_EQ(pts.length(), 9);
  EXPECT_EQ(knots.length(), 12);
  EXPECT_EQ(weights.length(), 9);
  AcGePoint3dArray fit;
  int fd = 0;
  double ft = 0;
  bool te = false;
  AcGeVector3d st, et;
  EXPECT_EQ(s->getFitData(fit, fd, ft, te, st, et), Acad::eNotApplicable);

  // The nine values build the same curve again.
  AcDbSpline copy(degree, rational, closed, periodic, pts, knots, weights, cpTol, kTol);
  ASSERT_FALSE(copy.isNull());
  for (int i = 0; i <= 10; ++i) {
    AcGePoint3d a, b;
    s->getPointAtParam(i / 10.0, a);
    copy.getPointAtParam(i / 10.0, b);
    EXPECT_TRUE(geNear(a, b, 0));
  }
  // A periodic cubic given with the wrap implicit (knots = points + 1) is closed and smooth.
  AcDbSpline periodicCubic(3, false, true, true, points({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}),
                           doubles({0, 1, 2, 3, 4}), AcGeDoubleArray());
  ASSERT_FALSE(periodicCubic.isNull());
  EXPECT_TRUE(periodicCubic.isClosed());
  EXPECT_TRUE(periodicCubic.isPeriodic());
  double t0 = 0, t1 = 0;
  periodicCubic.getStartParam(t0);
  periodicCubic.getEndParam(t1);
  AcGeVector3d d0, d1;
  periodicCubic.getFirstDeriv(t0, d0);
  periodicCubic.getFirstDeriv(t1, d1);
  EXPECT_TRUE(geNear(d0, d1, 1e-9));
}

// ---- closest point, parameter at distance

TEST_F(DbTest, SplineClosestPointFromOffCurvePoints) {
  std::unique_ptr<AcDbSpline> para(parabola());
  // y = x^2: the nearest point to (0, b) for b > 1/2 lies at x^2 = b - 1/2.
  for (double b : {0.75, 1.0, 1.2}) {
    AcGePoint3d p;
    ASSERT_EQ(para->getClosestPointTo(AcGePoint3d(0, b, 0), p), Acad::eOk);
    EXPECT_NEAR(std::fabs(p.x), std::sqrt(b - 0.5), 1e-9);
    EXPECT_NEAR(p.y, b - 0.5, 1e-9);
  }
  // Below the vertex, and beyond an end.
  AcGePoint3d p;
  ASSERT_EQ(para->getClosestPointTo(AcGePoint3d(0, -2, 1), p), Acad::eOk);
  EXPECT_TRUE(geNear(p, AcGePoint3d(0, 0, 0)));
  ASSERT_EQ(para->getClosestPointTo(AcGePoint3d(5, 1, 0), p), Acad::eOk);
  EXPECT_TRUE(geNear(p, AcGePoint3d(1, 1, 0)));
  // Off the curve: no parameter.
  double t = 0;
  EXPECT_EQ(para->getParamAtPoint(AcGePoint3d(0, 0.01, 0), t), Acad::eInvalidInput);
  ASSERT_EQ(para->getParamAtPoint(AcGePoint3d(0.5, 0.25, 0), t), Acad::eOk);
  EXPECT_NEAR(t, 0.75, 1e-9);
}

TEST_F(DbTest, SplineParamAtDistInvertsDistAtParam) {
  std::unique_ptr<AcDbSpline> curves[] = {std::unique_ptr<AcDbSpline>(wavy(12, 0.5)),
                                          std::unique_ptr<AcDbSpline>(nurbsCircle(AcGePoint3d(1, 1, 1), 3.0)),
                                          std::unique_ptr<AcDbSpline>(parabola())};
  for (const auto& s : curves) {
    double t0 = 0, t1 = 0;
    s->getStartParam(t0);
    s->getEndParam(t1);
    const double total = lengthOf(s.get());
    for (int i = 0; i <= 37; ++i) {
      const double t = t0 + (t1 - t0) * i / 37;
      double d = 0, back = 0;
      ASSERT_EQ(s->getDistAtParam(t, d), Acad::eOk);
      ASSERT_EQ(s->getParamAtDist(d, back), Acad::eOk);
      EXPECT_NEAR(back, t, 1e-9 * (t1 - t0));
    }
    double t = 0;
    EXPECT_EQ(s->getParamAtDist(total * 1.001, t), Acad::eInvalidInput);
    EXPECT_EQ(s->getDistAtParam(t1 + 0.01 * (t1 - t0), t), Acad::eInvalidInput);
  }
  // Parabola length in closed form: sqrt(5) + asinh(2) / 2.
  std::unique_ptr<AcDbSpline> p(parabola());
  EXPECT_NEAR(lengthOf(p.get()), std::sqrt(5.0) + 0.5 * std::asinh(2.0), 1e-10);
}

// ---- splitting by knot insertion

struct SplineSplitCase {
  const char* name;
  std::function<AcDbSpline*()> make;
  std::vector<double> params;
  int pieces;
};

const SplineSplitCase kSplineSplits[] = {
    {"OpenInner", [] { return wavy(9); }, {4.5, 1.25, 3.0}, 4},
    {"OpenAtKnotAndEnds", [] { return wavy(9); }, {0.0, 2.0, 6.0}, 2},
    {"OpenRepeated", [] { return wavy(9, 1.0); }, {2.5, 2.5, 5.999999999999}, 2},
    {"OpenCutsJustInsideTheEnds", [] { return wavy(9); }, {6.0 - 1e-10, 1e-10, 3.0}, 2},
    {"OpenCutsNearlyTogether", [] { return wavy(9); }, {3.0, 3.0 + 1e-10}, 2},
    {"ClosedThree", [] { return nurbsCircle(AcGePoint3d(0, 0, 0), 2.0); }, {0.1, 0.9, 0.5}, 3},
    {"ClosedOne", [] { return nurbsCircle(AcGePoint3d(0, 0, 0), 2.0); }, {0.3}, 1},
    {"ClosedSeamBothEnds", [] { return nurbsCircle(AcGePoint3d(0, 0, 0), 2.0); }, {0.0, 1.0, 0.4}, 2},
    {"ClosedCutJustBeforeTheSeam", [] { return nurbsCircle(AcGePoint3d(0, 0, 0), 2.0); }, {1.0 - 2e-11, 0.5}, 2},
    {"FitSpline",
     [] {
       return new AcDbSpline(points({{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {5, 3, 0}}), AcGeVector3d(1, 0, 0),
                             AcGeVector3d());
     },
     {1.0, 4.0}, 3},
};

class DbSplineSplit : public DbParamTest<SplineSplitCase> {};

TEST_P(DbSplineSplit, PiecesJoinAndLieOnTheOriginal) {
  const SplineSplitCase& c = GetParam();
  std::unique_ptr<AcDbSpline> s(c.make());
  ASSERT_FALSE(s->isNull());
  double t0 = 0, t1 = 0;
  s->getStartParam(t0);
  s->getEndParam(t1);
  // Fit-spline cases give fractions of the domain.
  AcGeDoubleArray params;
  for (double t : c.params) params.append(s->hasFitData() ? t0 + (t1 - t0) * t / 5.0 : t);
  OwnedPieces out;
  ASSERT_EQ(s->getSplitCurves(params, out.items), Acad::eOk);
  ASSERT_EQ(out.size(), c.pieces);
  double sum = 0;
  AcGePoint3d first, prev;
  for (int i = 0; i < out.size(); ++i) {
    AcDbSpline* piece = AcDbSpline::cast(out.at(i));
    ASSERT_NE(piece, nullptr);
    EXPECT_FALSE(piece->hasFitData());
    double a = 0, b = 0;
    piece->getStartParam(a);
    piece->getEndParam(b);
    const double len = lengthOf(piece);
    EXPECT_GT(len, 1e-6) << "piece " << i;
    sum += len;
    AcGePoint3d ps, pe;
    piece->getStartPoint(ps);
    piece->getEndPoint(pe);
    if (i == 0) {
      first = ps;
    } else {
      EXPECT_TRUE(geNear(ps, prev, 1e-9)) << "piece " << i;
    }
    prev = pe;
    // Pieces keep the original's parameters (across the seam a period further on).
    for (int k = 0; k <= 8; ++k) {
      const double u = a + (b - a) * k / 8;
      AcGePoint3d p, q;
      ASSERT_EQ(piece->getPointAtParam(u, p), Acad::eOk);
      ASSERT_EQ(s->getPointAtParam(u > t1 ? u - (t1 - t0) : u, q), Acad::eOk);
      EXPECT_TRUE(geNear(p, q, 1e-9)) << "piece " << i << " at " << u;
    }
  }
  EXPECT_NEAR(sum, lengthOf(s.get()), 1e-9 * sum);
  AcGePoint3d ss, se;
  s->getStartPoint(ss);
  s->getEndPoint(se);
  if (s->isClosed()) {
    EXPECT_TRUE(geNear(prev, first, 1e-9));
  } else {
    EXPECT_TRUE(geNear(first, ss, 1e-9));
    EXPECT_TRUE(geNear(prev, se, 1e-9));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DbSplineSplit, ::testing::ValuesIn(kSplineSplits),
                         [](const ::testing::TestParamInfo<SplineSplitCase>& i) { return std::string(i.param.name); });

TEST_F(DbTest, SplineSplitAtPoints) {
  std::unique_ptr<AcDbSpline> para(parabola());
  OwnedPieces out;
  // The vertex, and the end point (no piece of its own).
  ASSERT_EQ(para->getSplitCurves(points({{1, 1, 0}, {0, 0, 0}}), out.items), Acad::eOk);
  ASSERT_EQ(out.size(), 2);
  AcGePoint3d e;
  out.curve(0)->getEndPoint(e);
  EXPECT_TRUE(geNear(e, AcGePoint3d(0, 0, 0)));
  OwnedPieces none;
  EXPECT_EQ(para->getSplitCurves(points({{0, 0.5, 0}}), none.items), Acad::eInvalidInput);
  EXPECT_EQ(para->getSplitCurves(doubles({1.5}), none.items), Acad::eInvalidInput);
  EXPECT_EQ(para->getSplitCurves(AcGeDoubleArray(), none.items), Acad::eInvalidInput);
  EXPECT_EQ(none.size(), 0);
}

// ---- plane, transforms, copies

TEST_F(DbTest, SplinePlanarity) {
  struct Case {
    std::function<AcDbSpline*()> make;
    AcDb::Planarity planarity;
  };
  const Case cases[] = {
      {[] { return wavy(6); }, AcDb::kPlanar},
      {[] { return wavy(6, 1e-3); }, AcDb::kNonPlanar},
      // Within the global tolerance of the plane: still planar.
      {[] { return wavy(6, 1e-12); }, AcDb::kPlanar},
      {[] {
         return new AcDbSpline(points({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}}), AcGeVector3d(), AcGeVector3d());
       },
       AcDb::kLinear},
      {[] { return new AcDbSpline(points({{0, 0, 5}, {1, 0, 6}, {1, 1, 7}, {0, 1, 8}})); }, AcDb::kNonPlanar},
  };
  for (const Case& c : cases) {
    std::unique_ptr<AcDbSpline> s(c.make());
    ASSERT_FALSE(s->isNull());
    AcGePlane plane;
    AcDb::Planarity pl = AcDb::kPlanar;
    ASSERT_EQ(s->getPlane(plane, pl), Acad::eOk);
    EXPECT_EQ(pl, c.planarity);
    if (pl == AcDb::kPlanar) {
      AcGePoint3d p;
      double t0 = 0, t1 = 0;
      s->getStartParam(t0);
      s->getEndParam(t1);
      s->getPointAtParam(0.5 * (t0 + t1), p);
      EXPECT_NEAR(plane.signedDistanceTo(p), 0.0, 1e-9);
    }
  }
}

// The plane a straight spline reports, and whether it holds the spline.
struct ReportedPlane {
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  AcGeVector3d normal;
  bool holds = false;
};

ReportedPlane reportedPlane(const AcDbSpline* s) {
  ReportedPlane r;
  AcGePlane plane;
  if (s->getPlane(plane, r.planarity) != Acad::eOk) return r;
  r.normal = plane.normal();
  r.holds = true;
  double t0 = 0, t1 = 0;
  s->getStartParam(t0);
  s->getEndParam(t1);
  for (int i = 0; i <= 4; ++i) {
    AcGePoint3d p;
    s->getPointAtParam(t0 + (t1 - t0) * i / 4, p);
    r.holds = r.holds && std::fabs(plane.signedDistanceTo(p)) < 1e-9;
  }
  return r;
}

TEST_F(DbTest, AStraightSplineLiesInThePlaneOfItsNormalWhenThatHoldsIt) {
  struct Case {
    const char* name;
    std::function<AcDbSpline*()> make;
    AcGeVector3d normal;  // the spline's own; zero: none given
    AcGeVector3d plane;   // of the plane reported, either sense; zero: any through the line
  };
  const AcGeDoubleArray noWeights;
  const Case cases[] = {
      {"degree 1 in XY",
       [&] { return new AcDbSpline(1, false, false, false, points({{1, 2, 0}, {6, 4, 0}}), doubles({0, 0, 1, 1}), noWeights); },
       AcGeVector3d(), AcGeVector3d::kZAxis},
      {"cubic on a line in z = 3",
       [&] {
         return new AcDbSpline(3, false, false, false, points({{0, 6, 3}, {0, 5, 3}, {0, 3, 3}, {0, 2, 3}}),
                               doubles({0, 0, 0, 0, 1, 1, 1, 1}), noWeights);
       },
       AcGeVector3d(), AcGeVector3d::kZAxis},
      {"through collinear fit points",
       [] { return new AcDbSpline(points({{0, 0, 0}, {1, 1, 0}, {3, 3, 0}}), AcGeVector3d(), AcGeVector3d()); },
       AcGeVector3d(), AcGeVector3d::kZAxis},
      // +Z cannot hold a line that climbs: the plane goes through the line.
      {"climbing",
       [&] { return new AcDbSpline(1, false, false, false, points({{0, 0, 0}, {1, 0, 5}}), doubles({0, 0, 1, 1}), noWeights); },
       AcGeVector3d(), AcGeVector3d()},
      {"own normal +X",
       [&] { return new AcDbSpline(1, false, false, false, points({{5, 0, 0}, {5, 4, 0}}), doubles({0, 0, 1, 1}), noWeights); },
       AcGeVector3d::kXAxis, AcGeVector3d::kXAxis},
      {"own normal along the line",
       [&] { return new AcDbSpline(1, false, false, false, points({{5, 0, 0}, {5, 4, 0}}), doubles({0, 0, 1, 1}), noWeights); },
       AcGeVector3d::kYAxis, AcGeVector3d()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<AcDbSpline> s(c.make());
    ASSERT_FALSE(s->isNull());
    if (!c.normal.isZeroLength()) {
      ASSERT_EQ(arxHostSetSplineNormal(s.get(), c.normal * 3.0), Acad::eOk);
    }
    EXPECT_TRUE(arxHostSplineNormal(s.get()).isEqualTo(c.normal.isZeroLength() ? AcGeVector3d::kZAxis : c.normal));
    ReportedPlane r = reportedPlane(s.get());
    EXPECT_EQ(r.planarity, AcDb::kLinear);
    EXPECT_TRUE(r.holds);
    if (!c.plane.isZeroLength()) {
      EXPECT_TRUE(r.normal.isParallelTo(c.plane));
    }
  }
}

TEST_F(DbTest, ASplineKeepsItsNormalThroughCopiesPiecesAndTransforms) {
  std::unique_ptr<AcDbSpline> s(new AcDbSpline(1, false, false, false, points({{5, 0, 0}, {5, 4, 0}}),
                                               doubles({0, 0, 1, 1}), AcGeDoubleArray()));
  ASSERT_EQ(arxHostSetSplineNormal(s.get(), AcGeVector3d::kXAxis), Acad::eOk);
  EXPECT_EQ(arxHostSetSplineNormal(s.get(), AcGeVector3d()), Acad::eInvalidInput);
  EXPECT_EQ(arxHostSetSplineNormal(nullptr, AcGeVector3d::kXAxis), Acad::eInvalidInput);
  EXPECT_TRUE(arxHostSplineNormal(s.get()).isEqualTo(AcGeVector3d::kXAxis));

  std::unique_ptr<AcDbSpline> copy(static_cast<AcDbSpline*>(s->clone()));
  EXPECT_TRUE(arxHostSplineNormal(copy.get()).isEqualTo(AcGeVector3d::kXAxis));

  OwnedPieces pieces;
  ASSERT_EQ(s->getSplitCurves(doubles({0.5}), pieces.items), Acad::eOk);
  ASSERT_EQ(pieces.size(), 2);
  for (int i = 0; i < 2; ++i) {
    const AcDbSpline* piece = AcDbSpline::cast(pieces.curve(i));
    ASSERT_TRUE(piece != nullptr);
    EXPECT_TRUE(arxHostSplineNormal(piece).isEqualTo(AcGeVector3d::kXAxis));
  }

  // A quarter turn about Z takes +X to +Y, and the spline into the plane y = 5.
  ASSERT_EQ(copy->transformBy(AcGeMatrix3d::rotation(std::acos(0.0), AcGeVector3d::kZAxis, AcGePoint3d::kOrigin)), Acad::eOk);
  EXPECT_TRUE(arxHostSplineNormal(copy.get()).isEqualTo(AcGeVector3d::kYAxis));
  ReportedPlane r = reportedPlane(copy.get());
  EXPECT_TRUE(r.holds);
  EXPECT_TRUE(r.normal.isParallelTo(AcGeVector3d::kYAxis));
}

TEST_F(DbTest, SplineTransformBy) {
  const AcGeMatrix3d rigid = AcGeMatrix3d::translation(AcGeVector3d(3, -2, 7)) *
                             AcGeMatrix3d::rotation(1.1, AcGeVector3d(1, 2, 3).normal(), AcGePoint3d(1, 0, 0));
  AcGeMatrix3d squash = AcGeMatrix3d::scaling(1.0);
  squash(0, 0) = 3.0;
  const std::vector<AcGePoint3d> fit = {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {5, 3, 0}};
  for (const AcGeMatrix3d& x : {rigid, squash}) {
    // NURBS data: every point goes where the matrix takes it.
    std::unique_ptr<AcDbSpline> w(wavy(7));
    std::unique_ptr<AcDbSpline> moved(static_cast<AcDbSpline*>(w->clone()));
    ASSERT_EQ(moved->transformBy(x), Acad::eOk);
    for (int i = 0; i <= 8; ++i) {
      AcGePoint3d p, q;
      w->getPointAtParam(i * 4.0 / 8, p);
      moved->getPointAtParam(i * 4.0 / 8, q);
      p.transformBy(x);
      EXPECT_TRUE(geNear(q, p, 1e-9 * 20));
    }
    // Fit data moves with the curve, and the curve still runs through it.
    AcDbSpline s(points(fit), AcGeVector3d(0, 1, 0), AcGeVector3d(1, 0, 0));
    ASSERT_EQ(s.transformBy(x), Acad::eOk);
    ASSERT_TRUE(s.hasFitData());
    AcGePoint3dArray got;
    int degree = 0;
    double tol = 0;
    bool te = false;
    AcGeVector3d st, et;
    s.getFitData(got, degree, tol, te, st, et);
    ASSERT_EQ(got.length(), 4);
    for (int i = 0; i < 4; ++i) {
      AcGePoint3d want = fit[i];
      want.transformBy(x);
      EXPECT_TRUE(geNear(got[i], want, 1e-12 * 20));
      AcGePoint3d on;
      s.getClosestPointTo(want, on);
      EXPECT_TRUE(geNear(on, want, 1e-9 * 20));
    }
    EXPECT_TRUE(st.isParallelTo(AcGeVector3d(0, 1, 0).transformBy(x)));
  }
  // A matrix with a projective row is refused; the spline stays.
  AcGeMatrix3d bad;
  bad(3, 0) = 1.0;
  std::unique_ptr<AcDbSpline> w(wavy(5));
  AcGePoint3d before, after;
  w->getStartPoint(before);
  EXPECT_NE(w->transformBy(bad), Acad::eOk);
  w->getStartPoint(after);
  EXPECT_TRUE(geNear(after, before, 0));
}

TEST_F(DbTest, SplineCopyReverseExplodePurge) {
  AcDbSpline s(points({{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {5, 3, 0}}), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0),
               4, 0.01);
  s.setColorIndex(5);
  std::unique_ptr<AcDbSpline> copy(static_cast<AcDbSpline*>(s.clone()));
  EXPECT_TRUE(copy->hasFitData());
  EXPECT_EQ(copy->colorIndex(), 5);
  EXPECT_NEAR(lengthOf(copy.get()), lengthOf(&s), 0);

  ASSERT_EQ(copy->reverseCurve(), Acad::eOk);
  AcGePoint3d a, b;
  copy->getStartPoint(a);
  s.getEndPoint(b);
  EXPECT_TRUE(geNear(a, b, 1e-12));
  EXPECT_NEAR(lengthOf(copy.get()), lengthOf(&s), 1e-9);
  AcGePoint3dArray fit;
  int degree = 0;
  double tol = 0;
  bool te = false;
  AcGeVector3d st, et;
  ASSERT_EQ(copy->getFitData(fit, degree, tol, te, st, et), Acad::eOk);
  EXPECT_TRUE(geNear(fit[0], AcGePoint3d(5, 3, 0), 0));
  EXPECT_TRUE(geNear(st, AcGeVector3d(0, -1, 0), 0));
  EXPECT_NEAR(tol, 0.01, 0);

  AcDbVoidPtrArray parts;
  EXPECT_EQ(s.explode(parts), Acad::eNotApplicable);
  EXPECT_EQ(parts.length(), 0);

  ASSERT_EQ(copy->purgeFitData(), Acad::eOk);
  EXPECT_FALSE(copy->hasFitData());
  EXPECT_FALSE(copy->isNull());
  EXPECT_EQ(copy->getFitData(fit, degree, tol, te, st, et), Acad::eNotApplicable);
}

// ---- bad input

struct BadSpline {
  const char* name;
  std::function<AcDbSpline*()> make;
};

const BadSpline kBadSplines[] = {
    {"CoincidentFitPoints", [] { return new AcDbSpline(points({{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}})); }},
    {"OneFitPoint", [] { return new AcDbSpline(points({{1, 1, 0}})); }},
    {"NoFitPoints", [] { return new AcDbSpline(AcGePoint3dArray()); }},
    {"NaNFitPoint", [] { return new AcDbSpline(points({{0, 0, 0}, {kNaN, 1, 0}, {2, 0, 0}})); }},
    {"NaNTangent",
     [] { return new AcDbSpline(points({{0, 0, 0}, {2, 0, 0}}), AcGeVector3d(kNaN, 0, 0), AcGeVector3d()); }},
    {"OrderZero", [] { return new AcDbSpline(points({{0, 0, 0}, {2, 0, 0}}), 0); }},
    {"NegativeFitTolerance", [] { return new AcDbSpline(points({{0, 0, 0}, {2, 0, 0}}), 4, -1.0); }},
    {"TooFewControlPoints",
     [] {
       return new AcDbSpline(3, false, false, false, points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}),
                             doubles({0, 0, 0, 0, 1, 1, 1}), AcGeDoubleArray());
     }},
    {"KnotsOutOfOrder",
     [] {
       return new AcDbSpline(2, false, false, false, points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}),
                             doubles({0, 0, 0, 2, 1, 1, 1}), AcGeDoubleArray());
     }},
    {"WrongKnotCount",
     [] {
       return new AcDbSpline(2, false, false, false, points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}),
                             doubles({0, 0, 1, 1}), AcGeDoubleArray());
     }},
    {"NaNKnot",
     [] {
       return new AcDbSpline(2, false, false, false, points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}),
                             doubles({0, 0, 0, kNaN, 1, 1}), AcGeDoubleArray());
     }},
    {"ZeroWeight",
     [] {
       return new AcDbSpline(2, true, false, false, points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}),
                             doubles({0, 0, 0, 1, 1, 1}), doubles({1, 0, 1}));
     }},
    {"RationalWithoutWeights",
     [] {
       return new AcDbSpline(2, true, false, false, points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}),
                             doubles({0, 0, 0, 1, 1, 1}), AcGeDoubleArray());
     }},
    {"DegreeZero",
     [] {
       return new AcDbSpline(0, false, false, false, points({{0, 0, 0}, {1, 1, 0}}), doubles({0, 1, 2}),
                             AcGeDoubleArray());
     }},
    {"InfiniteControlPoint",
     [] {
       return new AcDbSpline(1, false, false, false,
                             points({{0, 0, 0}, {std::numeric_limits<double>::infinity(), 1, 0}}),
                             doubles({0, 0, 1, 1}), AcGeDoubleArray());
     }},
    {"EmptyDomain",
     [] {
       return new AcDbSpline(1, false, false, false, points({{0, 0, 0}, {1, 1, 0}}), doubles({0, 0, 0, 0}),
                             AcGeDoubleArray());
     }},
};

class DbSplineBadInput : public DbParamTest<BadSpline> {};

TEST_P(DbSplineBadInput, LeavesANullSplineThatAnswersEveryQuery) {
  std::unique_ptr<AcDbSpline> s(GetParam().make());
  EXPECT_TRUE(s->isNull());
  EXPECT_FALSE(s->hasFitData());
  EXPECT_FALSE(s->isClosed());
  double t = 0;
  AcGePoint3d p;
  AcGeVector3d v;
  EXPECT_EQ(s->getStartParam(t), Acad::eDegenerateGeometry);
  EXPECT_EQ(s->getEndPoint(p), Acad::eDegenerateGeometry);
  EXPECT_EQ(s->getPointAtParam(0.0, p), Acad::eDegenerateGeometry);
  EXPECT_EQ(s->getDistAtParam(0.0, t), Acad::eDegenerateGeometry);
  EXPECT_EQ(s->getParamAtDist(0.0, t), Acad::eDegenerateGeometry);
  EXPECT_EQ(s->getFirstDeriv(0.0, v), Acad::eDegenerateGeometry);
  EXPECT_EQ(s->getClosestPointTo(AcGePoint3d(1, 1, 1), p), Acad::eDegenerateGeometry);
  AcGePlane plane;
  AcDb::Planarity pl = AcDb::kPlanar;
  EXPECT_NE(s->getPlane(plane, pl), Acad::eOk);
  EXPECT_EQ(pl, AcDb::kNonPlanar);
  OwnedPieces out;
  EXPECT_NE(s->getSplitCurves(doubles({0.5}), out.items), Acad::eOk);
  EXPECT_EQ(out.size(), 0);
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  AcGePoint3dArray pts;
  AcGeDoubleArray knots, weights;
  double a = 0, b = 0;
  EXPECT_NE(s->getNurbsData(degree, rational, closed, periodic, pts, knots, weights, a, b), Acad::eOk);
  AcDbLine line(AcGePoint3d(-5, 0, 0), AcGePoint3d(5, 0, 0));
  AcGePoint3dArray meets;
  EXPECT_NE(s->intersectWith(&line, AcDb::kOnBothOperands, meets), Acad::eOk);
  EXPECT_NE(line.intersectWith(s.get(), AcDb::kOnBothOperands, meets), Acad::eOk);
  EXPECT_EQ(meets.length(), 0);
  std::unique_ptr<AcDbSpline> copy(static_cast<AcDbSpline*>(s->clone()));
  EXPECT_TRUE(copy->isNull());
}

INSTANTIATE_TEST_SUITE_P(Table, DbSplineBadInput, ::testing::ValuesIn(kBadSplines),
                         [](const ::testing::TestParamInfo<BadSpline>& i) { return std::string(i.param.name); });

TEST_F(DbTest, SplineRefusedChangesLeaveItUnchanged) {
  std::unique_ptr<AcDbSpline> s(parabola());
  const double len = lengthOf(s.get());
  EXPECT_EQ(s->setNurbsData(2, false, false, false, points({{0, 0, 0}, {1, 1, 0}}), doubles({0, 0, 0, 1, 1}),
                            AcGeDoubleArray()),
            Acad::eInvalidInput);
  EXPECT_EQ(s->setFitData(points({{0, 0, 0}, {0, 0, 0}}), 3, 0.0, AcGeVector3d(), AcGeVector3d()),
            Acad::eDegenerateGeometry);
  EXPECT_FALSE(s->isNull());
  EXPECT_FALSE(s->hasFitData());
  EXPECT_NEAR(lengthOf(s.get()), len, 0);
  // Accepted changes replace the curve.
  ASSERT_EQ(s->setFitData(points({{0, 0, 0}, {4, 3, 0}}), 3, 0.0, AcGeVector3d(), AcGeVector3d()), Acad::eOk);
  EXPECT_TRUE(s->hasFitData());
  EXPECT_NEAR(lengthOf(s.get()), 5.0, 1e-12);
  ASSERT_EQ(s->setNurbsData(1, false, false, false, points({{0, 0, 0}, {1, 0, 0}}), doubles({0, 0, 1, 1}),
                            AcGeDoubleArray()),
            Acad::eOk);
  EXPECT_FALSE(s->hasFitData());
  EXPECT_NEAR(lengthOf(s.get()), 1.0, 1e-12);
}

// ---- intersections

struct SplineMeetCase {
  const char* name;
  std::function<AcDbEntity*()> spline, other;
  std::vector<AcGePoint3d> points;
};

const double kH = std::sqrt(0.5);

const SplineMeetCase kSplineMeets[] = {
    {"ParabolaLine", [] { return parabola(); },
     [] { return new AcDbLine(AcGePoint3d(-2, 0.25, 0), AcGePoint3d(2, 0.25, 0)); },
     {{-0.5, 0.25, 0}, {0.5, 0.25, 0}}},
    {"ParabolaTangentLine", [] { return parabola(); },
     [] { return new AcDbLine(AcGePoint3d(-2, 0, 0), AcGePoint3d(2, 0, 0)); }, {{0, 0, 0}}},
    {"ParabolaLineAcrossThePlane", [] { return parabola(); },
     [] { return new AcDbLine(AcGePoint3d(0.5, 0.25, -1), AcGePoint3d(0.5, 0.25, 1)); }, {{0.5, 0.25, 0}}},
    {"ParabolaLineMissing", [] { return parabola(); },
     [] { return new AcDbLine(AcGePoint3d(-2, -0.01, 0), AcGePoint3d(2, -0.01, 0)); }, {}},
    // x^2 + (y - 1)^2 = 1 meets y = x^2 where x^4 = x^2: the vertex (touching) and x = +-1.
    {"ParabolaCircle", [] { return parabola(); },
     [] { return new AcDbCircle(AcGePoint3d(0, 1, 0), AcGeVector3d::kZAxis, 1.0); },
     {{0, 0, 0}, {1, 1, 0}, {-1, 1, 0}}},
    {"ParabolaArc", [] { return parabola(); },
     [] { return new AcDbArc(AcGePoint3d(0, 1, 0), 1.0, kGePi, 1.5 * kGePi); }, {{0, 0, 0}, {-1, 1, 0}}},
    {"ParabolaParabola", [] { return parabola(); }, [] { return parabola(-1.0); },
     {{kH, 0.5, 0}, {-kH, 0.5, 0}}},
    {"ParabolaItself", [] { return parabola(); }, [] { return parabola(); }, {{-1, 1, 0}, {1, 1, 0}}},
    {"ParabolaEllipse", [] { return parabola(); },
     // x^2 / 4 + y^2 = 1 and y = x^2: y = (sqrt(65) - 1) / 8.
     [] { return new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5); },
     {{std::sqrt((std::sqrt(65.0) - 1) / 8), (std::sqrt(65.0) - 1) / 8, 0},
      {-std::sqrt((std::sqrt(65.0) - 1) / 8), (std::sqrt(65.0) - 1) / 8, 0}}},
    {"ParabolaPolyline", [] { return parabola(); },
     [] { return makePolyline({{-2, 0.25, 0}, {2, 0.25, 0}, {2, 1, 0}, {0.5, 1, 0}}, false); },
     {{-0.5, 0.25, 0}, {0.5, 0.25, 0}, {1, 1, 0}}},
    {"NurbsCircleLine", [] { return nurbsCircle(AcGePoint3d(0, 0, 0), 2.0); },
     [] { return new AcDbLine(AcGePoint3d(-3, 1, 0), AcGePoint3d(3, 1, 0)); },
     {{-std::sqrt(3.0), 1, 0}, {std::sqrt(3.0), 1, 0}}},
    {"NurbsCircleTangentCircle", [] { return nurbsCircle(AcGePoint3d(0, 0, 0), 2.0); },
     [] { return new AcDbCircle(AcGePoint3d(3, 0, 0), AcGeVector3d::kZAxis, 1.0); }, {{2, 0, 0}}},
    {"NurbsCircleOnCircle", [] { return nurbsCircle(AcGePoint3d(0, 0, 0), 2.0); },
     [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 2.0, 0.0, kGePi / 2); }, {{2, 0, 0}, {0, 2, 0}}},
};

class DbSplineMeets : public DbParamTest<SplineMeetCase> {};

TEST_P(DbSplineMeets, EveryPointOnceEitherWayRound) {
  const SplineMeetCase& c = GetParam();
  std::unique_ptr<AcDbEntity> s(c.spline()), other(c.other());
  AcGePoint3dArray a, b;
  ASSERT_EQ(s->intersectWith(other.get(), AcDb::kOnBothOperands, a), Acad::eOk);
  EXPECT_TRUE(eachPointOnce(a, c.points));
  ASSERT_EQ(other->intersectWith(s.get(), AcDb::kOnBothOperands, b), Acad::eOk);
  EXPECT_TRUE(eachPointOnce(b, c.points));
}

INSTANTIATE_TEST_SUITE_P(Table, DbSplineMeets, ::testing::ValuesIn(kSplineMeets),
                         [](const ::testing::TestParamInfo<SplineMeetCase>& i) { return std::string(i.param.name); });

TEST_F(DbTest, SplineMeetsExtendedLine) {
  std::unique_ptr<AcDbSpline> p(parabola());
  AcDbLine stub(AcGePoint3d(5, 0.25, 0), AcGePoint3d(6, 0.25, 0));
  AcGePoint3dArray pts;
  ASSERT_EQ(p->intersectWith(&stub, AcDb::kOnBothOperands, pts), Acad::eOk);
  EXPECT_EQ(pts.length(), 0);
  ASSERT_EQ(p->intersectWith(&stub, AcDb::kExtendArg, pts), Acad::eOk);
  EXPECT_TRUE(eachPointOnce(pts, {{-0.5, 0.25, 0}, {0.5, 0.25, 0}}));
  pts.removeAll();
  ASSERT_EQ(stub.intersectWith(p.get(), AcDb::kExtendThis, pts), Acad::eOk);
  EXPECT_TRUE(eachPointOnce(pts, {{-0.5, 0.25, 0}, {0.5, 0.25, 0}}));
}

TEST_F(DbTest, SplineSplineManyCrossings) {
  // Two zigzags of opposite phase cross about once per span; every crossing lies on both.
  std::unique_ptr<AcDbSpline> a(wavy(20));
  std::vector<AcGePoint3d> pts;
  for (int i = 0; i < 20; ++i) pts.push_back(AcGePoint3d(i, (i % 2 ? -1.0 : 1.5), 0));
  std::vector<double> knots(4, 0.0);
  for (int i = 1; i < 17; ++i) knots.push_back(i);
  knots.insert(knots.end(), 4, 17.0);
  AcDbSpline b(3, false, false, false, points(pts), doubles(knots), AcGeDoubleArray());
  AcGePoint3dArray meets;
  ASSERT_EQ(a->intersectWith(&b, AcDb::kOnBothOperands, meets), Acad::eOk);
  EXPECT_GE(meets.length(), 16);
  for (int i = 0; i < meets.length(); ++i) {
    AcGePoint3d pa, pb;
    a->getClosestPointTo(meets[i], pa);
    b.getClosestPointTo(meets[i], pb);
    EXPECT_TRUE(geNear(pa, meets[i], 1e-8));
    EXPECT_TRUE(geNear(pb, meets[i], 1e-8));
    for (int j = 0; j < i; ++j) EXPECT_GT(meets[i].distanceTo(meets[j]), 1e-6);
  }
}

}  // namespace
