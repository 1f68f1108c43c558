// The node graph of one plane group and the pruning of its dead ends.
#include "NodeGraph.h"

#include <boost/format.hpp>
#include <cstring>
#include <memory>

#include "DebugTrace.h"
#include "RunData.h"
#include "ShowMessage.h"
#include "dbcurve.h"

AcGePoint3d GetCurveEndPoint(const AcDbCurve* curve, int which) {
  AcGePoint3d point = AcGePoint3d::kOrigin;
  if (curve == nullptr || !curve->isKindOf(AcDbCurve::desc())) return point;
  if (which == 0) {
    curve->getStartPoint(point);
  } else {
    curve->getEndPoint(point);
  }
  return point;
}

NodeGraph::iterator FindFarNode(NodeGraph& graph, AcDbCurve* curve, int atStart) {
  NodeGraph::iterator found = graph.find(GetCurveEndPoint(curve, atStart));
  if (found != graph.end() && found->second->count(curve) != 0) return found;
  // The far end holds the curve's other entry.
  const int farFlag = atStart == 1 ? 0 : 1;
  for (NodeGraph::iterator node = graph.begin(); node != graph.end(); ++node) {
    NodeEdges::const_iterator entry = node->second->find(curve);
    if (entry != node->second->end() && entry->second == farFlag) return node;
  }
  return found;
}

NodeGraph::iterator EnterCurveEnd(NodeGraph& graph, const AcGePoint3d& point, AcDbCurve* curve,
                                  int atStart) {
  NodeGraph::iterator node = graph.find(point);
  if (node == graph.end()) {
    std::unique_ptr<NodeEdges> edges(new NodeEdges());
    edges->insert(NodeEdges::value_type(curve, atStart));
    // The fuzzy order is not transitive: a point that find missed can still meet an equal
    // key on the way in. The end is then filed under that node.
    const std::pair<NodeGraph::iterator, bool> entered =
        graph.insert(NodeGraph::value_type(point, edges.get()));
    if (entered.second) {
      edges.release();
      return entered.first;
    }
    node = entered.first;
  }
  node->second->insert(NodeEdges::value_type(curve, atStart));
  return node;
}

int CDivData::BuildNodeGraph(PieceList& pieceList, NodeGraph*& graph) {
  // Handed out before the first curve, so that whoever sees an exception can free it.
  graph = new NodeGraph();
  try {
    // Pieces cut from one curve follow each other, and where one ends the next starts, bit
    // for bit. While no node has been made since, such an end meets the node of the end
    // before it again: the graph and the point are the same, and so is the way in.
    NodeGraph::iterator lastNode = graph->end();
    AcGePoint3d lastPoint = AcGePoint3d::kOrigin;
    bool lastStands = false;
    auto enter = [&](const AcGePoint3d& point, AcDbCurve* curve, int atStart) {
      if (lastStands && std::memcmp(&point, &lastPoint, sizeof point) == 0) {
        lastNode->second->insert(NodeEdges::value_type(curve, atStart));
        return;
      }
      const size_t nodes = graph->size();
      lastNode = EnterCurveEnd(*graph, point, curve, atStart);
      lastPoint = point;
      lastStands = graph->size() == nodes;
    };
    for (PieceList::iterator it = pieceList.begin(); it != pieceList.end(); ++it) {
      AcDbCurve* curve = *it;
      if (curve != nullptr && curve->isKindOf(AcDbCurve::desc())) {
        AcGePoint3d start = AcGePoint3d::kOrigin;
        AcGePoint3d end = AcGePoint3d::kOrigin;
        GetCurveEnds(curve, start, end);
        enter(start, curve, 1);
        enter(end, curve, 0);
      }
      ThrowIfCancelled();
    }
  } catch (int code) {
    if (code == CANCEL_CODE) {
      FreeNodeGraph(graph);
      delete graph;
      graph = nullptr;
      throw CANCEL_CODE;
    }
  }
  return STATUS_DONE;
}

int CDivData::PruneDeadEnds(NodeGraph*& graph) {
  if (graph == nullptr) return STATUS_DONE;
  try {
    for (NodeGraph::iterator node = graph->begin(); node != graph->end(); ++node) {
      PruneDeadEnd(node, *graph);
      ThrowIfCancelled();
    }
    // Emptied nodes are erased only now, so that the positions walked above stay valid.
    for (NodeGraph::iterator node = graph->begin(); node != graph->end();) {
      if (node->second->empty()) {
        delete node->second;
        node = graph->erase(node);
      } else {
        ++node;
      }
      ThrowIfCancelled();
    }
  } catch (int code) {
    if (code == CANCEL_CODE) {
      FreeNodeGraph(graph);
      delete graph;
      graph = nullptr;
      throw CANCEL_CODE;
    }
  }
  return STATUS_DONE;
}

int CDivData::PruneDeadEnd(NodeGraph::iterator node, NodeGraph& graph) {
  // A loop along the chain, so that a dead-end chain of any length costs no stack.
  for (;;) {
    NodeEdges* edges = node->second;
    if (edges->size() != 1) return STATUS_DONE;
    NodeEdges::iterator entry = edges->begin();
    AcDbCurve* curve = entry->first;
    NodeGraph::iterator farNode = FindFarNode(graph, curve, entry->second);
    if (farNode == graph.end()) {
      ShowMessage(L"Internal Error #116");
      return STATUS_DONE;
    }
    NodeEdges::iterator farEntry = farNode->second->find(curve);
    if (farEntry == farNode->second->end()) {
      DebugTrace((boost::wformat(L"\nError 115. Size: %d, Point: (%f, %f, %f)") %
                  static_cast<int>(farNode->second->size()) % node->first.x % node->first.y %
                  node->first.z)
                     .str());
      ShowMessage(L"Internal Error #115");
      return STATUS_DONE;
    }
    // A curve whose far end falls on its own node has only the one entry.
    if (farNode == node) {
      edges->erase(entry);
      return STATUS_DONE;
    }
    edges->erase(entry);
    farNode->second->erase(farEntry);
    node = farNode;
  }
}

int CDivData::FreeNodeGraph(NodeGraph* graph) {
  if (graph == nullptr) return STATUS_DONE;
  for (NodeGraph::iterator node = graph->begin(); node != graph->end(); ++node) {
    delete node->second;
    node->second = nullptr;
  }
  graph->clear();
  return STATUS_DONE;
}
