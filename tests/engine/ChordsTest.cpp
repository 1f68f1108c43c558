// Chords: the step from the settings and the group's average length, the points at equal
// curve distances, the guards of a step that gives no count, and failed host queries.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Chords.h"
#include "DebugOutputCapture.h"
#include "EngineFixture.h"
#include "SettingsData.h"

namespace {

AcGePoint3d StartOf(const AcDbCurve* c) {
  AcGePoint3d p;
  c->getStartPoint(p);
  return p;
}
AcGePoint3d EndOf(const AcDbCurve* c) {
  AcGePoint3d p;
  c->getEndPoint(p);
  return p;
}

class ChordsTest : public EngineTest {
 protected:
  void TearDown() override {
    for (AcDbCurve* chord : chords) delete chord;
    chords.clear();
    EngineTest::TearDown();
  }

  // The chords form one chain from the curve's start to its end, all exact lines in the
  // XY plane's orientation.
  void ExpectChain(const AcDbCurve* curve) {
    ASSERT_FALSE(chords.empty());
    EXPECT_TRUE(StartOf(chords.front()).isEqualTo(StartOf(curve), AcGeTol()));
    EXPECT_TRUE(EndOf(chords.back()).isEqualTo(EndOf(curve), AcGeTol()));
    PieceList::const_iterator prev = chords.end();
    for (PieceList::const_iterator it = chords.begin(); it != chords.end(); ++it) {
      ASSERT_EQ((*it)->isA(), AcDbLine::desc());
      EXPECT_TRUE(AcDbLine::cast(*it)->normal().isEqualTo(AcGeVector3d::kZAxis));
      if (prev != chords.end()) {
        EXPECT_TRUE(EndOf(*prev).isEqualTo(StartOf(*it), AcGeTol()));
      }
      prev = it;
    }
  }

  PieceList chords;
};

enum CurveKind { kArcCurve, kLineCurve };

struct StepCase {
  const char* name;
  double tolerance;
  double averageLength;
  CurveKind kind;
  double length;
  size_t chordCount;
};

std::ostream& operator<<(std::ostream& os, const StepCase& c) { return os << c.name; }

class ChordStepTest : public ChordsTest, public testing::WithParamInterface<StepCase> {};

const double kArcRadius = 2.0;
const double kArcStart = 0.3;

TEST_P(ChordStepTest, GivesChordsOfEqualCurveLength) {
  const StepCase& c = GetParam();
  g_pSettings->tolerance = c.tolerance;
  runData->averageLength = c.averageLength;
  AcDbCurve* curve = nullptr;
  if (c.kind == kArcCurve) {
    curve = Arc(0, 0, kArcRadius, kArcStart, kArcStart + c.length / kArcRadius);
  } else {
    curve = Line(1, 1, 1 + c.length, 1);
  }
  EXPECT_EQ(runData->ApproximateByChords(curve, chords), STATUS_DONE);
  ASSERT_EQ(chords.size(), c.chordCount);
  ExpectChain(curve);
  // Chord ends at the curve distances d, 2d, ...; d = length / n.
  const double d = c.length / static_cast<double>(c.chordCount);
  size_t i = 1;
  for (const AcDbCurve* chord : chords) {
    AcGePoint3d expected;
    if (c.kind == kArcCurve) {
      const double angle = kArcStart + d * static_cast<double>(i) / kArcRadius;
      expected.set(kArcRadius * std::cos(angle), kArcRadius * std::sin(angle), 0);
    } else {
      expected.set(1 + d * static_cast<double>(i), 1, 0);
    }
    EXPECT_TRUE(EndOf(chord).isEqualTo(expected, AcGeTol())) << "chord " << i - 1;
    ++i;
  }
  EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ChordStepTest,
    testing::Values(
        // Average 10 and tolerance 0.02: the step is 2.
        StepCase{"ShorterThanTheStepIsOneChord", 0.02, 10, kArcCurve, 1.5, 1},
        StepCase{"FiveIsThreeChords", 0.02, 10, kArcCurve, 5, 3},
        StepCase{"ExactlyTheStepIsOneChord", 0.02, 10, kLineCurve, 2, 1},
        // Below 0.2 the tolerance plays no part; from 0.2 on the step is 0.8 x tolerance.
        StepCase{"Tolerance019KeepsTheStep", 0.19, 10, kArcCurve, 5, 3},
        StepCase{"Tolerance02GivesTheStep16", 0.2, 10, kArcCurve, 5, 4},
        StepCase{"Tolerance025GivesTheStep2", 0.25, 10, kArcCurve, 5, 3},
        StepCase{"Tolerance05GivesTheStep4", 0.5, 10, kArcCurve, 5, 2},
        StepCase{"ANegativeToleranceKeepsTheStep", -1.0, 10, kArcCurve, 5, 3},
        // No count: the curve's end points only, and no endless loop.
        StepCase{"AStepOfZeroGivesTheEndPoints", 0.02, 0, kArcCurve, 5, 1},
        StepCase{"ACountPastTheRangeGivesTheEndPoints", 0.02, 1e-300, kArcCurve, 5, 1},
        StepCase{"ALengthOfZeroIsOneChordOfZeroLength", 0.02, 10, kLineCurve, 0, 1}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(ChordCountTest, HasNoCountForAStepThatGivesNone) {
  EXPECT_EQ(ChordCount(5, 2), 3);
  EXPECT_EQ(ChordCount(4, 2), 2);
  EXPECT_EQ(ChordCount(5, 0), 0);
  EXPECT_EQ(ChordCount(5, -1), 0);
  EXPECT_EQ(ChordCount(5, std::nan("")), 0);
  EXPECT_EQ(ChordCount(std::nan(""), 1), 0);
  EXPECT_EQ(ChordCount(1e300, 1e-10), 0);
  EXPECT_EQ(ChordCount(2147483647.0, 1.0), 2147483647);
  EXPECT_EQ(ChordCount(2147483648.0, 1.0), 0);
}

// An arc whose length-to-parameter and parameter-to-point queries fail on chosen calls.
class FlakyArc : public AcDbArc {
 public:
  FlakyArc(double radius, double start, double end)
      : AcDbArc(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, radius, start, end) {}
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override {
    if (++paramCalls == failParamAt) return Acad::eInvalidInput;
    return AcDbArc::getParamAtDist(dist, param);
  }
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override {
    if (++pointCalls == failPointAt) return Acad::eInvalidInput;
    return AcDbArc::getPointAtParam(param, point);
  }
  mutable int paramCalls = 0;
  mutable int pointCalls = 0;
  int failParamAt = 0;  // 0: never
  int failPointAt = 0;
};

TEST_F(ChordsTest, AFailedFirstParameterLookupStartsAtTheStartParameter) {
  runData->averageLength = 10;  // step 2
  FlakyArc* arc = curves.Keep(new FlakyArc(2, 0, 2.5));  // length 5: 3 chords
  arc->failParamAt = 1;
  DebugOutputCapture debug;
  runData->ApproximateByChords(arc, chords);
  EXPECT_EQ(debug.LinesWith("getParamAtDist 10 Error").size(), 1u);
  ASSERT_EQ(chords.size(), 3u);
  ExpectChain(arc);
}

TEST_F(ChordsTest, AFailedLookupRepeatsThePreviousPointAndTheWeldClearsTheZeroChord) {
  struct Case {
    int failParamAt, failPointAt;
    const char* trace;
  };
  for (const Case& c : {Case{2, 0, "getParamAtDist 10 Error"}, Case{0, 2, "getPointAtParam 5 Error"}}) {
    SCOPED_TRACE(c.trace);
    runData->averageLength = 10;
    FuzzParam = 0.01;
    FlakyArc* arc = curves.Keep(new FlakyArc(2, 0, 2.5));
    arc->failParamAt = c.failParamAt;
    arc->failPointAt = c.failPointAt;
    DebugOutputCapture debug;
    runData->ApproximateByChords(arc, chords);
    EXPECT_EQ(debug.LinesWith(c.trace).size(), 1u);
    ASSERT_EQ(chords.size(), 3u);
    // The second point is the first one again: the first chord has no length.
    EXPECT_TRUE(StartOf(chords.front()).isEqualTo(EndOf(chords.front()), AcGeTol()));
    ExpectChain(arc);
    runData->SnapEndPoints(chords);
    runData->RemoveClearedEntries(chords);
    EXPECT_EQ(chords.size(), 2u);
    for (AcDbCurve* chord : chords) delete chord;
    chords.clear();
  }
}

TEST_F(ChordsTest, TheCurveItselfIsLeftUnchanged) {
  runData->averageLength = 10;
  AcDbArc* arc = Arc(1, 2, 2, 0.1, 2.6);
  runData->ApproximateByChords(arc, chords);
  EXPECT_TRUE(arc->center().isEqualTo(AcGePoint3d(1, 2, 0)));
  EXPECT_DOUBLE_EQ(arc->radius(), 2);
  EXPECT_DOUBLE_EQ(arc->startAngle(), 0.1);
  EXPECT_DOUBLE_EQ(arc->endAngle(), 2.6);
}


TEST_F(ChordsTest, AStraightSplineOfLengthFiveBecomesThreeChords) {
  runData->averageLength = 10;  // step 2
  AcGePoint3dArray fit;
  fit.append(AcGePoint3d(0, 0, 0));
  fit.append(AcGePoint3d(2.5, 0, 0));
  fit.append(AcGePoint3d(5, 0, 0));
  AcDbSpline* spline = curves.Keep(new AcDbSpline(fit, 4, 0.0));
  runData->ApproximateByChords(spline, chords);
  ASSERT_EQ(chords.size(), 3u);
  ExpectChain(spline);
  size_t i = 1;
  for (const AcDbCurve* chord : chords) {
    if (i < 3) {
      EXPECT_NEAR(EndOf(chord).x, 5.0 * static_cast<double>(i) / 3.0, 1e-7);
    }
    ++i;
  }
}

TEST_F(ChordsTest, AClosedSplineShorterThanTheStepBecomesAZeroChordThatTheWeldClears) {
  runData->averageLength = 100;  // step 20
  FuzzParam = 0.01;
  AcGePoint3dArray fit;
  fit.append(AcGePoint3d(0, 0, 0));
  fit.append(AcGePoint3d(1, 0, 0));
  fit.append(AcGePoint3d(1, 1, 0));
  fit.append(AcGePoint3d(0, 1, 0));
  fit.append(AcGePoint3d(0, 0, 0));
  AcDbSpline* spline = curves.Keep(new AcDbSpline(fit, 4, 0.0));
  ASSERT_TRUE(spline->isClosed());
  runData->ApproximateByChords(spline, chords);
  ASSERT_EQ(chords.size(), 1u);
  EXPECT_TRUE(StartOf(chords.front()).isEqualTo(EndOf(chords.front()), AcGeTol()));
  runData->SnapEndPoints(chords);
  runData->RemoveClearedEntries(chords);
  EXPECT_TRUE(chords.empty());
}

TEST_F(ChordsTest, AFullEllipseBecomesAClosedChainOfEqualArcLengths) {
  runData->averageLength = 5;  // step 1
  AcDbEllipse* ellipse = curves.Keep(
      new AcDbEllipse(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5));
  double endParam = 0, length = 0;
  ellipse->getEndParam(endParam);
  ellipse->getDistAtParam(endParam, length);
  runData->ApproximateByChords(ellipse, chords);
  ASSERT_EQ(chords.size(), static_cast<size_t>(std::ceil(length)));
  ExpectChain(ellipse);
  EXPECT_TRUE(EndOf(chords.back()).isEqualTo(StartOf(chords.front()), AcGeTol()));
  const double d = length / static_cast<double>(chords.size());
  double dist = 0;
  for (const AcDbCurve* chord : chords) {
    double at = 0;
    ASSERT_EQ(ellipse->getDistAtPoint(StartOf(chord), at), Acad::eOk);
    if (dist > 0) {
      EXPECT_NEAR(at, dist, 1e-6);
    }
    dist += d;
  }
}


}  // namespace
