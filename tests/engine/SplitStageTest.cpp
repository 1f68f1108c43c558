// The split stage of a plane group: which curves are cut where, what is handed over, and
// that a stop or a failure leaves nothing of the stage behind.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "SplitPoints.h"

namespace {

struct XY {
  double x, y;
};

// A line (x1, y1, x2, y2), a circle (cx, cy, r) or an arc (cx, cy, r, start, end).
struct CurveSpec {
  enum Kind { kLine, kCircle, kArc } kind;
  double v[5];
};

CurveSpec L(double x1, double y1, double x2, double y2) {
  return {CurveSpec::kLine, {x1, y1, x2, y2, 0}};
}
CurveSpec C(double cx, double cy, double r) { return {CurveSpec::kCircle, {cx, cy, r, 0, 0}}; }
CurveSpec A(double cx, double cy, double r, double s, double e) {
  return {CurveSpec::kArc, {cx, cy, r, s, e}};
}

AcDbCurve* MakeCurve(const CurveSpec& s) {
  switch (s.kind) {
    case CurveSpec::kLine:
      return new AcDbLine(AcGePoint3d(s.v[0], s.v[1], 0), AcGePoint3d(s.v[2], s.v[3], 0));
    case CurveSpec::kCircle:
      return new AcDbCircle(AcGePoint3d(s.v[0], s.v[1], 0), AcGeVector3d::kZAxis, s.v[2]);
    case CurveSpec::kArc:
      return new AcDbArc(AcGePoint3d(s.v[0], s.v[1], 0), AcGeVector3d::kZAxis, s.v[2], s.v[3],
                         s.v[4]);
  }
  return nullptr;
}

double LengthOf(const AcDbCurve* curve) {
  double endParam = 0.0, length = 0.0;
  curve->getEndParam(endParam);
  curve->getDistAtParam(endParam, length);
  return length;
}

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

bool LiesOn(const AcDbCurve* curve, const AcGePoint3d& p, double tol = 1e-9) {
  AcGePoint3d q;
  return curve->getClosestPointTo(p, q, false) == Acad::eOk && q.distanceTo(p) <= tol;
}

class SplitStageTest : public EngineTest {
 protected:
  void TearDown() override {
    DeletePieces();
    EngineTest::TearDown();
  }

  const EntityCopy* Add(AcDbEntity* entity) {
    const EntityCopy* copy = InsertEntityCopy(table, AcDbObjectId::kNull, entity);
    group.insert(copy);
    return copy;
  }
  std::vector<AcDbCurve*> AddAll(const std::vector<CurveSpec>& specs) {
    std::vector<AcDbCurve*> made;
    for (const CurveSpec& s : specs) {
      made.push_back(curves.Keep(MakeCurve(s)));
      Add(made.back());
    }
    return made;
  }

  int Split() { return runData->SplitCurves(group, pieceList, *runData->splitOriginals); }

  void DeletePieces() {
    for (AcDbCurve* piece : pieceList) delete piece;
    pieceList.clear();
  }

  bool Replaced(const AcDbEntity* entity) const {
    for (const EntityCopy* copy : *runData->splitOriginals)
      if (copy->entity == entity) return true;
    return false;
  }
  bool InGroup(const AcDbEntity* entity) const {
    for (const EntityCopy* copy : group)
      if (copy->entity == entity) return true;
    return false;
  }

  // The pieces that lie on an original: ends and middle on it.
  std::vector<AcDbCurve*> PiecesOf(const AcDbCurve* original) const {
    std::vector<AcDbCurve*> found;
    for (AcDbCurve* piece : pieceList) {
      double sp = 0, ep = 0;
      piece->getStartParam(sp);
      piece->getEndParam(ep);
      AcGePoint3d mid;
      piece->getPointAtParam((sp + ep) / 2, mid);
      if (LiesOn(original, StartOf(piece)) && LiesOn(original, EndOf(piece)) &&
          LiesOn(original, mid))
        found.push_back(piece);
    }
    return found;
  }

  // What the group's curves are after the stage: the pieces and the curves left whole.
  std::vector<AcDbCurve*> Result() const {
    std::vector<AcDbCurve*> all(pieceList.begin(), pieceList.end());
    for (const EntityCopy* copy : group) all.push_back(AcDbCurve::cast(copy->entity));
    return all;
  }

  EntityCopyTable table;
  EntityCopySet group;
  PieceList pieceList;
};

// Pieces expected for a curve: 0 stays whole, k is cut into k pieces, kEither is left to
// the host (a cut at a point that projects onto its own end).
const int kEither = -1;

struct SplitCase {
  const char* name;
  std::vector<CurveSpec> curves;
  std::vector<int> pieces;    // per curve
  std::vector<XY> cutPoints;  // every inner piece end of a cut curve is one of them
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

const double kR24 = std::sqrt(24.0);

const SplitCase kSplitCases[] = {
    {"CrossingLines", {L(0, 0, 10, 10), L(0, 10, 10, 0)}, {2, 2}, {{5, 5}}},
    {"SharedEndPoint", {L(0, 0, 10, 0), L(0, 0, 0, 10)}, {0, 0}, {}},
    {"T", {L(0, 0, 10, 0), L(5, 0, 5, 5)}, {2, 0}, {{5, 0}}},
    // FuzzParam is 7.45 x 0.02 = 0.149: a gap of 0.1 still cuts the bar below.
    {"NearMissInsideFuzzParam", {L(0, 0, 10, 0), L(5, 0.1, 5, 5)}, {2, kEither}, {{5, 0}}},
    // FuzzParam 0.147: a gap of 0.3 cuts nothing.
    {"NearMissBeyondFuzzParam", {L(0, 0, 10, 0), L(5, 0.3, 5, 5)}, {0, 0}, {}},
    {"CircleAndLine", {C(0, 0, 5), L(-10, 1, 10, 1)}, {2, 3}, {{-kR24, 1}, {kR24, 1}}},
    {"TangentCircle", {C(0, 0, 5), L(-10, 5, 10, 5)}, {0, 2}, {{0, 5}}},
    {"TwoCrossingCircles", {C(0, 0, 5), C(6, 0, 5)}, {2, 2}, {{3, 4}, {3, -4}}},
    {"ArcAcrossALine", {A(0, 0, 5, 0, kPi), L(-10, 3, 10, 3)}, {3, 3}, {{-4, 3}, {4, 3}}},
    // The long line's samples lie 4.55 apart, its radius 4.2; the short one has only its
    // ends, radius 1.85, which reach none of the long line's samples. The crossing still
    // cuts both.
    {"AsymmetricNeighboursCrossing",
     {L(0, 0, 100, 0), L(2.27, -0.5, 2.27, 1.5)},
     {2, 2},
     {{2.27, 0}}},
    // The short line's end lies within FuzzParam (1.02) of the long one, but only the long
    // line has the other as a neighbour: its own ends are projected, the short line's not.
    {"AsymmetricNeighboursNearMiss", {L(0, 0, 100, 0), L(2.27, 0.5, 2.27, 2.5)}, {0, 0}, {}},
    {"ParallelLinesApart", {L(0, 0, 10, 0), L(0, 1, 10, 1)}, {0, 0}, {}},
};

class SplitCaseTest : public SplitStageTest, public testing::WithParamInterface<SplitCase> {};

TEST_P(SplitCaseTest, CutsWhereTheCurvesTouchOrCross) {
  const SplitCase& c = GetParam();
  std::vector<AcDbCurve*> made = AddAll(c.curves);
  const size_t groupBefore = group.size();
  EXPECT_EQ(Split(), STATUS_DONE);

  size_t expectedPieces = 0, replaced = 0;
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE("curve " + std::to_string(i));
    const AcDbCurve* curve = made[i];
    std::vector<AcDbCurve*> pieces = PiecesOf(curve);
    const bool cut = Replaced(curve);
    // A replaced copy leaves the group; a whole curve stays in it.
    EXPECT_NE(cut, InGroup(curve));
    if (c.pieces[i] == 0) {
      EXPECT_FALSE(cut);
    } else if (c.pieces[i] > 0) {
      EXPECT_TRUE(cut);
      EXPECT_EQ(pieces.size(), static_cast<size_t>(c.pieces[i]));
    }
    if (!cut) continue;
    ++replaced;
    expectedPieces += pieces.size();
    double total = 0;
    for (const AcDbCurve* piece : pieces) {
      total += LengthOf(piece);
      for (const AcGePoint3d& end : {StartOf(piece), EndOf(piece)}) {
        if (end.distanceTo(StartOf(curve)) < 1e-9 || end.distanceTo(EndOf(curve)) < 1e-9) continue;
        bool known = false;
        for (const XY& p : c.cutPoints) known = known || Near(end, p.x, p.y, 1e-9);
        EXPECT_TRUE(known) << "a cut at " << end.x << ", " << end.y;
      }
    }
    EXPECT_NEAR(total, LengthOf(curve), 1e-9);
  }
  EXPECT_EQ(runData->splitOriginals->size(), replaced);
  EXPECT_EQ(pieceList.size(), expectedPieces);
  EXPECT_EQ(group.size(), groupBefore - replaced);
  EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Examples, SplitCaseTest, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                           return info.param.name;
                         });

// The asymmetric examples rest on who finds whom: checked on the records themselves.
TEST_F(SplitStageTest, TheShortLineOfTheAsymmetricExamplesFindsNoNeighbour) {
  AcDbCurve* longLine = curves.Keep(MakeCurve(L(0, 0, 100, 0)));
  AcDbCurve* shortLine = curves.Keep(MakeCurve(L(2.27, 0.5, 2.27, 2.5)));
  Add(longLine);
  Add(shortLine);
  runData->sampleDivisor = std::pow(2.0, 0.1) + 9.0;
  RecordList records;
  runData->ComputeFuzzParam(group, records);
  ASSERT_EQ(records.size(), 2u);
  const CQvrEntityContainer* ofLong =
      records.front()->copy->entity == longLine ? records.front() : records.back();
  const CQvrEntityContainer* ofShort = ofLong == records.front() ? records.back() : records.front();
  double nearest = 1e300;
  for (const AcGePoint3d& a : *ofLong->samples)
    for (const AcGePoint3d& b : *ofShort->samples) nearest = std::min(nearest, a.distanceTo(b));
  EXPECT_GT(nearest, ofShort->searchRadius);
  EXPECT_LE(nearest, ofLong->searchRadius);
  EXPECT_NEAR(FuzzParam, 1.02, 1e-12);
  for (CQvrEntityContainer* record : records) delete record;
}

// Every crossing that remains between the stage's curves lies at an end of both; whole
// circles are left out, since the next stage drops them.
void ExpectNoCrossingsButAtEnds(const std::vector<AcDbCurve*>& result, double tol) {
  for (size_t i = 0; i < result.size(); ++i) {
    if (result[i]->isA() == AcDbCircle::desc()) continue;
    for (size_t j = i + 1; j < result.size(); ++j) {
      if (result[j]->isA() == AcDbCircle::desc()) continue;
      AcGePoint3dArray points;
      result[i]->intersectWith(result[j], AcDb::kOnBothOperands, points, 0, 0);
      for (int k = 0; k < points.length(); ++k) {
        const AcGePoint3d& p = points[k];
        const bool atEndOfI =
            p.distanceTo(StartOf(result[i])) <= tol || p.distanceTo(EndOf(result[i])) <= tol;
        const bool atEndOfJ =
            p.distanceTo(StartOf(result[j])) <= tol || p.distanceTo(EndOf(result[j])) <= tol;
        EXPECT_TRUE(atEndOfI && atEndOfJ)
            << "curves " << i << " and " << j << " still cross at " << p.x << ", " << p.y;
      }
    }
  }
}

struct SceneCase {
  const char* name;
  unsigned seed;  // 0: the square grid with a circle, an arc and a diagonal
};
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

class ValidatingSplitTest : public SplitStageTest, public testing::WithParamInterface<SceneCase> {
 protected:
  std::vector<CurveSpec> Scene(unsigned seed) {
    std::vector<CurveSpec> specs;
    if (seed == 0) {
      for (int k = 0; k <= 5; ++k) {
        specs.push_back(L(0, 2.0 * k, 10, 2.0 * k));
        specs.push_back(L(2.0 * k, 0, 2.0 * k, 10));
      }
      specs.push_back(C(5, 5, 3.3));
      specs.push_back(A(5, 5, 4.1, 0.3, 2.5));
      specs.push_back(L(0, 0.3, 10, 9.7));
      return specs;
    }
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coord(0.0, 100.0), radius(3.0, 25.0),
        angle(0.0, 2 * kPi);
    for (int k = 0; k < 40; ++k)
      specs.push_back(L(coord(random), coord(random), coord(random), coord(random)));
    for (int k = 0; k < 12; ++k)
      specs.push_back(
          A(coord(random), coord(random), radius(random), angle(random), angle(random)));
    for (int k = 0; k < 4; ++k) specs.push_back(C(coord(random), coord(random), radius(random)));
    return specs;
  }
};

TEST_P(ValidatingSplitTest, LeavesNoCrossingButAtPieceEndsAndLosesNoLength) {
  std::vector<AcDbCurve*> made = AddAll(Scene(GetParam().seed));
  double before = 0;
  for (const AcDbCurve* c : made) before += LengthOf(c);
  Split();
  ASSERT_FALSE(pieceList.empty());
  std::vector<AcDbCurve*> result = Result();
  double after = 0;
  for (const AcDbCurve* c : result) after += LengthOf(c);
  EXPECT_NEAR(after, before, 1e-9 * before);
  // Split points closer than e to each other are one: a crossing may sit up to e from the
  // cut that stands for it.
  ExpectNoCrossingsButAtEnds(result, std::max(1e-7, 2 * FuzzParam * 0.01));
  EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Scenes, ValidatingSplitTest,
                         testing::Values(SceneCase{"GridWithCircleArcAndDiagonal", 0},
                                         SceneCase{"Random1", 1}, SceneCase{"Random2", 2},
                                         SceneCase{"Random3", 3}, SceneCase{"Random4", 4}),
                         [](const testing::TestParamInfo<SceneCase>& info) {
                           return info.param.name;
                         });

TEST_F(SplitStageTest, PiecesArriveGroupedByCurveInAscendingAddressOrder) {
  std::vector<AcDbCurve*> made = AddAll({L(0, 0, 10, 10), L(0, 10, 10, 0), L(0, 5, 10, 5)});
  Split();
  ASSERT_EQ(runData->splitOriginals->size(), 3u);
  const EntityCopy* previous = nullptr;
  PieceList::const_iterator piece = pieceList.begin();
  for (const EntityCopy* original : *runData->splitOriginals) {
    if (previous != nullptr) {
      EXPECT_LT(reinterpret_cast<std::uintptr_t>(previous->entity),
                reinterpret_cast<std::uintptr_t>(original->entity));
    }
    previous = original;
    const AcDbCurve* curve = AcDbCurve::cast(original->entity);
    // The pieces of one curve follow each other, from its start to its end.
    ASSERT_NE(piece, pieceList.end());
    EXPECT_TRUE(StartOf(*piece).isEqualTo(StartOf(curve)));
    AcGePoint3d end = EndOf(*piece);
    ++piece;
    while (piece != pieceList.end() && StartOf(*piece).isEqualTo(end) &&
           LiesOn(curve, EndOf(*piece))) {
      end = EndOf(*piece);
      ++piece;
    }
    EXPECT_TRUE(end.isEqualTo(EndOf(curve)));
  }
  EXPECT_EQ(piece, pieceList.end());
}

// Raises the cancel flag or throws at the n-th call of one of a line's queries.
struct Tripwire {
  enum Query { kStartParam, kIntersect, kSplit } query = kStartParam;
  enum Action { kCancel, kThrowInt, kThrowError } action = kCancel;
  long tripAt = 0;  // 0: never
  long calls = 0;
  void Tick(Query q) {
    if (q != query || ++calls != tripAt) return;
    if (action == kCancel) g_bCancel.store(1);
    if (action == kThrowInt) throw 42;
    if (action == kThrowError) throw std::runtime_error("host failure");
  }
};

class TripLine : public AcDbLine {
 public:
  TripLine(const CurveSpec& s, Tripwire* wire)
      : AcDbLine(AcGePoint3d(s.v[0], s.v[1], 0), AcGePoint3d(s.v[2], s.v[3], 0)), m_wire(wire) {}
  using AcDbLine::getSplitCurves;
  Acad::ErrorStatus getStartParam(double& param) const override {
    m_wire->Tick(Tripwire::kStartParam);
    return AcDbLine::getStartParam(param);
  }
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                  AcGePoint3dArray& points, Adesk::GsMarker a = 0,
                                  Adesk::GsMarker b = 0) const override {
    m_wire->Tick(Tripwire::kIntersect);
    return AcDbLine::intersectWith(other, type, points, a, b);
  }
  Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray& points,
                                   AcDbVoidPtrArray& segments) const override {
    m_wire->Tick(Tripwire::kSplit);
    return AcDbCurve::getSplitCurves(points, segments);
  }

 private:
  Tripwire* m_wire;
};

struct StopCase {
  const char* name;
  Tripwire::Query query;
  Tripwire::Action action;
  long tripAt;
  bool throwsCancel;
  size_t originalsHandedOver;  // copies in splitOriginals when the stage is left
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

const StopCase kStopCases[] = {
    // The first poll, after the first record's neighbours.
    {"StopWhileFindingNeighbours", Tripwire::kStartParam, Tripwire::kCancel, 2, true, 0},
    {"StopWhileGatheringSplitPoints", Tripwire::kIntersect, Tripwire::kCancel, 2, true, 0},
    // After the first cut curve: its pieces and its copy are already handed over.
    {"StopWhileCutting", Tripwire::kSplit, Tripwire::kCancel, 1, true, 1},
    {"StopAtTheLastCut", Tripwire::kSplit, Tripwire::kCancel, 6, true, 6},
    // Another integer ends the stage quietly.
    {"OtherIntegerWhileCutting", Tripwire::kSplit, Tripwire::kThrowInt, 2, false, 1},
};

class SplitStopTest : public SplitStageTest, public testing::WithParamInterface<StopCase> {
 protected:
  // Three lines across three: every line is cut three times.
  void MakeHash() {
    for (int k = 1; k <= 3; ++k) {
      Add(curves.Keep(new TripLine(L(0, 2.0 * k, 8, 2.0 * k), &wire)));
      Add(curves.Keep(new TripLine(L(2.0 * k, 0, 2.0 * k, 8), &wire)));
    }
  }
  Tripwire wire;
};

TEST_P(SplitStopTest, FreesTheStageAndHandsOverOnlyWhatItFinished) {
  const StopCase& c = GetParam();
  MakeHash();
  const size_t groupBefore = group.size();
  const long ownEntities = arxLiveTemporaryEntities();
  wire.query = c.query;
  wire.action = c.action;
  wire.tripAt = c.tripAt;
  bool threw = false;
  try {
    Split();
  } catch (int code) {
    threw = true;
    EXPECT_EQ(code, CANCEL_CODE);
  }
  EXPECT_EQ(threw, c.throwsCancel);
  EXPECT_EQ(runData->splitOriginals->size(), c.originalsHandedOver);
  // Every piece alive is one handed over: four for each line cut so far.
  EXPECT_EQ(pieceList.size(), 4 * c.originalsHandedOver);
  EXPECT_EQ(arxLiveTemporaryEntities(), ownEntities + static_cast<long>(pieceList.size()));
  // A stopped stage leaves the group to the driver's handler as it was.
  if (threw) {
    EXPECT_EQ(group.size(), groupBefore);
  }
  EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Points, SplitStopTest, testing::ValuesIn(kStopCases),
                         [](const testing::TestParamInfo<StopCase>& info) {
                           return info.param.name;
                         });

TEST_F(SplitStageTest, AHostFailureWhileCuttingReachesTheCallerAndLeavesNoPiece) {
  Tripwire wire;
  for (int k = 1; k <= 3; ++k) {
    Add(curves.Keep(new TripLine(L(0, 2.0 * k, 8, 2.0 * k), &wire)));
    Add(curves.Keep(new TripLine(L(2.0 * k, 0, 2.0 * k, 8), &wire)));
  }
  const long ownEntities = arxLiveTemporaryEntities();
  wire.query = Tripwire::kSplit;
  wire.action = Tripwire::kThrowError;
  wire.tripAt = 3;
  EXPECT_THROW(Split(), std::runtime_error);
  EXPECT_EQ(runData->splitOriginals->size(), 2u);
  EXPECT_EQ(arxLiveTemporaryEntities(), ownEntities + static_cast<long>(pieceList.size()));
}

TEST_F(SplitStageTest, AFailingIntersectionIsReportedAndTheOtherPairsStillSplit) {
  Tripwire wire;
  wire.query = Tripwire::kIntersect;
  wire.action = Tripwire::kThrowError;
  wire.tripAt = 1;
  Add(curves.Keep(new TripLine(L(0, 0, 10, 10), &wire)));
  Add(curves.Keep(MakeCurve(L(0, 10, 10, 0))));
  AcDbCurve* b = curves.Keep(MakeCurve(L(20, 0, 30, 10)));
  AcDbCurve* c = curves.Keep(MakeCurve(L(20, 10, 30, 0)));
  Add(b);
  Add(c);
  Split();
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Error 17.004"});
  EXPECT_TRUE(Replaced(b));
  EXPECT_TRUE(Replaced(c));
  EXPECT_EQ(PiecesOf(b).size(), 2u);
  EXPECT_EQ(PiecesOf(c).size(), 2u);
}

// The second projection of a pair fails: the first one stays in the pair set.
class SecondProjectionThrowsLine : public AcDbLine {
 public:
  SecondProjectionThrowsLine() : AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)) {}
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& onCurve,
                                      bool extend) const override {
    if (++m_calls == 2) throw std::runtime_error("no projection");
    return AcDbLine::getClosestPointTo(given, onCurve, extend);
  }

 private:
  mutable int m_calls = 0;
};

TEST_F(SplitStageTest, AFailingProjectionIsReportedAndKeepsWhatItFound) {
  FuzzParam = 1.0;
  const EntityCopy* bar = Add(curves.Keep(new SecondProjectionThrowsLine()));
  CurveEnds ends = {AcGePoint3d(3, 0.5, 0), AcGePoint3d(7, 0.5, 0)};
  SplitPointSetPtr pairSet;
  EXPECT_EQ(runData->AddEndPointSplits(ends, bar, pairSet), STATUS_DONE);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Error 17.004"});
  ASSERT_TRUE(pairSet);
  ASSERT_EQ(pairSet->size(), 1u);
  EXPECT_TRUE(Near(*pairSet->begin(), 3, 0));
}

TEST_F(SplitStageTest, MergingGivesEveryPointOfAPairToBothCurvesAndReleasesTheSet) {
  const EntityCopy* a = Add(curves.Keep(MakeCurve(L(0, 0, 10, 0))));
  const EntityCopy* b = Add(curves.Keep(MakeCurve(L(5, -5, 5, 5))));
  CQvrEntityContainer record(a, new SampleList(), 0.0);
  SplitPointMap map;
  SplitPointSetPtr pairSet = boost::make_shared<SplitPointSet>();
  pairSet->insert(AcGePoint3d(5, 0, 0));
  runData->MergeSplitPoints(pairSet, &record, b, map);
  EXPECT_FALSE(pairSet);
  pairSet = boost::make_shared<SplitPointSet>();
  pairSet->insert(AcGePoint3d(7, 0, 0));
  runData->MergeSplitPoints(pairSet, &record, b, map);
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map[a]->size(), 2u);
  EXPECT_EQ(map[b]->size(), 2u);
}

TEST_F(SplitStageTest, EndPointProjectionsWithinFuzzParamOnly) {
  FuzzParam = 0.5;
  const EntityCopy* bar = Add(curves.Keep(MakeCurve(L(0, 0, 10, 0))));
  CurveEnds ends = {AcGePoint3d(3, 0.4, 0), AcGePoint3d(7, 0.6, 0)};
  SplitPointSetPtr pairSet;
  runData->AddEndPointSplits(ends, bar, pairSet);
  ASSERT_TRUE(pairSet);
  ASSERT_EQ(pairSet->size(), 1u);
  EXPECT_TRUE(Near(*pairSet->begin(), 3, 0));

  // Exactly FuzzParam away still counts; nothing within reach leaves the set unmade.
  SplitPointSetPtr both;
  CurveEnds distant = {AcGePoint3d(3, 0.75, 0), AcGePoint3d(-1, 0, 0)};
  FuzzParam = 1.0;
  runData->AddEndPointSplits(distant, bar, both);
  ASSERT_TRUE(both);
  EXPECT_EQ(both->size(), 2u);
  FuzzParam = 0.1;
  SplitPointSetPtr unmade;
  runData->AddEndPointSplits(distant, bar, unmade);
  EXPECT_FALSE(unmade);

  // An end left out is not projected, however near it lies.
  FuzzParam = 1.0;
  SplitPointSetPtr startOnly, endOnly;
  runData->AddEndPointSplits(distant, bar, startOnly, true, false);
  ASSERT_TRUE(startOnly);
  ASSERT_EQ(startOnly->size(), 1u);
  EXPECT_TRUE(Near(*startOnly->begin(), 3, 0));
  runData->AddEndPointSplits(distant, bar, endOnly, false, true);
  ASSERT_TRUE(endOnly);
  ASSERT_EQ(endOnly->size(), 1u);
  EXPECT_TRUE(Near(*endOnly->begin(), 0, 0));
}

}  // namespace
