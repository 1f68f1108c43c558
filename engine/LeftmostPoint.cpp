// The walk's start on the outside: an arc can reach further left than every node, and the
// leftmost node can then lie inside the figure. Such an arc is cut at its leftmost point,
// which becomes the leftmost node.
#include <memory>

#include "LeftmostPoint.h"
#include "RunData.h"
#include "dbents.h"

bool ArcLeftmostPoint(const AcDbArc* arc, AcGePoint3d& point) {
  if (arc == nullptr) return false;
  const double radius = arc->radius();
  if (!(radius > 0.0)) return false;
  // The arcs of a group lie in its XY frame, whichever way their normal points.
  const AcGePoint3d leftmost = arc->center() - AcGeVector3d(radius, 0.0, 0.0);
  AcGePoint3d onArc;
  if (arc->getClosestPointTo(leftmost, onArc, false) != Acad::eOk) return false;
  if (onArc.distanceTo(leftmost) > radius * 1e-9) return false;
  AcGePoint3d start;
  AcGePoint3d end;
  arc->getStartPoint(start);
  arc->getEndPoint(end);
  // Within FuzzParam of an end, that end's node stands for the leftmost point.
  if (leftmost.distanceTo(start) <= FuzzParam || leftmost.distanceTo(end) <= FuzzParam) return false;
  point = leftmost;
  return true;
}

namespace {

// The node that lists the curve with that flag: the one of its point when the fuzzy lookup
// finds it, else the one found among all nodes.
NodeGraph::iterator NodeListing(NodeGraph& graph, AcDbCurve* curve, int atStart) {
  NodeGraph::iterator node = graph.find(GetCurveEndPoint(curve, atStart == 1 ? 0 : 1));
  if (node != graph.end()) {
    NodeEdges::const_iterator entry = node->second->find(curve);
    if (entry != node->second->end() && entry->second == atStart) return node;
  }
  for (node = graph.begin(); node != graph.end(); ++node) {
    NodeEdges::const_iterator entry = node->second->find(curve);
    if (entry != node->second->end() && entry->second == atStart) return node;
  }
  return graph.end();
}

}  // namespace

int CDivData::CutAtLeftmostPoint(PieceList& pieceList, NodeGraph* graph) {
  if (graph == nullptr || graph->empty()) return STATUS_DONE;
  const double e = FuzzParam * 0.01;
  const double leftmostNodeX = graph->begin()->first.x;
  // Only a point left of this can come before every node. An arc whose leftmost point lies
  // right of it cannot be the one cut, nor stand in the way of the one that is.
  const double reach = leftmostNodeX - (e > 0.0 ? e : 0.0);

  AcDbArc* best = nullptr;
  AcGePoint3d bestPoint;
  for (NodeGraph::const_iterator node = graph->begin(); node != graph->end(); ++node) {
    for (NodeEdges::const_iterator entry = node->second->begin(); entry != node->second->end();
         ++entry) {
      // Every curve once: at the node of its start.
      if (entry->second != 1) continue;
      AcDbArc* arc = AcDbArc::cast(entry->first);
      AcGePoint3d point;
      if (arc == nullptr || !(arc->center().x - arc->radius() < reach)) continue;
      if (!ArcLeftmostPoint(arc, point)) continue;
      if (best == nullptr || point.x < bestPoint.x ||
          (point.x == bestPoint.x && point.y < bestPoint.y)) {
        best = arc;
        bestPoint = point;
      }
    }
    ThrowIfCancelled();
  }
  // The new node must come first in the graph's order.
  if (best == nullptr || !(bestPoint.x < reach)) return STATUS_DONE;

  PieceList::iterator listed = pieceList.begin();
  while (listed != pieceList.end() && *listed != best) ++listed;
  NodeGraph::iterator startNode = NodeListing(*graph, best, 1);
  NodeGraph::iterator endNode = NodeListing(*graph, best, 0);
  if (listed == pieceList.end() || startNode == graph->end() || endNode == graph->end()) {
    return STATUS_DONE;
  }

  AcGePoint3dArray at;
  at.append(bestPoint);
  AcDbVoidPtrArray segments;
  const Acad::ErrorStatus es = best->getSplitCurves(at, segments);
  if (es != Acad::eOk || segments.length() != 2) {
    for (int i = 0; i < segments.length(); ++i) delete static_cast<AcDbCurve*>(segments[i]);
    return STATUS_DONE;
  }
  // In order along the arc: from its start to the point, then on to its end. The list owns
  // them from here on, whatever happens to the graph.
  AcDbCurve* toPoint = static_cast<AcDbCurve*>(segments[0]);
  AcDbCurve* fromPoint = static_cast<AcDbCurve*>(segments[1]);
  {
    std::unique_ptr<AcDbCurve> first(toPoint);
    std::unique_ptr<AcDbCurve> second(fromPoint);
    pieceList.insert(listed, first.get());
    first.release();
    pieceList.insert(listed, second.get());
    second.release();
  }

  std::unique_ptr<NodeEdges> edges(new NodeEdges());
  edges->insert(NodeEdges::value_type(toPoint, 0));
  edges->insert(NodeEdges::value_type(fromPoint, 1));
  if (!graph->insert(NodeGraph::value_type(bestPoint, edges.get())).second) return STATUS_DONE;
  edges.release();
  startNode->second->erase(best);
  startNode->second->insert(NodeEdges::value_type(toPoint, 1));
  endNode->second->erase(best);
  endNode->second->insert(NodeEdges::value_type(fromPoint, 0));
  pieceList.erase(listed);
  delete best;
  return STATUS_DONE;
}
