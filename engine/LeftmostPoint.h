#pragma once
// Where the outline walk starts: the leftmost point of a plane group's curves.
#include "acge.h"

class AcDbArc;

// The leftmost point of the arc's circle (the group's XY frame), when the arc holds it
// farther than FuzzParam from both of its ends.
bool ArcLeftmostPoint(const AcDbArc* arc, AcGePoint3d& point);
