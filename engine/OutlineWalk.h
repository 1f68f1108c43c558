#pragma once
// Directions and origins of walked edges. The walk itself is the run data's
// TraceOuterOutline; angles are measured about +Z in the group's XY frame.
#include "NodeGraph.h"
#include "OutlineRing.h"
#include "acge.h"

class AcDbCurve;

// Unit direction in which the curve leaves its start point (fromEnd 0) or its end point
// (any other value), pointing into the curve: the chord to the point at that distance
// along it, or, for a distance that is not within the curve's length, at a thirtieth of
// its length. The zero vector for a null pointer or an object that is not a curve.
AcGeVector3d EdgeEndTangent(const AcDbCurve* curve, int fromEnd, double distance = 0.0);

// The one distance at which the walk measures every curve of a node: half the shortest of
// them. Measured at one distance, curves that leave along one tangent are told apart by
// how they bend, and curves that do not cross keep their order around the node.
double NodeChordDistance(const NodeEdges& edges);

// The node the edge leaves; the origin for a null pointer or an object that is not a curve.
AcGePoint3d EdgeOrigin(const OrientedEdge& edge);
