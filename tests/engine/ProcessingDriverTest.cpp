// The processing driver: whole runs over picked objects, plane group by plane group, what
// they append, what they report, and that every way out of a run, a stop or a failure
// included, leaves no temporary entity, no copy table and no picked id behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <boost/thread/thread.hpp>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "AllocationFailure.h"
#include "DebugOutputCapture.h"
#include "EngineFixture.h"
#include "OutlineTestShapes.h"
#include "ProcessingDriver.h"
#include "SettingsData.h"
#include "acedads.h"

namespace {

// Raises the cancel flag when the calling thread writes the chosen debugger line for the
// chosen time, the way the main dialog raises it while the worker runs.
class StopOnDebugLine {
 public:
  // Keeps the pointer to the text without copying it, so the text must outlive the object; the
  // callers' string literals do. Only lines written by the constructing thread count, so the
  // object must be made on the thread that runs the selection.
  StopOnDebugLine(const char* text, int occurrence)
      : m_text(text), m_occurrence(occurrence), m_thread(GetCurrentThreadId()) {
    // Set before the handler is registered, because the handler finds its object through this
    // pointer. There is one slot, so two of these objects must not be alive at once.
    Active() = this;
    m_handler = AddVectoredExceptionHandler(1, &StopOnDebugLine::Handler);
  }
  ~StopOnDebugLine() {
    // Unregisters first and clears the pointer second, the reverse of the constructor, so a
    // handler call never meets a dead object.
    RemoveVectoredExceptionHandler(m_handler);
    Active() = nullptr;
  }
  StopOnDebugLine(const StopOnDebugLine&) = delete;
  StopOnDebugLine& operator=(const StopOnDebugLine&) = delete;

 private:
  // Debugger output arrives wide, narrow, or wide followed by its narrow form.
  static LONG CALLBACK Handler(EXCEPTION_POINTERS* info) {
    // Debugger output is raised as an exception on the writing thread, so this runs in the middle
    // of the run under test. Every path returns EXCEPTION_CONTINUE_SEARCH: the handler only
    // listens, and other listeners still get the line.
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    StopOnDebugLine* self = Active();
    const bool wide = record->ExceptionCode == 0x4001000A;
    const bool narrow = record->ExceptionCode == 0x40010006;
    if ((!wide && !narrow) || self == nullptr || GetCurrentThreadId() != self->m_thread ||
        record->NumberParameters < 2) {
      return EXCEPTION_CONTINUE_SEARCH;
    }
    std::string text;
    if (wide) {
      const wchar_t* w = reinterpret_cast<const wchar_t*>(record->ExceptionInformation[1]);
      // Characters outside ASCII become '?', which is enough for a search with plain ASCII texts.
      for (; w != nullptr && *w != 0; ++w) text.push_back(*w < 128 ? static_cast<char>(*w) : '?');
      // Remembers that the narrow form of the same line may follow. Counting both would make the
      // second occurrence come up already at the first line.
      self->m_skipNarrow = true;
    } else if (self->m_skipNarrow) {
      self->m_skipNarrow = false;
      return EXCEPTION_CONTINUE_SEARCH;
    } else {
      const char* n = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
      if (n != nullptr) text = n;
    }
    // The counter moves on a matching line only. Comparing for equality raises the flag once: with
    // occurrence 2 the first match leaves m_seen at 1, the second raises the flag, and a third
    // does nothing.
    if (text.find(self->m_text) != std::string::npos && ++self->m_seen == self->m_occurrence)
      g_bCancel.store(1);
    return EXCEPTION_CONTINUE_SEARCH;
  }
  // A function-local static gives the static handler its object, since a vectored handler gets no
  // user pointer.
  static StopOnDebugLine*& Active() {
    static StopOnDebugLine* active = nullptr;
    return active;
  }

  const char* m_text;
  int m_occurrence;
  int m_seen = 0;
  bool m_skipNarrow = false;
  DWORD m_thread;
  PVOID m_handler = nullptr;
};

// A copy of what the tests compare, holding no entity pointer, so it stays valid after the entity
// is closed.
struct PolylineInfo {
  bool closed = false;
  unsigned int vertices = 0;
  double area = 0.0;  // signed, in the polyline's own plane
  // Starts at a value no real width has, so a width that was not read cannot pass for one.
  double width = -1.0;
  AcCmColor color;
  AcGeVector3d normal;
  std::vector<AcGePoint3d> points;  // world
};

const wchar_t kNoClosedArea[] = L"Closed area was not found!";

// Waits for a thread while dispatching this thread's messages, as the main dialog does:
// a message box of the worker is owned by the host's main window, whose thread must not
// stop answering.
void JoinDispatching(boost::thread& thread) {
  HANDLE handle = thread.native_handle();
  for (;;) {
    // With one handle, WAIT_OBJECT_0 means the thread ended and WAIT_OBJECT_0 + 1 means messages
    // are waiting. Any other result, a failed wait included, also leaves the loop and goes to the
    // plain join.
    const DWORD woke = MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT);
    if (woke != WAIT_OBJECT_0 + 1) break;
    MSG msg;
    // Empties the whole queue before waiting again: the wait wakes for new input only, so a
    // message left behind here could stay unanswered.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  thread.join();
}

// The tests collect ids in picks and call Run, which hands them over, runs the driver and checks
// for leftovers. What was appended is then read back with Polylines, and what was reported with
// Messages.
class ProcessingDriverTest : public EngineTest {
 protected:
  // Adds the entity to the drawing and records its id. The picks stay until a test clears them, so
  // one selection can be run several times.
  AcDbObjectId Pick(AcDbEntity* entity) {
    const AcDbObjectId id = AddToModelSpace(entity);
    picks.push_back(id);
    return id;
  }
  void PickSquare(double x, double y, double side, double z = 0.0) {
    // Corners run counterclockwise from the lower left. The index (i + 1) % 4 joins the last
    // corner to the first, so four separate lines share exact end points.
    const double c[4][2] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    for (int i = 0; i < 4; ++i) {
      Pick(new AcDbLine(AcGePoint3d(c[i][0], c[i][1], z),
                        AcGePoint3d(c[(i + 1) % 4][0], c[(i + 1) % 4][1], z)));
    }
  }
  AcDbObjectId PickCircle(double cx, double cy, double r) {
    return Pick(new AcDbCircle(AcGePoint3d(cx, cy, 0), AcGeVector3d::kZAxis, r));
  }

  // One run over what was picked, as the worker runs it. With failAt > 0 the run's
  // failAt-th allocation fails; with failAt < 0 the run's allocations are counted.
  void Run(long failAt = 0) {
    // Filled anew for each run, because a run empties pickedIds on its way out.
    runData->pickedIds->assign(picks.begin(), picks.end());
    int status = 0;
    if (failAt != 0) {
      // A negative failAt becomes 0, which lets the allocations be counted without one failing.
      // The object lives only in this block, so the checks below allocate normally again.
      AllocationFailure failure(failAt > 0 ? failAt : 0);
      status = ProcessSelection(runData.get());
      // Read while the failure object is still alive, before any further work of the test can
      // allocate.
      counted = AllocationFailure::Counted();
    } else {
      status = ProcessSelection(runData.get());
    }
    // A stop or a failed allocation must also end in STATUS_DONE, so this holds for every use of
    // Run.
    EXPECT_EQ(status, STATUS_DONE);
    ExpectRunLeftNothing();
  }
  void ExpectRunLeftNothing() {
    EXPECT_EQ(runData->entityCopies, nullptr);
    EXPECT_TRUE(runData->pickedIds->empty());
    EXPECT_TRUE(runData->splitOriginals->empty());
    // Compared with the count at the start of the test, so entities that existed earlier do not
    // matter.
    EXPECT_EQ(arxLiveTemporaryEntities(), liveAtStart) << "a temporary entity outlived the run";
  }

  // The polylines of model space, in the order they were appended.
  std::vector<PolylineInfo> Polylines() {
    std::vector<PolylineInfo> found;
    AcDbBlockTable* table = nullptr;
    // A table that cannot be opened gives an empty list. Tests that expect no polyline would not
    // notice this, but those that expect one fail.
    if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return found;
    AcDbBlockTableRecord* space = nullptr;
    if (table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead) == Acad::eOk) {
      AcDbBlockTableRecordIterator* it = nullptr;
      space->newIterator(it);
      for (; it != nullptr && !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
        // Picked lines, circles and other entities also lie in model space. The cast returns null
        // for them, and they are closed below without being recorded. A picked polyline would be
        // listed too.
        if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity)) {
          PolylineInfo info;
          info.closed = polyline->closed();
          info.vertices = polyline->numVerts();
          info.area = PolylineArea(polyline);
          polyline->getConstantWidth(info.width);
          info.color = polyline->color();
          info.normal = polyline->normal();
          for (unsigned int i = 0; i < info.vertices; ++i) {
            AcGePoint3d p;
            polyline->getPointAt(i, p);
            info.points.push_back(p);
          }
          found.push_back(info);
        }
        // Closed for every entity that was opened, polyline or not; one left open would block
        // later opening for write.
        entity->close();
      }
      delete it;
      space->close();
    }
    table->close();
    return found;
  }

  std::vector<AcDbObjectId> picks;
  long counted = 0;  // allocations of the last counting run
};

TEST_F(ProcessingDriverTest, ASquareBecomesAClosedPolylineWithTheSettingsColourAndWidth) {
  // The lowest byte is red: 0x00302010 gives red 0x10, green 0x20 and blue 0x30, as checked below.
  // Three different values expose a swapped order.
  g_pSettings->polylineColor = 0x00302010;
  g_pSettings->polylineWidth = 0.75;
  PickSquare(1, 2, 3);
  runData->resultCode = RESULT_OPEN;  // a previous run's
  Run();
  const std::vector<PolylineInfo> out = Polylines();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].closed);
  EXPECT_EQ(out[0].vertices, 4u);
  // The absolute value is taken because the sign depends only on the direction in which the
  // outline was walked. The side of 3 gives 9.
  EXPECT_NEAR(std::fabs(out[0].area), 9.0, 1e-9);
  EXPECT_DOUBLE_EQ(out[0].width, 0.75);
  EXPECT_TRUE(out[0].color.isByColor());
  EXPECT_EQ(out[0].color.red(), 0x10);
  EXPECT_EQ(out[0].color.green(), 0x20);
  EXPECT_EQ(out[0].color.blue(), 0x30);
  EXPECT_TRUE(out[0].normal.isEqualTo(AcGeVector3d::kZAxis));
  EXPECT_EQ(runData->resultCode, RESULT_CLOSED);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ProcessingDriverTest, ASingleCircleFindsNoClosedArea) {
  PickCircle(0, 0, 1);
  runData->resultCode = RESULT_CLOSED;  // cleared at the start of the run
  Run();
  EXPECT_TRUE(Polylines().empty());
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{kNoClosedArea}));
  EXPECT_EQ(runData->resultCode, 0u);
}

TEST_F(ProcessingDriverTest, TwoCrossingCirclesGiveTheOutlineOfTheirUnion) {
  PickCircle(0, 0, 1);
  PickCircle(1, 0, 1);
  Run();
  const std::vector<PolylineInfo> out = Polylines();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].closed);
  EXPECT_EQ(out[0].vertices, 3u);  // the two outer arcs, the left one cut at its leftmost point
  EXPECT_NEAR(std::fabs(out[0].area), 4 * kPi / 3 + std::sqrt(3.0) / 2, 1e-9);
  EXPECT_EQ(runData->resultCode, RESULT_CLOSED);
  EXPECT_TRUE(Messages().empty());
}

// The circle reaches further left than every node: the walk must still start outside.
TEST_F(ProcessingDriverTest, ABarThroughACircleGivesTheOutlineOfTheirUnion) {
  const double bar[4][2] = {{0, -1}, {4, -1}, {4, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    Pick(new AcDbLine(AcGePoint3d(bar[i][0], bar[i][1], 0),
                      AcGePoint3d(bar[(i + 1) % 4][0], bar[(i + 1) % 4][1], 0)));
  }
  PickCircle(0, 0, 1.5);
  Run();
  const std::vector<PolylineInfo> out = Polylines();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].closed);
  // The bar, the circle, less the half of the circle's strip |y| <= 1 that lies in the bar.
  const double halfStrip = 2 * (0.5 * std::sqrt(1.25) + 1.125 * std::asin(2.0 / 3.0));
  EXPECT_NEAR(std::fabs(out[0].area), 8 + 2.25 * kPi - halfStrip, 1e-9);
  EXPECT_EQ(runData->resultCode, RESULT_CLOSED);
  EXPECT_TRUE(Messages().empty());
}

// Three curves leave (0, 0) along one tangent: the walk keeps to the big semicircle.
TEST_F(ProcessingDriverTest, ASmallSemicircleInsideABigOneLeavesTheBigOneOutside) {
  Pick(new AcDbArc(AcGePoint3d(5, 0, 0), 5, 0, kPi));
  Pick(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  Pick(new AcDbArc(AcGePoint3d(1, 0, 0), 1, 0, kPi));
  Run();
  const std::vector<PolylineInfo> out = Polylines();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].closed);
  EXPECT_EQ(out[0].vertices, 3u);  // the diameter is cut where the small one ends
  EXPECT_NEAR(std::fabs(out[0].area), 12.5 * kPi, 1e-9);
  EXPECT_EQ(runData->resultCode, RESULT_CLOSED);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ProcessingDriverTest, AWholeCircleBesideAFigureContributesNothing) {
  PickSquare(0, 0, 2);
  // The circle spans x from 2 to 4, so it meets the square at (2, 1). One touching point does not
  // cut it into arcs that could enclose an area with the square.
  PickCircle(3, 1, 1);  // touches the square's right side at one point only
  PickCircle(10, 10, 1);
  Run();
  const std::vector<PolylineInfo> out = Polylines();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(std::fabs(out[0].area), 4.0, 1e-9);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ProcessingDriverTest, TwoParallelPlanesGiveOnePolylineEach) {
  PickSquare(0, 0, 2, 0.0);
  PickSquare(1, 1, 3, 5.0);
  DebugOutputCapture debug;
  Run();
  // Sorted by height, because the test does not rely on the order in which the plane groups are
  // processed. The comparison needs at least one point in each polyline.
  std::vector<PolylineInfo> out = Polylines();
  ASSERT_EQ(out.size(), 2u);
  std::sort(out.begin(), out.end(), [](const PolylineInfo& a, const PolylineInfo& b) {
    return a.points.front().z < b.points.front().z;
  });
  const double areas[] = {4.0, 9.0};
  const double heights[] = {0.0, 5.0};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(out[i].closed);
    EXPECT_NEAR(std::fabs(out[i].area), areas[i], 1e-9);
    for (const AcGePoint3d& p : out[i].points) EXPECT_NEAR(p.z, heights[i], 1e-9);
  }
  // One line per plane group; neither square holds a duplicate.
  EXPECT_EQ(debug.LinesWith("Erased: 0 objects.").size(), 2u);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ProcessingDriverTest, EveryGroupWritesItsErasedLineAlsoWithoutAnOutline) {
  PickSquare(0, 0, 2);
  // Runs against the direction of the side from (0, 0) to (2, 0), so the duplicate must be found
  // regardless of direction.
  Pick(new AcDbLine(AcGePoint3d(2, 0, 0), AcGePoint3d(0, 0, 0)));  // a copy of a side
  Pick(new AcDbLine(AcGePoint3d(0, 0, 7), AcGePoint3d(1, 0, 7)));  // alone in its plane
  DebugOutputCapture debug;
  Run();
  EXPECT_EQ(debug.LinesWith("Erased: ").size(), 2u);
  EXPECT_EQ(debug.LinesWith("Erased: 1 objects.").size(), 1u);
  EXPECT_EQ(debug.LinesWith("Erased: 0 objects.").size(), 1u);
  EXPECT_EQ(Polylines().size(), 1u);
  // The lone line's group reports the missing area even though the square's group produced an
  // outline in the same run.
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{kNoClosedArea}));
}

TEST_F(ProcessingDriverTest, TheLastGroupWithAnOutlineDecidesAndALaterRunStartsFromNone) {
  PickSquare(0, 0, 2);
  Run();
  EXPECT_EQ(runData->resultCode, RESULT_CLOSED);
  // Leaves the square and its outline in the drawing but takes them out of the next selection.
  // That is why one polyline is still found at the end.
  picks.clear();
  Pick(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  Run();
  EXPECT_EQ(runData->resultCode, 0u);
  EXPECT_EQ(Polylines().size(), 1u);
}

TEST_F(ProcessingDriverTest, NothingCopiedRunsNoPassAndShowsOnlyTheCopyError) {
  const AcDbObjectId id = Pick(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  AcDbObject* object = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForWrite), Acad::eOk);
  // The id stays in picks while its object is erased, so the driver gets a pick it cannot copy.
  // The missing "Closed area" message shows that no group was processed.
  object->erase();
  object->close();
  Run();
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"PointerObject error #1133"}));
}

TEST_F(ProcessingDriverTest, AnOutlineTheDrawingDidNotTakeGoesWithItsGroup) {
  PickSquare(0, 0, 2);
  // Without a target block the finished outline cannot be appended, which leaves the driver to
  // delete it.
  runData->modelSpaceId = AcDbObjectId::kNull;
  Run();  // no temporary entity outlives the run: the polyline was deleted
  EXPECT_TRUE(Polylines().empty());
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Error 402-36"}));
  EXPECT_EQ(runData->resultCode, 0u) << "nothing was appended";
}

TEST_F(ProcessingDriverTest, AnEmptyPickRunsNothing) {
  Run();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(runData->resultCode, 0u);
}

struct StopCase {
  const char* name;
  const char* line;  // the debugger line after which the stop is requested
  int occurrence;
  // Outlines expected to remain, one for each group finished before the stop.
  size_t polylines;
};
// Lets the test framework print a case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const StopCase& c) { return os << c.name; }

class DriverStopTest : public ProcessingDriverTest, public testing::WithParamInterface<StopCase> {};

// Three squares in three planes make three groups with one outline each, so the number of
// polylines tells how many groups were finished. A stop shows no message.
TEST_P(DriverStopTest, KeepsTheOutlinesOfFinishedGroupsAndLeavesNothingElse) {
  PickSquare(0, 0, 2, 0.0);
  PickSquare(1, 1, 3, 5.0);
  PickSquare(0, 0, 1, 9.0);
  {
    // The inner block removes the handler before the results are read, so debugger output of the
    // checks cannot raise the flag.
    StopOnDebugLine stop(GetParam().line, GetParam().occurrence);
    Run();
  }
  EXPECT_EQ(Polylines().size(), GetParam().polylines);
  EXPECT_TRUE(Messages().empty());
}

// The occurrence selects the group, as each chosen line comes once per group. "Erased:" at 2 stops
// the second group before its outline is appended, so only the first group's outline remains;
// "FirstNode" at 3 leaves two.
INSTANTIATE_TEST_SUITE_P(
    Points, DriverStopTest,
    testing::Values(StopCase{"SplitOfTheFirstGroup", "FuzzParam", 1, 0},
                    StopCase{"GraphOfTheFirstGroup", "Erased:", 1, 0},
                    StopCase{"SplitOfTheSecondGroup", "FuzzParam", 2, 1},
                    StopCase{"CleaningOfTheSecondGroup", "NumberOfQueryPoints", 2, 1},
                    StopCase{"GraphOfTheSecondGroup", "Erased:", 2, 1},
                    StopCase{"WalkOfTheThirdGroup", "FirstNode", 3, 2}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(ProcessingDriverTest, AStopBeforeTheRunAppendsNothing) {
  PickSquare(0, 0, 2);
  // The run must respect a flag that is already up. If it cleared the flag at its start, the
  // square would be appended.
  g_bCancel.store(1);
  Run();
  EXPECT_TRUE(Polylines().empty());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ProcessingDriverTest, MemoryExhaustionAnywhereEndsTheRunCleanlyWithOneMessage) {
  PickCircle(0, 0, 1);
  PickCircle(1, 0, 1);
  Pick(new AcDbLine(AcGePoint3d(-2, 0.5, 0), AcGePoint3d(3, 0.5, 0)));
  // A clean run counts the allocations a run makes on this thread.
  Run(-1);
  const long total = counted;
  // Guards against a counter that does not count, which would leave the loop below with almost
  // nothing to try.
  ASSERT_GT(total, 10);
  ASSERT_EQ(Polylines().size(), 1u);

  // Samples the run to limit the time: a total of 600 gives a stride of 10 and 60 runs, while a
  // total below 120 gives a stride of 1 and tries every allocation.
  const long stride = std::max(1L, total / 60);
  size_t failures = 0;
  size_t polylines = Polylines().size();
  for (long n = 1; n <= total; n += stride) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
    // Messages pile up over the runs of a test, so only those after this position belong to the
    // current run.
    const size_t boxes = Messages().size();
    Run(n);
    const std::vector<std::wstring> shown = Messages();
    const long fromDriver =
        std::count(shown.begin() + static_cast<long>(boxes), shown.end(), L"Error #PS01");
    // Zero is allowed, since not every failed allocation has to end in this message. The check
    // after the loop demands that at least one did.
    EXPECT_LE(fromDriver, 1);
    failures += static_cast<size_t>(fromDriver);
    const size_t now = Polylines().size();
    // A failure may strike before or after the outline is appended, so a run adds none or one. The
    // subtraction is unsigned: a lost polyline would wrap to a huge number and fail as well.
    EXPECT_LE(now - polylines, 1u);
    polylines = now;
  }
  EXPECT_GT(failures, 0u) << "no allocation failure reached the driver";

  // The host goes on: the next run is a normal one.
  const size_t before = Polylines().size();
  Run();
  EXPECT_EQ(Polylines().size(), before + 1);
  EXPECT_EQ(runData->resultCode, RESULT_CLOSED);
}

TEST_F(ProcessingDriverTest, MemoryExhaustionWhileCopyingLosesNoCopy) {
  // Every allocation of the copy stage fails once, a bulged polyline (exploded into
  // pieces) among the picks: each copy made so far is either in the table or deleted.
  AcDbPolyline* polyline = new AcDbPolyline(4);
  // A bulge is the tangent of a quarter of the arc's angle, so 0.5 gives an arc of about 106
  // degrees. Exploded, the closed polyline yields one arc and three lines.
  polyline->addVertexAt(0, AcGePoint2d(0, 0), 0.5);
  polyline->addVertexAt(1, AcGePoint2d(2, 0));
  polyline->addVertexAt(2, AcGePoint2d(2, 2));
  polyline->addVertexAt(3, AcGePoint2d(0, 2));
  polyline->setClosed(true);
  Pick(polyline);
  PickCircle(5, 0, 1);
  Run(-1);
  const long total = counted;
  ASSERT_GT(total, 10);
  // Goes one by one instead of by a stride, up to the 60th allocation. The loop needs no checks of
  // its own because Run compares the temporary entities after each failure.
  for (long n = 1; n <= std::min(total, 60L); ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
    Run(n);
  }
}

TEST(RemoveByClassTest, RemovesOnlyTheExactClass) {
  const long live = arxLiveTemporaryEntities();
  AcDbCircle* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1);
  AcDbArc* arc = new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, 1);
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbCircle* circle2 = new AcDbCircle(AcGePoint3d(5, 0, 0), AcGeVector3d::kZAxis, 1);
  PieceList list = {circle, arc, line, circle2};
  // Takes out the first and the last element, so removal at both ends of the list is covered, and
  // the order of the rest must hold.
  EXPECT_EQ(RemoveByClass(list, AcDbCircle::desc()), STATUS_DONE);
  EXPECT_EQ(list, (PieceList{arc, line}));
  EXPECT_EQ(RemoveByClass(list, AcDbCurve::desc()), STATUS_DONE);  // nothing is exactly a curve
  EXPECT_EQ(list.size(), 2u);
  for (AcDbCurve* c : list) delete c;
  // Only the arc and the line were deleted here, so the count matches only if RemoveByClass
  // deleted the two circles it took out.
  EXPECT_EQ(arxLiveTemporaryEntities(), live);
}

TEST_F(ProcessingDriverTest, TheWorkerRunsTheSelectionAndThenLetsTheAnimationEnd) {
  PickCircle(0, 0, 1);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    runData->pickedIds->assign(picks.begin(), picks.end());
    runData->running.store(1);
    EXPECT_EQ(StartWorker(runData.get()), STATUS_DONE);
    ASSERT_NE(runData->workerThread, nullptr);
    JoinDispatching(*runData->workerThread);
    EXPECT_EQ(runData->running.load(), 0);
    ExpectRunLeftNothing();
  }
  const std::vector<RecordedMessageBox> boxes = watcher.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  for (const RecordedMessageBox& box : boxes) {
    EXPECT_EQ(box.text, kNoClosedArea);
    EXPECT_EQ(box.owner, adsw_acadMainWnd());
  }
}


TEST_F(ProcessingDriverTest, NonPlanarSplinesOnlyFindNoClosedArea) {
  for (int i = 0; i < 2; ++i) {
    AcGePoint3dArray fit;
    fit.append(AcGePoint3d(0, 0, i));
    fit.append(AcGePoint3d(1, 0, i + 1));
    // The plane through the first three points misses the fourth, so the curve has no plane to be
    // grouped by. The second spline is the same shape one unit higher.
    fit.append(AcGePoint3d(1, 1, i));
    fit.append(AcGePoint3d(0, 1, i + 2));
    Pick(new AcDbSpline(fit, 4, 0.0));
  }
  Run();
  EXPECT_TRUE(Polylines().empty());
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{kNoClosedArea}));
}

TEST_F(ProcessingDriverTest, AFullEllipseBecomesAClosedChainOfChords) {
  Pick(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5));
  Pick(new AcDbLine(AcGePoint3d(-5, 0, 0), AcGePoint3d(5, 0, 0)));
  Run();
  const std::vector<PolylineInfo> out = Polylines();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].closed);
  // The line cuts the ellipse into two halves and is pruned but for its chord, which lies
  // inside. Average length (19.38 + 10) / 2, chord step 2.94: four chords per half.
  EXPECT_EQ(out[0].vertices, 8u);
  EXPECT_LT(std::fabs(out[0].area), kPi * 4 * 2);
  EXPECT_GT(std::fabs(out[0].area), kPi * 4 * 2 * 0.85);
  for (const AcGePoint3d& p : out[0].points) {
    EXPECT_NEAR(p.x * p.x / 16 + p.y * p.y / 4, 1.0, 1e-6) << "a vertex off the ellipse";
  }
}

// A profile as programs export it: two lines and three splines in the XY plane, two of
// the splines straight (degree 1 through two points, and one through collinear fit points).
// Each straight spline lies in the plane of its normal, so the five curves form one plane
// group and close.
TEST_F(ProcessingDriverTest, LinesAndStraightAndCurvedSplinesCloseInOnePlaneGroup) {
  auto nurbs = [](int degree, const std::vector<AcGePoint3d>& points, const std::vector<double>& knots) {
    AcGePoint3dArray controlPoints;
    for (const AcGePoint3d& p : points) controlPoints.append(p);
    AcGeDoubleArray knotArray;
    for (double k : knots) knotArray.append(k);
    return new AcDbSpline(degree, false, false, false, controlPoints, knotArray, AcGeDoubleArray());
  };
  Pick(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  Pick(nurbs(1, {{10, 0, 0}, {10, 6, 0}}, {0, 0, 1, 1}));
  // The cap above the rectangle: a cubic Bezier of area 15.3 over its chord.
  Pick(nurbs(3, {{10, 6, 0}, {7, 9, 0}, {3, 9, 0}, {0, 6, 0}}, {0, 0, 0, 0, 1, 1, 1, 1}));
  AcGePoint3dArray fit;
  for (double y : {6.0, 4.5, 2.0}) fit.append(AcGePoint3d(0, y, 0));
  Pick(new AcDbSpline(fit, 4, 0.0));
  Pick(new AcDbLine(AcGePoint3d(0, 2, 0), AcGePoint3d(0, 0, 0)));
  DebugOutputCapture debug;
  Run();
  EXPECT_EQ(debug.LinesWith("Erased: ").size(), 1u) << "one plane group";
  EXPECT_TRUE(Messages().empty());
  const std::vector<PolylineInfo> out = Polylines();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].closed);
  EXPECT_EQ(runData->resultCode, RESULT_CLOSED);
  // The cap's chords cut a little off it.
  EXPECT_LE(std::fabs(out[0].area), 60 + 15.3 + 1e-9);
  EXPECT_GT(std::fabs(out[0].area), 60 + 15.3 * 0.85);
  for (const AcGePoint3d& p : out[0].points) EXPECT_NEAR(p.z, 0.0, 1e-9);
}


}  // namespace
