#pragma once
// Explode of the polyline classes: a line or a counter-clockwise arc per segment.
#include "chain.h"
#include "dbents.h"

namespace arxdb {

// Appends a new temporary AcDbLine or AcDbArc for every segment of non-zero length, in
// order, each with the properties of props. Lines get lineNormal as their normal; arcs
// the chain's normal.
void explodeChain(const Chain& chain, const AcGeVector3d& lineNormal, double thickness, const AcDbEntity* props,
                  AcDbVoidPtrArray& entitySet);

}  // namespace arxdb
