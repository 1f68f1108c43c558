// The group's average length, FuzzParam, and the samples and search radius of each curve.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CurveSampling.h"
#include "DebugOutputCapture.h"
#include "EngineFixture.h"
#include "SettingsData.h"

namespace {

class SamplingTest : public EngineTest {
 protected:
  void TearDown() override {
    for (CQvrEntityContainer* record : records) delete record;
    records.clear();
    EngineTest::TearDown();
  }

  // Copies of the test's curves; the test keeps owning the entities.
  void AddToGroup(AcDbEntity* entity) {
    group.insert(InsertEntityCopy(table, AcDbObjectId::kNull, entity));
  }

  // Records by curve, whatever the group's address order.
  std::map<const AcDbEntity*, const CQvrEntityContainer*> RecordsByEntity() const {
    std::map<const AcDbEntity*, const CQvrEntityContainer*> byEntity;
    for (const CQvrEntityContainer* record : records) byEntity[record->copy->entity] = record;
    return byEntity;
  }

  EntityCopyTable table;
  EntityCopySet group;
  RecordList records;
};

std::vector<AcGePoint3d> ToVector(const SampleList& samples) {
  return std::vector<AcGePoint3d>(samples.begin(), samples.end());
}

// One line of length 10 and then lines of 10 and 30: the divisor follows the curve count,
// the step the average, and each curve's sample count its length.
struct GroupCase {
  const char* name;
  std::vector<double> lengths;  // parallel lines far apart, from x = 0
  double divisor;
  double average;
  double fuzz;
  std::vector<int> sampleCounts;  // per line, in the order above
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

const GroupCase kGroupCases[] = {
    {"OneLineOf10", {10}, 10.0, 10.0, 0.2, {11}},
    {"LinesOf10And30", {10, 30}, 10.071773462536293, 20.0, 0.4, {7, 18}},
    {"Empty", {}, 9.0, 0.0, 0.0, {}},
};

class GroupSamplingTest : public SamplingTest, public testing::WithParamInterface<GroupCase> {};

TEST_P(GroupSamplingTest, DerivesDivisorAverageFuzzAndSampleCounts) {
  const GroupCase& c = GetParam();
  std::vector<AcDbLine*> lines;
  for (size_t i = 0; i < c.lengths.size(); ++i) {
    lines.push_back(Line(0, 100.0 * i, c.lengths[i], 100.0 * i));
    AddToGroup(lines.back());
  }
  // The split stage sets the divisor and the tolerance; parallel lines far apart give it
  // nothing to cut.
  PieceList pieceList;
  runData->SplitCurves(group, pieceList, *runData->splitOriginals);
  EXPECT_TRUE(pieceList.empty());
  EXPECT_EQ(runData->curveCount, static_cast<int>(c.lengths.size()));
  EXPECT_NEAR(runData->sampleDivisor, c.divisor, 1e-12);
  EXPECT_NEAR(runData->averageLength, c.average, 1e-12);
  EXPECT_NEAR(FuzzParam, c.fuzz, 1e-12);
  EXPECT_EQ(group.size(), c.lengths.size());
  EXPECT_TRUE(Messages().empty());

  runData->ComputeFuzzParam(group, records);
  ASSERT_EQ(records.size(), c.lengths.size());
  std::map<const AcDbEntity*, const CQvrEntityContainer*> byEntity = RecordsByEntity();
  const double step = c.average / std::ceil(c.divisor);
  for (size_t i = 0; i < lines.size(); ++i) {
    const CQvrEntityContainer* record = byEntity[lines[i]];
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->neighbours, nullptr);
    std::vector<AcGePoint3d> samples = ToVector(*record->samples);
    ASSERT_EQ(samples.size(), static_cast<size_t>(c.sampleCounts[i])) << "line " << i;
    const double spacing = c.lengths[i] / (c.sampleCounts[i] - 1);
    for (size_t k = 0; k < samples.size(); ++k) {
      EXPECT_TRUE(Near(samples[k], spacing * k, 100.0 * i, 1e-9))
          << "line " << i << " sample " << k;
    }
    EXPECT_NEAR(record->searchRadius, 0.925 * spacing, 1e-9);
    EXPECT_LE(spacing, step + 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, GroupSamplingTest, testing::ValuesIn(kGroupCases),
                         [](const testing::TestParamInfo<GroupCase>& info) {
                           return info.param.name;
                         });

TEST_F(SamplingTest, TheLengthOfOneLineOf10GivesSamplesAtEveryUnit) {
  AddToGroup(Line(0, 0, 10, 0));
  runData->sampleDivisor = 10.0;
  runData->ComputeFuzzParam(group, records);
  ASSERT_EQ(records.size(), 1u);
  std::vector<AcGePoint3d> samples = ToVector(*records.front()->samples);
  ASSERT_EQ(samples.size(), 11u);
  for (int k = 0; k <= 10; ++k) EXPECT_TRUE(Near(samples[k], k, 0, 1e-12)) << k;
  EXPECT_DOUBLE_EQ(records.front()->searchRadius, 0.925);
}

TEST_F(SamplingTest, FuzzParamFollowsTheToleranceSetting) {
  ASSERT_NE(g_pSettings, nullptr);
  g_pSettings->tolerance = 0.05;
  AddToGroup(Line(0, 0, 10, 0));
  runData->sampleDivisor = 10.0;
  runData->ComputeFuzzParam(group, records);
  EXPECT_NEAR(FuzzParam, 0.5, 1e-12);
}

// More than 100 curves: only the middle third counts.
struct AverageCase {
  const char* name;
  int count;
  std::function<double(int)> length;  // of curve i, 0-based
  double expected;
};
void PrintTo(const AverageCase& c, std::ostream* os) { *os << c.name; }

const AverageCase kAverageCases[] = {
    {"HundredCurvesPlainMean", 100, [](int i) { return i + 1.0; }, 50.5},
    {"HundredCurvesWithLongOnes", 100, [](int i) { return i < 90 ? 1.0 : 1000.0; },
     (90 * 1.0 + 10 * 1000.0) / 100},
    // Lengths 1 to 101: the 34th to the 66th smallest, mean 50.
    {"HundredAndOneMiddleThird", 101, [](int i) { return i + 1.0; }, 50.0},
    // The 35 longest are huge and the 33 shortest tiny: neither third has a say.
    {"HundredAndOneIgnoresBothEnds", 101,
     [](int i) { return i < 33 ? 1e-6 : (i >= 66 ? 1e6 : 7.0); }, 7.0},
    // k = 34: the 35th to the 68th smallest.
    {"HundredAndTwoMiddleThird", 102, [](int i) { return i + 1.0; }, 51.5},
};

class AverageLengthTest : public SamplingTest, public testing::WithParamInterface<AverageCase> {};

TEST_P(AverageLengthTest, AveragesAllOrTheMiddleThird) {
  const AverageCase& c = GetParam();
  // Shuffled along y, so that neither address nor placement hints at the order.
  for (int i = 0; i < c.count; ++i) {
    const int k = (i * 37) % c.count;
    AddToGroup(Line(0, k, c.length(k), k));
  }
  ASSERT_EQ(group.size(), static_cast<size_t>(c.count));
  double average = -1.0;
  runData->AverageCurveLength(group, average);
  EXPECT_NEAR(average, c.expected, 1e-9 * c.expected);
}

INSTANTIATE_TEST_SUITE_P(Groups, AverageLengthTest, testing::ValuesIn(kAverageCases),
                         [](const testing::TestParamInfo<AverageCase>& info) {
                           return info.param.name;
                         });

TEST_F(SamplingTest, AverageSkipsCopiesWithoutAnEntityAndCountsOtherEntitiesAsZero) {
  AddToGroup(Line(0, 0, 10, 0));
  AddToGroup(curves.Keep(new AcDbText(AcGePoint3d(0, 0, 0), L"x", AcDbObjectId::kNull, 1.0, 0.0)));
  EntityCopy empty = {AcDbObjectId::kNull, nullptr};
  group.insert(&empty);
  double average = -1.0;
  runData->AverageCurveLength(group, average);
  EXPECT_DOUBLE_EQ(average, 5.0);
}

// SampleCurve on its own, for the counts that ComputeFuzzParam hands it.
struct SampleCase {
  const char* name;
  std::function<AcDbCurve*(EntityOwner&)> make;
  int n;
  std::vector<AcGePoint3d> samples;
  double radius;
};
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

const double kCircumference3 = 2 * kPi * 3;

const SampleCase kSampleCases[] = {
    {"ZeroLengthLineGivesItsMiddle",
     [](EntityOwner& o) {
       return o.Keep(new AcDbLine(AcGePoint3d(3, 3, 0), AcGePoint3d(3, 3, 0)));
     },
     1,
     {AcGePoint3d(3, 3, 0)},
     0.0},
    {"ShortLineGivesItsEnds",
     [](EntityOwner& o) {
       return o.Keep(new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(1, 3, 0)));
     },
     2,
     {AcGePoint3d(1, 1, 0), AcGePoint3d(1, 3, 0)},
     0.925 * 2},
    {"ShortCircleGivesItsCentre",
     [](EntityOwner& o) {
       return o.Keep(new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 3));
     },
     2,
     {AcGePoint3d(1, 2, 0)},
     1.01 * kCircumference3},
    {"CircleOfOneSampleGivesItsCentre",
     [](EntityOwner& o) {
       return o.Keep(new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 3));
     },
     1,
     {AcGePoint3d(1, 2, 0)},
     1.85 * kCircumference3},
    {"CircleOfFiveGivesFourQuarterTurnsFromParameterZero",
     [](EntityOwner& o) {
       return o.Keep(new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 3));
     },
     5,
     {AcGePoint3d(4, 2, 0), AcGePoint3d(1, 5, 0), AcGePoint3d(-2, 2, 0), AcGePoint3d(1, -1, 0)},
     0.925 * kCircumference3 / 4},
    {"ArcOfFiveEndsOnItsEndPoint",
     [](EntityOwner& o) {
       return o.Keep(new AcDbArc(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2, 0, kPi));
     },
     5,
     {AcGePoint3d(2, 0, 0), AcGePoint3d(std::sqrt(2.0), std::sqrt(2.0), 0), AcGePoint3d(0, 2, 0),
      AcGePoint3d(-std::sqrt(2.0), std::sqrt(2.0), 0), AcGePoint3d(-2, 0, 0)},
     0.925 * kPi / 2},
    {"LineOfThreeGivesEndsAndMiddle",
     [](EntityOwner& o) {
       return o.Keep(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)));
     },
     3,
     {AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0), AcGePoint3d(4, 0, 0)},
     0.925 * 2},
};

class SampleCurveTest : public SamplingTest, public testing::WithParamInterface<SampleCase> {};

TEST_P(SampleCurveTest, GivesTheSamplesAndRadiusOfItsCount) {
  const SampleCase& c = GetParam();
  AcDbCurve* curve = c.make(curves);
  SampleList samples;
  double radius = -1.0;
  runData->SampleCurve(curve, c.n, samples, radius);
  std::vector<AcGePoint3d> got = ToVector(samples);
  ASSERT_EQ(got.size(), c.samples.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(Near(got[i], c.samples[i].x, c.samples[i].y, 1e-9))
        << i << ": " << got[i].x << ", " << got[i].y;
  }
  EXPECT_NEAR(radius, c.radius, 1e-9);
  EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Curves, SampleCurveTest, testing::ValuesIn(kSampleCases),
                         [](const testing::TestParamInfo<SampleCase>& info) {
                           return info.param.name;
                         });

TEST_F(SamplingTest, SomethingOtherThanACurveGetsNoSamples) {
  AcDbText* text =
      curves.Keep(new AcDbText(AcGePoint3d(0, 0, 0), L"x", AcDbObjectId::kNull, 1.0, 0.0));
  SampleList samples;
  double radius = 7.0;
  runData->SampleCurve(text, 5, samples, radius);
  runData->SampleCurve(nullptr, 5, samples, radius);
  EXPECT_TRUE(samples.empty());
  EXPECT_EQ(radius, 7.0);
}

// A curve whose point queries fail: the sampling goes on with what the point held.
class BrokenPointLine : public AcDbLine {
 public:
  BrokenPointLine() : AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)) {}
  Acad::ErrorStatus getPointAtParam(double, AcGePoint3d&) const override {
    return Acad::eInvalidInput;
  }
};

TEST_F(SamplingTest, AFailedPointQueryIsTracedAndTheSamplingGoesOn) {
  BrokenPointLine* line = curves.Keep(new BrokenPointLine());
  SampleList samples;
  double radius = 0.0;
  DebugOutputCapture capture;
  runData->SampleCurve(line, 3, samples, radius);
  runData->SampleCurve(line, 1, samples, radius);
  std::vector<AcGePoint3d> got = ToVector(samples);
  // Each call's one point variable starts at the origin and is appended whatever it holds.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_TRUE(Near(got[0], 0, 0));
  EXPECT_TRUE(Near(got[1], 0, 0));
  EXPECT_TRUE(Near(got[2], 4, 0));
  EXPECT_TRUE(Near(got[3], 0, 0));
  EXPECT_EQ(capture.LinesWith("\ngetPointAtParam 3 Error").size(), 2u);
  EXPECT_EQ(capture.LinesWith("\ngetPointAtParam 8 Error").size(), 1u);
}

// A group whose middle third has no length: no step, yet every curve gets samples and the
// sampling ends.
TEST_F(SamplingTest, AStepOfZeroGivesEndPointsOrASingleSample) {
  std::vector<AcDbLine*> points, longLines;
  for (int i = 0; i < 70; ++i) {
    points.push_back(Line(i, 0, i, 0));
    AddToGroup(points.back());
  }
  for (int i = 0; i < 31; ++i) {
    longLines.push_back(Line(0, 10.0 + i, 5, 10.0 + i));
    AddToGroup(longLines.back());
  }
  runData->sampleDivisor = std::pow(101.0, 0.1) + 9.0;
  runData->ComputeFuzzParam(group, records);
  EXPECT_EQ(runData->averageLength, 0.0);
  EXPECT_EQ(FuzzParam, 0.0);
  ASSERT_EQ(records.size(), 101u);
  std::map<const AcDbEntity*, const CQvrEntityContainer*> byEntity = RecordsByEntity();
  for (AcDbLine* line : points) {
    const CQvrEntityContainer* record = byEntity[line];
    ASSERT_EQ(record->samples->size(), 1u);
    EXPECT_EQ(record->searchRadius, 0.0);
  }
  for (AcDbLine* line : longLines) {
    const CQvrEntityContainer* record = byEntity[line];
    std::vector<AcGePoint3d> samples = ToVector(*record->samples);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_TRUE(Near(samples[0], 0, line->startPoint().y));
    EXPECT_TRUE(Near(samples[1], 5, line->startPoint().y));
    EXPECT_NEAR(record->searchRadius, 0.925 * 5, 1e-12);
  }
}

// A curve so much longer than the middle third's mean that its count would overflow.
TEST_F(SamplingTest, ASampleCountBeyondItsRangeGivesTheEndPoints) {
  for (int i = 0; i < 70; ++i) AddToGroup(Line(0, i, 1e-9, i));
  AcDbLine* huge = Line(0, -100, 1e4, -100);
  AddToGroup(huge);
  for (int i = 0; i < 30; ++i) AddToGroup(Line(0, 200.0 + i, 1e4, 200.0 + i));
  runData->sampleDivisor = std::pow(101.0, 0.1) + 9.0;
  runData->ComputeFuzzParam(group, records);
  EXPECT_NEAR(runData->averageLength, 1e-9, 1e-18);
  const CQvrEntityContainer* record = RecordsByEntity()[huge];
  ASSERT_NE(record, nullptr);
  std::vector<AcGePoint3d> samples = ToVector(*record->samples);
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_TRUE(Near(samples[0], 0, -100));
  EXPECT_TRUE(Near(samples[1], 1e4, -100));
}

TEST_F(SamplingTest, TheDebugLineShowsTheAverageAndTheNewFuzzParam) {
  AddToGroup(Line(0, 0, 10, 0));
  runData->sampleDivisor = 10.0;
  DebugOutputCapture capture;
  runData->ComputeFuzzParam(group, records);
  std::vector<std::string> lines = capture.LinesWith(", FuzzParam: ");
  ASSERT_EQ(lines.size(), 1u);
  // The Russian words may lose their letters on the way to the debugger.
  EXPECT_EQ(lines[0].substr(0, 1), "\n");
  EXPECT_NE(lines[0].find(": 10.000000, FuzzParam: 0.200000"), std::string::npos) << lines[0];
}

// A line that throws at the n-th query of its end parameter: the length for the average is
// the first query, the record loop's the second, the sampling's the third.
class ThrowingLengthLine : public AcDbLine {
 public:
  ThrowingLengthLine(double y, int throwAt)
      : AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(10, y, 0)), m_throwAt(throwAt) {}
  Acad::ErrorStatus getEndParam(double& param) const override {
    if (++m_calls == m_throwAt) throw std::runtime_error("host failure");
    return AcDbLine::getEndParam(param);
  }

 private:
  int m_throwAt;
  mutable int m_calls = 0;
};

struct FailureCase {
  const char* name;
  int throwAt;
  const wchar_t* message;
  bool recordOfTheFailingCurve;
  bool recordsAfterIt;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const FailureCase kFailureCases[] = {
    {"InTheRecordLoop", 2, L"Error 17.002", false, false},
    {"InTheSampling", 3, L"Error 17.001", true, true},
};

class SamplingFailureTest : public SamplingTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(SamplingFailureTest, IsShownOnceAndKeepsWhatWasMade) {
  const FailureCase& c = GetParam();
  std::vector<AcDbEntity*> lines;
  for (int i = 0; i < 5; ++i) {
    lines.push_back(
        i == 2 ? static_cast<AcDbEntity*>(curves.Keep(new ThrowingLengthLine(10.0 * i, c.throwAt)))
               : Line(0, 10.0 * i, 10, 10.0 * i));
    AddToGroup(lines.back());
  }
  // Where the failing line stands in the group's address order.
  size_t position = 0;
  for (const EntityCopy* copy : group) {
    if (copy->entity == lines[2]) break;
    ++position;
  }
  runData->sampleDivisor = std::pow(5.0, 0.1) + 9.0;
  EXPECT_EQ(runData->ComputeFuzzParam(group, records), STATUS_DONE);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{c.message});
  EXPECT_DOUBLE_EQ(runData->averageLength, 10.0);
  EXPECT_DOUBLE_EQ(FuzzParam, 0.2);
  const size_t expected =
      c.recordsAfterIt ? group.size() : position + (c.recordOfTheFailingCurve ? 1 : 0);
  ASSERT_EQ(records.size(), expected);
  for (const CQvrEntityContainer* record : records) {
    if (record->copy->entity == lines[2]) {
      EXPECT_TRUE(record->samples->empty());
      EXPECT_EQ(record->searchRadius, 0.0);
    } else {
      EXPECT_EQ(record->samples->size(), 12u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Failures, SamplingFailureTest, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                           return info.param.name;
                         });

// Closed curves other than the circle end where they start: that point is sampled twice.
TEST_F(SamplingTest, AFullEllipseIsSampledAtItsStartTwice) {
  AcDbEllipse* ellipse = curves.Keep(
      new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5));
  SampleList samples;
  double radius = 0.0;
  runData->SampleCurve(ellipse, 5, samples, radius);
  std::vector<AcGePoint3d> got = ToVector(samples);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_TRUE(Near(got[0], 4, 0));
  EXPECT_TRUE(Near(got[1], 0, 2));
  EXPECT_TRUE(Near(got[2], -4, 0));
  EXPECT_TRUE(Near(got[3], 0, -2));
  EXPECT_TRUE(Near(got[4], 4, 0));
  double quarter = 0.0;
  ellipse->getDistAtParam(kPi / 2, quarter);
  EXPECT_NEAR(radius, 0.925 * quarter, 1e-9);
}

TEST_F(SamplingTest, CollectsSamplesWithTheirOwnersAndFlattensThem) {
  AcDbLine* a = Line(0, 0, 4, 0);
  AcDbLine* b = Line(0, 5, 0, 7);
  AddToGroup(a);
  AddToGroup(b);
  runData->sampleDivisor = 10.0;
  runData->ComputeFuzzParam(group, records);
  // A sample off the plane would spoil the grid's distances.
  records.front()->samples->front().z = 3.0;
  SampleVector samples;
  OwnerVector owners;
  runData->CollectSamples(records, samples, owners);
  ASSERT_EQ(samples.size(), owners.size());
  size_t expected = 0;
  size_t index = 0;
  for (const CQvrEntityContainer* record : records) {
    for (const AcGePoint3d& sample : *record->samples) {
      ASSERT_LT(index, samples.size());
      EXPECT_EQ(owners[index], record->copy);
      EXPECT_EQ(samples[index].x, sample.x);
      EXPECT_EQ(samples[index].y, sample.y);
      EXPECT_EQ(samples[index].z, 0.0);
      ++index;
    }
    expected += record->samples->size();
  }
  EXPECT_EQ(samples.size(), expected);

  SampleVector query = {AcGePoint3d(9, 9, 9)};
  runData->CollectQueryPoints(records.front(), query);
  ASSERT_EQ(query.size(), records.front()->samples->size());
  EXPECT_EQ(query.front().z, 0.0);
  EXPECT_EQ(query.front().x, records.front()->samples->front().x);
}

}  // namespace
