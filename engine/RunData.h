#pragma once
// The engine's run data: the state one run of the command shares between the command,
// the main dialog's threads and the engine's worker, and the engine's stages that work on
// it. Also the process-wide cancel flag and the stop check.
#include <atomic>
#include <string>

#include "CurveSampling.h"
#include "EndPointWeld.h"
#include "EngineCodes.h"
#include "EntityCopyTable.h"
#include "NodeGraph.h"
#include "OutlineRing.h"
#include "PieceList.h"
#include "Picking.h"
#include "PlaneGroups.h"
#include "SplitPoints.h"
#include "acge.h"
#include "dbmain.h"

namespace boost {
class thread;
}
class AcDbPolyline;

class CDivData {
 public:
  // Clears the cancel flag, finds the model space of the working database and publishes
  // itself as g_pDivData. AutoCAD's main thread.
  CDivData();
  // Leaves the copy table (freed by every run) and g_pDivData alone.
  ~CDivData();
  CDivData(const CDivData&) = delete;
  CDivData& operator=(const CDivData&) = delete;

  // Temporary copies (EntityCopies.cpp). The run data's fields are passed in, not read.
  int CopyPickedEntities(ObjectIdList* ids, EntityCopyTable* table);
  int CopyEntity(const AcRxObject* source, AcDbEntity*& copy, EntityPieceList*& pieces);
  int ExplodeEntity(const AcRxObject* entity, EntityPieceList& pieces);

  // Plane groups (PlaneGroups.cpp).
  int ExtractCoplanarGroup(WorkList& workList, EntityCopySet& group, AcGePlane& plane,
                           double tolerance);
  int GetEntityPlane(const AcRxObject* entity, AcGePlane& plane);
  int DropNonPlanar(WorkList& workList);
  int TransformToXY(AcRxObject* entity, const AcGePlane& plane);
  int TransformFromXY(AcRxObject* entity, const AcGePlane& plane);

  // Node graph (NodeGraph.cpp). On a stop, BuildNodeGraph and PruneDeadEnds free and
  // delete the graph and set the pointer to null.
  int BuildNodeGraph(PieceList& pieceList, NodeGraph*& graph);
  int PruneDeadEnds(NodeGraph*& graph);
  int PruneDeadEnd(NodeGraph::iterator node, NodeGraph& graph);
  int FreeNodeGraph(NodeGraph* graph);
  // Cuts the arc that holds the group's leftmost point there when that point lies left of
  // every node, so that the walk starts on the outside; the two pieces take the arc's place
  // in pieceList and in the graph, and the arc is deleted (LeftmostPoint.cpp).
  int CutAtLeftmostPoint(PieceList& pieceList, NodeGraph* graph);

  // Outline walk (OutlineWalk.cpp). Turn 1 takes the leftmost way on, turn 2 the rightmost.
  int TraceOuterOutline(NodeGraph* graph, OutlineRing& ring);
  int FindStartEdges(NodeGraph* graph, int turn, OrientedEdge& closingEdge,
                     OrientedEdge& startEdge);
  int NextEdge(const OrientedEdge& current, NodeGraph* graph, int turn, OrientedEdge& next);

  // Output polyline (OutputPolyline.cpp). The caller owns the polyline; on a stop it is
  // deleted and the pointer set to null.
  int BuildOutlinePolyline(OutlineRing& ring, AcDbPolyline*& polyline);
  // The id of the appended entity; null when it was not appended, and then the entity
  // still belongs to the caller.
  AcDbObjectId AppendToModelSpace(AcDbObjectId blockId, AcDbEntity* entity);

  // ---- Split stage (CurveSampling.cpp, SplitCurve.cpp, SplitPoints.cpp) ----
  // Cuts the group's curves where they touch or cross; the copies of cut curves leave the
  // group for splitOriginals, their pieces go to the end of pieceList. On a stop it frees
  // its own working data and throws CANCEL_CODE on.
  int SplitCurves(EntityCopySet& group, PieceList& pieceList, EntityCopyList& splitOriginals);
  // An end left out by its flag is not projected: the caller knows it lies too far.
  int AddEndPointSplits(const CurveEnds& ends, const EntityCopy* neighbour,
                        SplitPointSetPtr& pairSet, bool withStart = true, bool withEnd = true);
  int AddIntersectionSplits(const EntityCopy* own, const EntityCopy* neighbour,
                            SplitPointSetPtr& pairSet);
  int MergeSplitPoints(SplitPointSetPtr& pairSet, const CQvrEntityContainer* record,
                       const EntityCopy* neighbour, SplitPointMap& map);
  // Sets averageLength and FuzzParam, and appends one record per curve of the group.
  int ComputeFuzzParam(const EntityCopySet& group, RecordList& records);
  int AverageCurveLength(const EntityCopySet& group, double& result);
  int SampleCurve(const AcRxObject* curve, int n, SampleList& samples, double& radius);
  int CollectSamples(const RecordList& records, SampleVector& samples, OwnerVector& owners);
  int CollectQueryPoints(const CQvrEntityContainer* record, SampleVector& queryPoints);
  // STATUS_FAILED for an object that is not a curve. The curve was cut when pieces is
  // not empty; the caller owns the pieces.
  int SplitCurve(const AcRxObject* curve, SplitPointSet& splitPoints, SplitPieces& pieces);
  int DropOwnEndPoints(const AcRxObject* curve, SplitPointSet& splitPoints);
  int CreateParamList(const AcRxObject* curve, const SplitPointSet& splitPoints,
                      ParamPointSet& params);
  // ---- end of the split stage ----

  // ---- Cleaning and picking (Chords.cpp, EndPointWeld.cpp, CurveCleanup.cpp, Picking.cpp) ----
  // Appends to chords the lines that replace the curve, from its start to its end; the
  // owner of chords owns them. The curve itself is left unchanged.
  int ApproximateByChords(const AcDbCurve* curve, PieceList& chords);
  // Welds the curve ends of pieceList within FuzzParam onto common points; a curve that
  // the weld collapses is deleted and its entry cleared (set to null).
  int SnapEndPoints(PieceList& pieceList);
  int FixLineEnds(WeldPointVector& weldPoints);
  int RemoveClearedEntries(PieceList& pieceList);
  // Both delete what they take out of pieceList, and throw CANCEL_CODE on after a stop.
  int DropDegenerate(PieceList& pieceList);
  int RemoveDuplicateCurves(PieceList& pieceList);
  // The interactive pick into pickedIds, with the layer warning. AutoCAD's main thread.
  int PickObjects();
  // True when the entity's layer is frozen, locked or off; the layer is then in excluded.
  bool TestEntityLayer(const AcRxObject* entity, ExcludedLayerSet& excluded);
  // ---- end of cleaning and picking ----

  // 0 none, RESULT_CLOSED or RESULT_OPEN: the last plane group that yielded a polyline.
  // Read by the processing thread after it has joined the worker; a run clears it first.
  Adesk::UInt32 resultCode;
  boost::thread* workerThread;         // owned; the last run's worker, joined before it is replaced
  std::atomic<unsigned char> running;  // 1 while the main dialog's animation is to go on
  ObjectIdList* pickedIds;             // owned; consumed by the copy stage
  Adesk::Int32 curveCount;
  double sampleDivisor;
  double averageLength;
  EntityCopyTable* entityCopies;   // the run's copies; null outside a run
  AcDbObjectId modelSpaceId;       // null when the working database has no model space
  EntityCopyList* splitOriginals;  // owned list; the copies themselves stand in entityCopies
  AcGePlane groupPlane;
};

extern CDivData* g_pDivData;

// 0 go on, 1 stop. Cleared by the run data's constructor, set when the main dialog closes,
// polled by the engine and the dialog's threads: plain loads and stores only.
extern std::atomic<unsigned char> g_bCancel;

// The stop check of the engine's polling points.
inline void ThrowIfCancelled() {
  if (g_bCancel.load() != 0) throw CANCEL_CODE;
}

// The block table record of that name, compared without regard to case; null when there
// is none or the table cannot be read.
AcDbObjectId FindModelSpaceId(AcDbDatabase* database, const std::wstring& name);
