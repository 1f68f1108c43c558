#pragma once
// The engine's worker and its driver: one run over the picked objects, plane group by
// plane group, from the copies to the outline polylines in model space.
#include <list>

#include "EntityCopyTable.h"
#include "PieceList.h"

class AcRxClass;
class CDivData;

// A new worker thread on RunWorker with the run data, stored in its workerThread; the
// previous run's thread object is deleted first. Returns once the thread has started.
// Called by the main dialog's processing thread, which joins the worker. When no thread
// can be started, workerThread stays null and running is cleared.
int StartWorker(CDivData* runData);

// The worker thread's function: ProcessSelection, a pause of 300 ms that lets the dialog's
// animation run on, then running := 0.
void RunWorker(CDivData* runData);

// One run: copies the picked objects and, for every group of coplanar copies, splits,
// cleans and walks them and appends the group's outline to model space. The outermost
// catcher of the stop code; every temporary entity of the run is gone when it returns.
int ProcessSelection(CDivData* runData);

// Appends the curve of every element of the group, in the set's order.
int CollectGroupCurves(const EntityCopySet& group, std::list<AcDbCurve*>& out);

// Deletes and removes every curve whose class is exactly cls; derived classes stay.
int RemoveByClass(PieceList& list, const AcRxClass* cls);

// The pause after a run, in milliseconds.
const int WORKER_END_PAUSE_MS = 300;

// The stages of a run, as measurement sees them.
enum RunStage {
  STAGE_COPY,          // copying the picked objects, the work list
  STAGE_PLANE_GROUPS,  // taking each group and moving it into the XY plane
  STAGE_SPLIT,
  STAGE_CLEAN,  // whole circles, chords, welding, degenerate and duplicate curves
  STAGE_GRAPH,  // node graph and dead ends
  STAGE_WALK,
  STAGE_OUTPUT,  // the polyline, its properties, the move back and the append
  STAGE_COUNT
};

// What one run took and made, over all its plane groups. ProcessSelection fills the record
// that g_pRunMeasure points to, from zero, when it is set (benchmarks and the engine
// runner); the product leaves it null. Written by the worker, read after its join.
struct RunMeasure {
  double seconds[STAGE_COUNT] = {};  // wall time per stage
  double totalSeconds = 0.0;         // the whole of ProcessSelection
  double samplingSeconds = 0.0;      // of the split stage, the sampling pass over every curve
  long curvesIn = 0;                 // copies made from the picked objects
  long groups = 0;
  long pieces = 0;    // curves that reached the node graph
  long nodes = 0;     // nodes left after pruning
  long polylines = 0;  // outline polylines appended
  long vertices = 0;   // their vertices
};
extern RunMeasure* g_pRunMeasure;
