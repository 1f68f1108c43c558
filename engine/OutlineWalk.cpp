// The walk along the outer outline of one plane group.
#include "OutlineWalk.h"

#include <boost/format.hpp>
#include <list>
#include <map>

#include "DebugTrace.h"
#include "RunData.h"
#include "ShowMessage.h"
#include "dbcurve.h"

AcGeVector3d EdgeEndTangent(const AcDbCurve* curve, int fromEnd, double distance) {
  AcGeVector3d result = AcGeVector3d::kIdentity;
  if (curve == nullptr || !curve->isKindOf(AcDbCurve::desc())) return result;
  double endParam = 0.0;
  curve->getEndParam(endParam);
  const double length = CurveLength(curve);
  const double step = distance > 0.0 && distance <= length ? distance : length / 30.0;
  AcGePoint3d from;
  double param = 0.0;
  if (fromEnd == 0) {
    curve->getStartPoint(from);
    curve->getStartParam(param);
    if (curve->getParamAtDist(step, param) != Acad::eOk) DebugTrace(L"\nError 700");
  } else {
    curve->getEndPoint(from);
    param = endParam;
    if (curve->getParamAtDist(length - step, param) != Acad::eOk) DebugTrace(L"\nError 702");
  }
  // A failed point query leaves the chord at zero length: any direction will do then.
  AcGePoint3d to = from;
  if (curve->getPointAtParam(param, to) != Acad::eOk) {
    DebugTrace(fromEnd == 0 ? L"\nError 701" : L"\nError 703");
  }
  result = to - from;
  result.normalize(AcGeContext::gTol);
  return result;
}

double NodeChordDistance(const NodeEdges& edges) {
  double shortest = 0.0;
  bool any = false;
  for (const NodeEdges::value_type& entry : edges) {
    const double length = CurveLength(entry.first);
    if (!any || length < shortest) shortest = length;
    any = true;
  }
  return 0.5 * shortest;
}

AcGePoint3d EdgeOrigin(const OrientedEdge& edge) {
  AcGePoint3d point = AcGePoint3d::kOrigin;
  if (edge.curve == nullptr || !edge.curve->isKindOf(AcDbCurve::desc())) return point;
  if (edge.atStart != 0) {
    edge.curve->getStartPoint(point);
  } else {
    edge.curve->getEndPoint(point);
  }
  return point;
}

namespace {

// The direction in which a node's entry leaves that node, measured at the node's common
// distance.
AcGeVector3d DirectionAtNode(const NodeEdges::value_type& entry, double distance) {
  return EdgeEndTangent(entry.first, entry.second == 0 ? 1 : 0, distance);
}

OrientedEdge EdgeOf(const NodeEdges::value_type& entry) {
  OrientedEdge edge;
  edge.curve = entry.first;
  edge.atStart = entry.second;
  return edge;
}

struct StartCandidate {
  NodeEdges::const_iterator position;
  double angle;
};
typedef std::list<StartCandidate> StartCandidates;

// By angle, unique: of two entries with exactly the same angle the first inserted stays.
typedef std::map<double, NodeEdges::const_iterator> TurnCandidates;

const AcGeVector3d kDownLeft(-1.0, -1.0, 0.0);

}  // namespace

int CDivData::FindStartEdges(NodeGraph* graph, int turn, OrientedEdge& closingEdge,
                             OrientedEdge& startEdge) {
  if (graph == nullptr || graph->empty()) {
    ShowMessage(L"Internal Error #107");
    return STATUS_DONE;
  }
  const NodeEdges& startEdges = *graph->begin()->second;
  const double distance = NodeChordDistance(startEdges);
  StartCandidates candidates;
  for (NodeEdges::const_iterator entry = startEdges.begin(); entry != startEdges.end(); ++entry) {
    StartCandidate candidate;
    candidate.position = entry;
    candidate.angle = kDownLeft.angleTo(DirectionAtNode(*entry, distance), AcGeVector3d::kZAxis);
    candidates.push_back(candidate);
  }
  if (candidates.empty()) return STATUS_DONE;
  // list::sort is stable: equal angles keep address order.
  candidates.sort(
      [](const StartCandidate& a, const StartCandidate& b) { return a.angle < b.angle; });
  const OrientedEdge lowest = EdgeOf(*candidates.front().position);
  const OrientedEdge highest = EdgeOf(*candidates.back().position);
  if (turn == 1) {
    startEdge = highest;
  } else if (turn == 2) {
    startEdge = lowest;
  }

  NodeGraph::iterator farNode = FindFarNode(*graph, lowest.curve, lowest.atStart);
  if (farNode == graph->end()) {
    ShowMessage(L"Internal Error #131");
    return STATUS_DONE;
  }
  const AcGePoint3d startPoint = EdgeOrigin(lowest);
  const NodeEdges& farEdges = *farNode->second;
  // The lowest edge's own curve taken back closes the outline. Only when it is missing
  // there (a fuzzy lookup miss) does another curve between the two nodes stand in: taking
  // a parallel curve instead would let the walk record both curves from the far node and
  // collapse the outline onto it.
  NodeEdges::const_iterator own = farEdges.find(lowest.curve);
  if (own != farEdges.end() &&
      GetCurveEndPoint(own->first, own->second).isEqualTo(startPoint, AcGeContext::gTol)) {
    closingEdge = EdgeOf(*own);
    return STATUS_DONE;
  }
  for (NodeEdges::const_iterator entry = farEdges.begin(); entry != farEdges.end(); ++entry) {
    if (GetCurveEndPoint(entry->first, entry->second).isEqualTo(startPoint, AcGeContext::gTol)) {
      closingEdge = EdgeOf(*entry);
      break;
    }
  }
  return STATUS_DONE;
}

int CDivData::NextEdge(const OrientedEdge& current, NodeGraph* graph, int turn,
                       OrientedEdge& next) {
  if (graph == nullptr) {
    ShowMessage(L"Internal Error #108");
    return STATUS_FAILED;
  }
  NodeGraph::iterator node = FindFarNode(*graph, current.curve, current.atStart);
  if (node == graph->end()) {
    ShowMessage(L"Internal Error #108");
    return STATUS_FAILED;
  }
  const NodeEdges& edges = *node->second;
  const double distance = NodeChordDistance(edges);
  const AcGeVector3d back = EdgeEndTangent(current.curve, current.atStart, distance);
  TurnCandidates candidates;
  for (NodeEdges::const_iterator entry = edges.begin(); entry != edges.end(); ++entry) {
    candidates.insert(TurnCandidates::value_type(
        back.angleTo(DirectionAtNode(*entry, distance), AcGeVector3d::kZAxis), entry));
  }
  if (candidates.empty()) return STATUS_DONE;
  if (turn == 1) {
    next = EdgeOf(*candidates.rbegin()->second);
  } else if (turn == 2) {
    TurnCandidates::const_iterator second = candidates.begin();
    ++second;
    if (second != candidates.end()) next = EdgeOf(*second->second);
  }
  return STATUS_DONE;
}

int CDivData::TraceOuterOutline(NodeGraph* graph, OutlineRing& ring) {
  try {
    OrientedEdge closing;
    OrientedEdge first;
    FindStartEdges(graph, 1, closing, first);
    // Without a start node there is nothing to walk; without a closing edge the walk
    // still runs, and closes when it comes back to its first edge.
    if (first.curve == nullptr) return STATUS_DONE;
    if (closing.curve != nullptr) ring.insert(RingEdge(closing, 0));
    ring.insert(RingEdge(first, 1));

    const AcGePoint3d s = GetCurveEndPoint(closing.curve, closing.atStart);
    const AcGePoint3d second = GetCurveEndPoint(first.curve, first.atStart);
    DebugTrace((boost::wformat(L"\nFirstNode: (%f, %f, %f)\nSecondNode: (%f, %f, %f)") % s.x % s.y %
                s.z % second.x % second.y % second.z)
                   .str());

    OrientedEdge current = first;
    Adesk::Int32 sequence = 2;
    OrientedEdge stopper;
    for (;;) {
      OrientedEdge next;
      NextEdge(current, graph, 1, next);
      const bool taken = next.curve != nullptr && ring.insert(RingEdge(next, sequence)).second;
      if (taken) {
        current = next;
        ++sequence;
      } else {
        stopper = next;
      }
      ThrowIfCancelled();
      if (!taken) break;
    }
    // Closed when the walk is back at the closing edge, taken the same way.
    const RingEdge& smallest = *ring.get<BySequence>().begin();
    if (stopper.curve != nullptr && smallest.sequence == 0 && stopper.curve == smallest.curve &&
        (stopper.atStart != 0) == (smallest.atStart != 0)) {
      return STATUS_DONE;
    }

    OrientedEdge scratch;
    OrientedEdge lowest;
    FindStartEdges(graph, 2, scratch, lowest);
    if (lowest.curve == nullptr) return STATUS_DONE;
    current = lowest;
    sequence = -1;
    for (;;) {
      OrientedEdge next;
      NextEdge(current, graph, 2, next);
      const bool taken = next.curve != nullptr && ring.insert(RingEdge(next, sequence)).second;
      if (taken) {
        current = next;
        --sequence;
      }
      ThrowIfCancelled();
      if (!taken) break;
    }
  } catch (int code) {
    if (code == CANCEL_CODE) throw CANCEL_CODE;
  }
  return STATUS_DONE;
}
