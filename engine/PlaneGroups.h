#pragma once
// Plane groups: the copies not yet grouped, and the grouping tolerance.
#include "EntityCopyTable.h"

// Copies not yet taken into a plane group, circles and arcs first; owns nothing.
typedef EntityCopyList WorkList;

// Equal-point and equal-vector tolerance of the coplanarity test: fixed, independent of the
// settings and of FuzzParam.
const double PLANE_GROUP_TOLERANCE = 0.0001;
