// The node graph of one plane group and the pruning of its dead ends.
#include "NodeGraph.h"

#include <boost/format.hpp>
#include <memory>
#include <vector>

#include "ClassFronts.h"
#include "DebugTrace.h"
#include "FuzzyClasses.h"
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

namespace {

// A new node for an end whose point the lookup missed: from the root, or right before
// next when its place is known. The fuzzy order is not transitive: a point that find
// missed can still meet an equal key on the way in. The end is then filed under that node.
NodeGraph::iterator AddNode(NodeGraph& graph, const NodeGraph::iterator* next,
                            const AcGePoint3d& point, AcDbCurve* curve, int atStart) {
  std::unique_ptr<NodeEdges> edges(new NodeEdges());
  edges->insert(NodeEdges::value_type(curve, atStart));
  const size_t nodes = graph.size();
  const NodeGraph::iterator node =
      next != nullptr ? graph.emplace_hint(*next, point, edges.get())
                      : graph.insert(NodeGraph::value_type(point, edges.get())).first;
  if (graph.size() != nodes) {
    edges.release();
  } else {
    node->second->insert(NodeEdges::value_type(curve, atStart));
  }
  return node;
}

// The end as GetCurveEnds read it, without tracing a failed read a second time.
AcGePoint3d CurveEndAsRead(const AcDbCurve* curve, int atStart) {
  AcGePoint3d point = AcGePoint3d::kOrigin;
  AcGePoint3d read = point;
  const Acad::ErrorStatus es = atStart == 1 ? curve->getStartPoint(read) : curve->getEndPoint(read);
  if (es == Acad::eOk) point = read;
  return point;
}

// Collects the curves of the list and ranks both ends of each, start first.
void RankCurveEnds(PieceList& pieceList, std::vector<AcDbCurve*>& curves,
                   std::vector<uint32_t>& ranks, std::vector<bool>& loose) {
  std::vector<FuzzyRankEntry> entries;
  uint32_t count = 0;
  double lastX = 0.0;
  double lastY = 0.0;
  // Where one piece ends the next mostly starts: an end equal to the one before it is
  // left out and takes its number.
  auto collect = [&](const AcGePoint3d& point) {
    if (count == 0 || !(point.x == lastX && point.y == lastY)) {
      entries.push_back(FuzzyRankEntry{point.x, point.y, count});
    }
    lastX = point.x;
    lastY = point.y;
    ++count;
  };
  for (PieceList::iterator it = pieceList.begin(); it != pieceList.end(); ++it) {
    AcDbCurve* curve = *it;
    if (curve != nullptr && curve->isKindOf(AcDbCurve::desc())) {
      AcGePoint3d start = AcGePoint3d::kOrigin;
      AcGePoint3d end = AcGePoint3d::kOrigin;
      GetCurveEnds(curve, start, end);
      curves.push_back(curve);
      collect(start);
      collect(end);
    }
    ThrowIfCancelled();
  }
  RankFuzzyClasses(entries, count, ranks, loose);
  for (size_t i = 1; i < ranks.size(); ++i) {
    if (ranks[i] == kNoFuzzyRank) ranks[i] = ranks[i - 1];
  }
}

}  // namespace

NodeGraph::iterator EnterCurveEnd(NodeGraph& graph, const AcGePoint3d& point, AcDbCurve* curve,
                                  int atStart) {
  NodeGraph::iterator node = graph.find(point);
  if (node == graph.end()) return AddNode(graph, nullptr, point, curve, atStart);
  node->second->insert(NodeEdges::value_type(curve, atStart));
  return node;
}

int CDivData::BuildNodeGraph(PieceList& pieceList, NodeGraph*& graph) {
  // Handed out before the first curve, so that whoever sees an exception can free it.
  graph = new NodeGraph();
  try {
    // The curves in list order, and the number of each end's class, start first.
    std::vector<AcDbCurve*> curves;
    std::vector<uint32_t> ranks;
    std::vector<bool> loose;
    RankCurveEnds(pieceList, curves, ranks, loose);

    // Where the fuzzy order holds on an end's run, a lookup from the root finds the node of
    // the end's class, whatever the tree: such ends need no lookup, and their new nodes
    // no way down either.
    ClassFronts<NodeGraph> nodes(*graph, loose);
    // Each class's curves at hand, without a visit to its tree node.
    std::vector<NodeEdges*> edgesOf(loose.size(), nullptr);
    for (size_t i = 0; i < curves.size(); ++i) {
      AcDbCurve* curve = curves[i];
      for (int atStart = 1; atStart >= 0; --atStart) {
        const uint32_t rank = ranks[2 * i + (atStart == 1 ? 0 : 1)];
        if (edgesOf[rank] != nullptr) {
          edgesOf[rank]->insert(NodeEdges::value_type(curve, atStart));
          continue;
        }
        NodeGraph::iterator node = graph->end();
        const AcGePoint3d point = CurveEndAsRead(curve, atStart);
        if (loose[rank]) {
          node = EnterCurveEnd(*graph, point, curve, atStart);
        } else {
          node = AddNode(*graph, nodes.Before(rank, node) ? &node : nullptr, point, curve, atStart);
        }
        if (!loose[rank]) edgesOf[rank] = node->second;
        nodes.Entered(rank, node);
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
