#pragma once
// Directions and origins of walked edges. The walk itself is the run data's
// TraceOuterOutline; angles are measured about +Z in the group's XY frame.
#include "OutlineRing.h"
#include "acge.h"

class AcDbCurve;

// Unit direction in which the curve leaves its start point (fromEnd 0) or its end point
// (any other value), pointing into the curve: the chord to the point a thirtieth of the
// length along it. The zero vector for a null pointer or an object that is not a curve.
AcGeVector3d EdgeEndTangent(const AcDbCurve* curve, int fromEnd);

// The node the edge leaves; the origin for a null pointer or an object that is not a curve.
AcGePoint3d EdgeOrigin(const OrientedEdge& edge);
