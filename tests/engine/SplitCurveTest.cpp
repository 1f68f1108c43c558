// Cutting one curve at its split points: which points reach the host, in what order, and
// when a curve stays whole.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DebugOutputCapture.h"
#include "EngineFixture.h"
#include "SplitCurve.h"

namespace {

struct XY {
  double x, y;
};

// Records the points that the host is asked to cut at, and can refuse the cut, fail a
// projection or fail a parameter lookup.
struct HostLog {
  std::vector<AcGePoint3d> received;
  int calls = 0;
  bool refuse = false;
  bool failProjection = false;
  XY projectionFailsAt = {0, 0};
  bool failParam = false;
  XY paramFailsAt = {0, 0};
};

template <class Base>
class Logged : public Base {
 public:
  template <class... Args>
  explicit Logged(HostLog* log, Args&&... args) : Base(std::forward<Args>(args)...), m_log(log) {}
  using Base::getSplitCurves;
  Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray& points,
                                   AcDbVoidPtrArray& segments) const override {
    ++m_log->calls;
    for (int i = 0; i < points.length(); ++i) m_log->received.push_back(points[i]);
    if (m_log->refuse) return Acad::eInvalidInput;
    return AcDbCurve::getSplitCurves(points, segments);
  }
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& onCurve,
                                      bool extend = false) const override {
    if (m_log->failProjection &&
        Near(given, m_log->projectionFailsAt.x, m_log->projectionFailsAt.y))
      return Acad::eInvalidInput;
    return Base::getClosestPointTo(given, onCurve, extend);
  }
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override {
    if (m_log->failParam && Near(point, m_log->paramFailsAt.x, m_log->paramFailsAt.y))
      return Acad::eInvalidInput;
    return Base::getParamAtPoint(point, param);
  }

 private:
  HostLog* m_log;
};

typedef std::function<AcDbCurve*(HostLog*)> CurveMaker;

AcDbCurve* LoggedLine(HostLog* log, double x1, double y1, double x2, double y2) {
  return new Logged<AcDbLine>(log, AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
}

struct CutCase {
  const char* name;
  CurveMaker make;
  std::vector<XY> splitPoints;  // in insertion order
  std::vector<XY> hostPoints;   // what the host is asked to cut at, in order; empty: not asked
  size_t pieces;                // 0: stays whole
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

const CutCase kCutCases[] = {
    {"LineOneInteriorPoint",
     [](HostLog* l) { return LoggedLine(l, 0, 0, 10, 0); },
     {{4, 0}},
     {{4, 0}},
     2},
    {"LineOnlyOwnEnds",
     [](HostLog* l) { return LoggedLine(l, 0, 0, 10, 0); },
     {{0, 0.0005}, {10, 0}},
     {},
     0},
    // Farther than e from its end: the point stays and reaches the host as the end itself.
    {"LinePointBeyondE",
     [](HostLog* l) { return LoggedLine(l, 0, 0, 10, 0); },
     {{10, 0.002}},
     {{10, 0}},
     1},
    {"LinePointBeyondItsEnd",
     [](HostLog* l) { return LoggedLine(l, 0, 0, 10, 0); },
     {{12, 1}},
     {{10, 0}},
     1},
    {"ArcOneInteriorPoint",
     [](HostLog* l) {
       return new Logged<AcDbArc>(l, AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2.0, 0.0, kPi);
     },
     {{0, 3}},
     {{0, 2}},
     2},
    {"CircleOnePoint",
     [](HostLog* l) {
       return new Logged<AcDbCircle>(l, AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2.0);
     },
     {{0, 2}},
     {},
     0},
    // A circle keeps a point at its own start as one of its cuts.
    {"CircleTwoPointsOneAtItsStart",
     [](HostLog* l) {
       return new Logged<AcDbCircle>(l, AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2.0);
     },
     {{-2, 0}, {2, 0}},
     {{2, 0}, {-2, 0}},
     2},
    // The set orders by x; the host gets the order along the reversed line.
    {"PointsInParameterOrder",
     [](HostLog* l) { return LoggedLine(l, 10, 0, 0, 0); },
     {{5, 0}, {2, 0}, {8, 0}},
     {{8, 0}, {5, 0}, {2, 0}},
     4},
    {"SameParameterOnce",
     [](HostLog* l) { return LoggedLine(l, 0, 0, 10, 0); },
     {{5, 1}, {5, -1}},
     {{5, 0}},
     2},
};

class SplitCurveTest : public EngineTest {
 protected:
  void TearDown() override {
    for (AcDbCurve* piece : pieces) delete piece;
    pieces.clear();
    EngineTest::TearDown();
  }
  SplitPointSet Points(const std::vector<XY>& xy) {
    SplitPointSet set;
    for (const XY& p : xy) set.insert(AcGePoint3d(p.x, p.y, 0));
    return set;
  }
  HostLog log;
  SplitPieces pieces;
};

class SplitCurveCaseTest : public SplitCurveTest, public testing::WithParamInterface<CutCase> {};

TEST_P(SplitCurveCaseTest, PassesTheProjectionsInOrderAndCutsByTheRule) {
  const CutCase& c = GetParam();
  // e = 0.001
  FuzzParam = 0.1;
  AcDbCurve* curve = curves.Keep(c.make(&log));
  SplitPointSet points = Points(c.splitPoints);
  EXPECT_EQ(runData->SplitCurve(curve, points, pieces), STATUS_DONE);
  ASSERT_EQ(log.received.size(), c.hostPoints.size());
  EXPECT_EQ(log.calls, c.hostPoints.empty() ? 0 : 1);
  for (size_t i = 0; i < c.hostPoints.size(); ++i) {
    EXPECT_TRUE(Near(log.received[i], c.hostPoints[i].x, c.hostPoints[i].y, 1e-9))
        << i << ": " << log.received[i].x << ", " << log.received[i].y;
  }
  EXPECT_EQ(pieces.size(), c.pieces);
  double total = 0, length = 0, endParam = 0;
  for (const AcDbCurve* piece : pieces) {
    double pieceEnd = 0, pieceLength = 0;
    piece->getEndParam(pieceEnd);
    piece->getDistAtParam(pieceEnd, pieceLength);
    total += pieceLength;
  }
  curve->getEndParam(endParam);
  curve->getDistAtParam(endParam, length);
  if (!pieces.empty()) {
    EXPECT_NEAR(total, length, 1e-9);
  }
  EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Curves, SplitCurveCaseTest, testing::ValuesIn(kCutCases),
                         [](const testing::TestParamInfo<CutCase>& info) {
                           return info.param.name;
                         });

TEST_F(SplitCurveTest, OwnEndPointsLeaveTheSetOfALineButNotOfACircle) {
  FuzzParam = 0.1;
  AcDbCurve* line = curves.Keep(LoggedLine(&log, 0, 0, 10, 0));
  SplitPointSet points = Points({{0.0009, -0.0009}, {5, 0}, {10, 0.002}});
  runData->DropOwnEndPoints(line, points);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_TRUE(Near(*points.begin(), 5, 0));
  EXPECT_TRUE(Near(*points.rbegin(), 10, 0.002));

  AcDbCurve* circle = curves.Keep(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2.0));
  SplitPointSet onCircle = Points({{2, 0}});
  runData->SplitCurve(circle, onCircle, pieces);
  EXPECT_EQ(onCircle.size(), 1u);
}

TEST_F(SplitCurveTest, AFailedProjectionIsLeftOutSilently) {
  FuzzParam = 0.1;
  log.failProjection = true;
  log.projectionFailsAt = {3, 0};
  AcDbCurve* line = curves.Keep(LoggedLine(&log, 0, 0, 10, 0));
  SplitPointSet points = Points({{3, 0}, {6, 0}});
  DebugOutputCapture capture;
  runData->SplitCurve(line, points, pieces);
  ASSERT_EQ(log.received.size(), 1u);
  EXPECT_TRUE(Near(log.received[0], 6, 0));
  EXPECT_EQ(pieces.size(), 2u);
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(SplitCurveTest, AFailedParameterLookupIsTracedAndLeftOut) {
  FuzzParam = 0.1;
  log.failParam = true;
  log.paramFailsAt = {3, 0};
  AcDbCurve* line = curves.Keep(LoggedLine(&log, 0, 0, 10, 0));
  SplitPointSet points = Points({{3, 0.5}, {6, 0}});
  ParamPointSet params;
  DebugOutputCapture capture;
  runData->CreateParamList(line, points, params);
  ASSERT_EQ(params.size(), 1u);
  EXPECT_TRUE(Near(params.begin()->point, 6, 0));
  EXPECT_DOUBLE_EQ(params.begin()->param, 6.0);
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{"\nCreateParamList Error: AcDbLine"});
}

TEST_F(SplitCurveTest, ARefusedSplitLeavesTheCurveWholeAndTracesThePoints) {
  FuzzParam = 0.1;
  log.refuse = true;
  AcDbCurve* line = curves.Keep(LoggedLine(&log, 0, 0, 10, 0));
  SplitPointSet points = Points({{7.25, 0}, {4, 1}});
  DebugOutputCapture capture;
  EXPECT_EQ(runData->SplitCurve(line, points, pieces), STATUS_DONE);
  EXPECT_TRUE(pieces.empty());
  const std::vector<std::string> expected = {
      "\nSplit Error: AcDbLine Error: " + std::to_string(static_cast<int>(Acad::eInvalidInput)),
      "\nPoint[0]: (4.000000, 0.000000)", "\nPoint[1]: (7.250000, 0.000000)"};
  EXPECT_EQ(capture.Lines(), expected);
}

TEST_F(SplitCurveTest, SomethingThatIsNotACurveIsRefusedWithAMessage) {
  AcDbText* text = curves.Keep(new AcDbText(AcGePoint3d(0, 0, 0), L"x"));
  SplitPointSet points = Points({{0, 0}});
  pieces.push_back(nullptr);
  EXPECT_EQ(runData->SplitCurve(text, points, pieces), STATUS_FAILED);
  EXPECT_TRUE(pieces.empty());
  EXPECT_EQ(points.size(), 1u);
  EXPECT_EQ(runData->SplitCurve(nullptr, points, pieces), STATUS_FAILED);
  EXPECT_EQ(Messages(), std::vector<std::wstring>(2, L"Error! The object is not a Curve!"));
}

// A class of its own, derived from the line: the exact-class rule does not apply to it.
class DerivedLine : public AcDbLine {
 public:
  ACRX_DECLARE_MEMBERS(DerivedLine);
  explicit DerivedLine(HostLog* log)
      : AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), m_log(log) {}
  using AcDbLine::getSplitCurves;
  Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray& points,
                                   AcDbVoidPtrArray& segments) const override {
    ++m_log->calls;
    return AcDbCurve::getSplitCurves(points, segments);
  }

 private:
  HostLog* m_log;
};
ACRX_NO_CONS_DEFINE_MEMBERS(DerivedLine, AcDbLine)

TEST_F(SplitCurveTest, CurvesOutsideTheRuleTableAreNeverCut) {
  FuzzParam = 0.1;
  DerivedLine* derived = curves.Keep(new DerivedLine(&log));
  ASSERT_TRUE(derived->isKindOf(AcDbLine::desc()));
  ASSERT_EQ(DerivedLine::cast(derived), derived);
  SplitPointSet points = Points({{5, 0}, {7, 0}});
  DebugOutputCapture capture;
  EXPECT_EQ(runData->SplitCurve(derived, points, pieces), STATUS_DONE);
  EXPECT_TRUE(pieces.empty());
  EXPECT_EQ(log.calls, 0);
  EXPECT_EQ(points.size(), 2u);

  AcDbPolyline* polyline = curves.Keep(new AcDbPolyline(2));
  polyline->addVertexAt(0, AcGePoint2d(0, 0));
  polyline->addVertexAt(1, AcGePoint2d(10, 0));
  EXPECT_EQ(runData->SplitCurve(polyline, points, pieces), STATUS_DONE);
  EXPECT_TRUE(pieces.empty());
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_TRUE(Messages().empty());
}

// Splines and ellipses: closed ones need two cuts, open ones one.
struct ClosedCase {
  const char* name;
  std::function<AcDbCurve*()> make;
  bool closed;
  std::vector<XY> splitPoints;
  bool cut;
};
void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }

AcDbCurve* FullEllipse() {
  return new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5);
}
AcDbCurve* EllipticalArc() {
  return new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5,
                         0.0, kPi);
}
AcDbCurve* SplineThrough(const std::vector<XY>& xy) {
  AcGePoint3dArray fit;
  for (const XY& p : xy) fit.append(AcGePoint3d(p.x, p.y, 0));
  return new AcDbSpline(fit, 4, 0.0);
}
AcDbCurve* ClosedSpline() { return SplineThrough({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}); }
AcDbCurve* OpenSpline() { return SplineThrough({{0, 0}, {4, 1}, {8, 0}, {12, 1}}); }

const ClosedCase kClosedCases[] = {
    {"FullEllipseOnePoint", FullEllipse, true, {{0, 2}}, false},
    {"FullEllipseTwoPoints", FullEllipse, true, {{0, 2}, {0, -2}}, true},
    {"EllipticalArcOneInteriorPoint", EllipticalArc, false, {{0, 2}}, true},
    {"EllipticalArcOnlyOwnEnds", EllipticalArc, false, {{4, 0}, {-4, 0}}, false},
    {"ClosedSplineOnePoint", ClosedSpline, true, {{4, 2}}, false},
    {"ClosedSplineTwoPoints", ClosedSpline, true, {{4, 2}, {0, 2}}, true},
    {"OpenSplineOneInteriorPoint", OpenSpline, false, {{8, 0}}, true},
};

class SplitClosedCurveTest : public SplitCurveTest,
                             public testing::WithParamInterface<ClosedCase> {};

TEST_P(SplitClosedCurveTest, NeedsTwoCutsWhenClosedAndOneWhenOpen) {
  const ClosedCase& c = GetParam();
  FuzzParam = 0.1;
  AcDbCurve* curve = curves.Keep(c.make());
  ASSERT_EQ(curve->isClosed(), c.closed);
  SplitPointSet points = Points(c.splitPoints);
  runData->SplitCurve(curve, points, pieces);
  EXPECT_EQ(!pieces.empty(), c.cut);
  if (c.cut) {
    EXPECT_GE(pieces.size(), 2u);
  }
}

INSTANTIATE_TEST_SUITE_P(Curves, SplitClosedCurveTest, testing::ValuesIn(kClosedCases),
                         [](const testing::TestParamInfo<ClosedCase>& info) {
                           return info.param.name;
                         });

}  // namespace
