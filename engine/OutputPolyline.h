#pragma once
// The outline polyline of one plane group. Building it and appending it to the drawing
// are the run data's BuildOutlinePolyline and AppendToModelSpace.
#include "OutlineRing.h"

// The arc's bulge as an edge reports it: with s the arc's included angle and turns
// counted about +Z, -tan(s / 4) for an edge that leaves the arc's start point and
// +tan(s / 4) for one that leaves its end point; the polyline takes it negated for forward
// edges and as it is for reversed backward edges. 0 for anything that is not an arc.
double ArcEdgeBulge(const OrientedEdge& edge);
