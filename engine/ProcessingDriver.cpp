// The worker thread and the processing driver of one run.
#include "ProcessingDriver.h"

#include <windows.h>

#include <boost/bind/bind.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/format.hpp>
#include <boost/thread/thread.hpp>
#include <exception>
#include <memory>

#include "AppContext.h"
#include "DebugTrace.h"
#include "RunClock.h"
#include "RunData.h"
#include "SettingsData.h"
#include "ShowMessage.h"
#include "dbents.h"
#include "dbpl.h"

namespace {

// Shown once when something other than a stop ends a run early.
const wchar_t* const kRunFailedMessage = L"Error #PS01";
// Shown when the worker thread cannot be started.
const wchar_t* const kNoWorkerMessage = L"Error #PS02";

std::wstring Text(int id) { return g_pAppContext != nullptr ? g_pAppContext->GetText(id) : L""; }

void Count(long RunMeasure::*field, long amount) {
  if (g_pRunMeasure != nullptr) g_pRunMeasure->*field += amount;
}

void DeleteCurves(PieceList& list) {
  for (AcDbCurve* curve : list) delete curve;
  list.clear();
}

// What one run holds while it goes. Whatever is still here when the run ends, normally or
// not, is deleted by FreeGroup and FreeRun.
struct RunState {
  explicit RunState(CDivData* data) : runData(data) {}
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  // The working structures of the current plane group.
  void FreeGroup() {
    delete polyline;
    polyline = nullptr;
    ring.clear();
    if (graph != nullptr) {
      runData->FreeNodeGraph(graph);
      delete graph;
      graph = nullptr;
    }
    DeleteCurves(pieceList);
    DeleteCurves(chordList);
    group.clear();
  }

  CDivData* runData;
  WorkList workList;
  EntityCopySet group;
  PieceList pieceList;
  PieceList chordList;
  NodeGraph* graph = nullptr;
  OutlineRing ring;
  AcDbPolyline* polyline = nullptr;  // built and not yet in the drawing
};

// Everything of the run, the state as far as it exists: the lists point into the copy
// table, which deletes the entities still in it.
void FreeRun(CDivData* runData, RunState* state) {
  if (state != nullptr) {
    state->FreeGroup();
    state->workList.clear();
  }
  if (runData->splitOriginals != nullptr) runData->splitOriginals->clear();
  if (runData->pickedIds != nullptr) runData->pickedIds->clear();
  if (EntityCopyTable* table = runData->entityCopies) {
    EntityCopyTable::index<BySourceId>::type& bySource = table->get<BySourceId>();
    for (const EntityCopy& copy : bySource) delete copy.entity;
    table->clear();
    delete table;
    runData->entityCopies = nullptr;
  }
}

// Circles and arcs first, in the reverse of the table's walk, then every other curve in
// the walk's order.
void BuildWorkList(const EntityCopyTable& table, WorkList& workList) {
  const EntityCopyTable::index<BySourceId>::type& bySource = table.get<BySourceId>();
  for (const EntityCopy& copy : bySource) {
    const AcRxClass* cls = copy.entity != nullptr ? copy.entity->isA() : nullptr;
    if (cls == AcDbCircle::desc() || cls == AcDbArc::desc()) {
      workList.push_front(&copy);
    } else {
      workList.push_back(&copy);
    }
  }
}

// The group's outline, appended to model space with the settings as they stand now.
void AppendOutline(RunState& state, const AcGePlane& plane) {
  CDivData* runData = state.runData;
  {
    StageClock clock(STAGE_WALK);
    runData->TraceOuterOutline(state.graph, state.ring);
  }
  StageClock clock(STAGE_OUTPUT);
  const Adesk::UInt32 previousResult = runData->resultCode;
  runData->BuildOutlinePolyline(state.ring, state.polyline);
  if (state.polyline != nullptr) {
    const CSettingsData defaults;
    const CSettingsData& settings = g_pSettings != nullptr ? *g_pSettings : defaults;
    state.polyline->setNormal(AcGeVector3d::kZAxis);
    {
      const AcCmColor color = settings.GetAcCmColor();
      state.polyline->setColor(color, true);
    }
    state.polyline->setConstantWidth(settings.polylineWidth);
    runData->TransformFromXY(state.polyline, plane);
    const long vertices = static_cast<long>(state.polyline->numVerts());
    if (!runData->AppendToModelSpace(runData->modelSpaceId, state.polyline).isNull()) {
      state.polyline = nullptr;  // the drawing's now
      Count(&RunMeasure::polylines, 1);
      Count(&RunMeasure::vertices, vertices);
    } else {
      // One that the drawing did not take goes with the group, and reports no result.
      runData->resultCode = previousResult;
    }
  }
  runData->FreeNodeGraph(state.graph);
  state.ring.clear();
}

// Steps G1 to G14 for the plane group at the front of the work list.
void ProcessPlaneGroup(RunState& state) {
  CDivData* runData = state.runData;
  EntityCopyTable& table = *runData->entityCopies;
  EntityCopyList& splitOriginals = *runData->splitOriginals;
  Count(&RunMeasure::groups, 1);

  AcGePlane plane;
  {
    StageClock clock(STAGE_PLANE_GROUPS);
    runData->ExtractCoplanarGroup(state.workList, state.group, plane, PLANE_GROUP_TOLERANCE);
    runData->groupPlane = plane;
    for (const EntityCopy* copy : state.group) {
      ThrowIfCancelled();
      runData->TransformToXY(copy->entity, plane);
    }
  }

  {
    StageClock clock(STAGE_SPLIT);
    runData->SplitCurves(state.group, state.pieceList, splitOriginals);
    for (const EntityCopy* copy : splitOriginals) {
      ThrowIfCancelled();
      delete copy->entity;
      EraseEntityCopy(table, copy);
    }
    splitOriginals.clear();

    std::list<AcDbCurve*> curves;
    CollectGroupCurves(state.group, curves);
    // Only the entities that moved to PieceList leave the table, so none is owned twice.
    state.pieceList.insert(state.pieceList.end(), curves.begin(), curves.end());
    curves.clear();
    for (const EntityCopy* copy : state.group) {
      if (AcDbCurve::cast(copy->entity) != nullptr) EraseEntityCopy(table, copy);
    }
    state.group.clear();
  }

  {
    StageClock clock(STAGE_CLEAN);
    RemoveByClass(state.pieceList, AcDbCircle::desc());

    for (PieceList::iterator it = state.pieceList.begin(); it != state.pieceList.end();) {
      ThrowIfCancelled();
      AcDbCurve* curve = *it;
      if (curve != nullptr &&
          (curve->isKindOf(AcDbSpline::desc()) || curve->isKindOf(AcDbEllipse::desc()))) {
        runData->ApproximateByChords(curve, state.chordList);
        delete curve;
        it = state.pieceList.erase(it);
      } else {
        ++it;
      }
    }
    state.pieceList.splice(state.pieceList.end(), state.chordList);

    runData->SnapEndPoints(state.pieceList);
    runData->RemoveClearedEntries(state.pieceList);

    runData->DropDegenerate(state.pieceList);
    const size_t before = state.pieceList.size();
    runData->RemoveDuplicateCurves(state.pieceList);
    DebugTrace((boost::wformat(L"\nErased: %d objects.") %
                static_cast<int>(before - state.pieceList.size()))
                   .str());
  }

  {
    StageClock clock(STAGE_GRAPH);
    Count(&RunMeasure::pieces, static_cast<long>(state.pieceList.size()));
    runData->BuildNodeGraph(state.pieceList, state.graph);
    runData->PruneDeadEnds(state.graph);
    runData->CutAtLeftmostPoint(state.pieceList, state.graph);
  }

  if (state.graph == nullptr || state.graph->empty()) {
    ShowMessage(Text(1500));
  } else {
    Count(&RunMeasure::nodes, static_cast<long>(state.graph->size()));
    AppendOutline(state, plane);
  }

  state.FreeGroup();
}

}  // namespace

RunMeasure* g_pRunMeasure = nullptr;

int StartWorker(CDivData* runData) {
  if (runData == nullptr) return STATUS_DONE;
  if (runData->workerThread != nullptr) {
    // Joined by the caller already; a thread still running would be a second run at once.
    if (runData->workerThread->joinable()) runData->workerThread->join();
    delete runData->workerThread;
    runData->workerThread = nullptr;
  }
  // Cleared before the worker exists: a worker that cannot start must not leave the
  // previous run's result to be shown.
  runData->resultCode = 0;
  try {
    runData->workerThread = new boost::thread(boost::bind(&RunWorker, runData));
  } catch (const std::exception&) {
    runData->workerThread = nullptr;
    runData->running.store(0);
    ShowMessage(kNoWorkerMessage);
  }
  return STATUS_DONE;
}

void RunWorker(CDivData* runData) {
  if (runData == nullptr) return;
  ProcessSelection(runData);
  try {
    boost::this_thread::sleep(boost::posix_time::milliseconds(WORKER_END_PAUSE_MS));
  } catch (...) {
    // An interrupted pause only shortens the animation's last frames.
  }
  runData->running.store(0);
}

int ProcessSelection(CDivData* runData) {
  if (runData == nullptr) return STATUS_DONE;
  // A run that appends nothing must not report the previous run's outline.
  runData->resultCode = 0;
  if (g_pRunMeasure != nullptr) *g_pRunMeasure = RunMeasure();
  const double started = g_pRunMeasure != nullptr ? Now() : 0.0;
  // The state itself allocates, so it is made inside the handlers' reach.
  std::unique_ptr<RunState> state;
  try {
    state.reset(new RunState(runData));
    {
      StageClock clock(STAGE_COPY);
      runData->entityCopies = new EntityCopyTable();
      runData->CopyPickedEntities(runData->pickedIds, runData->entityCopies);
      BuildWorkList(*runData->entityCopies, state->workList);
    }
    Count(&RunMeasure::curvesIn, static_cast<long>(runData->entityCopies->size()));
    while (!state->workList.empty()) ProcessPlaneGroup(*state);
    FreeRun(runData, state.get());
  } catch (int code) {
    FreeRun(runData, state.get());
    if (code != CANCEL_CODE) ShowMessage(kRunFailedMessage);
  } catch (...) {
    // Memory exhaustion or a container limit inside a stage: the run ends here, without
    // its temporary entities, and the host goes on.
    FreeRun(runData, state.get());
    ShowMessage(kRunFailedMessage);
  }
  if (g_pRunMeasure != nullptr) g_pRunMeasure->totalSeconds = Now() - started;
  return STATUS_DONE;
}

int CollectGroupCurves(const EntityCopySet& group, std::list<AcDbCurve*>& out) {
  for (const EntityCopy* copy : group) {
    if (AcDbCurve* curve = AcDbCurve::cast(copy->entity)) out.push_back(curve);
  }
  return STATUS_DONE;
}

int RemoveByClass(PieceList& list, const AcRxClass* cls) {
  for (PieceList::iterator it = list.begin(); it != list.end();) {
    ThrowIfCancelled();
    if (*it != nullptr && (*it)->isA() == cls) {
      delete *it;
      it = list.erase(it);
    } else {
      ++it;
    }
  }
  return STATUS_DONE;
}
