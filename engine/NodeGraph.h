#pragma once
// The node graph of one plane group: fuzzy-distinct curve ends and the curves that meet
// there.
#include <map>

#include "FuzzyPoint.h"
#include "NodeEdges.h"
#include "NodePool.h"

class AcDbCurve;

// Node position to its curves. A node's key is the first curve end that reached it; later
// ends within the fuzzy order are filed under it. The NodeEdges maps belong to the graph,
// the curves to the group's PieceList.
typedef std::map<AcGePoint3d, NodeEdges*, Point3dComp,
                 PoolAllocator<std::pair<const AcGePoint3d, NodeEdges*> > >
    NodeGraph;

// The start point for which 0, the end point for any other value; the origin for a null
// pointer or an object that is not a curve. With an edge's atStart it gives the edge's
// far end.
AcGePoint3d GetCurveEndPoint(const AcDbCurve* curve, int which);

// Files one end of a curve under the node of its point, making the node when the point is
// new; an entry already there stays as it is. Returns the node.
NodeGraph::iterator EnterCurveEnd(NodeGraph& graph, const AcGePoint3d& point, AcDbCurve* curve,
                                  int atStart);

// The node that an edge leaving a node along the curve reaches: the node of the curve's far
// end point under the fuzzy order. The order is not transitive, so that lookup can miss the
// node that holds the curve's far entry, or hit a neighbour that does not list the curve;
// the node that lists it is then looked for among all nodes. Otherwise what the lookup
// found: end(), or a node that does not list the curve.
NodeGraph::iterator FindFarNode(NodeGraph& graph, AcDbCurve* curve, int atStart);
