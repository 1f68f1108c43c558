#pragma once
// The curves of the current plane group after its split stage.
#include <list>

#include "NodePool.h"

class AcDbCurve;

// Owns its curves: a curve leaves the list only by being deleted or handed to the next
// stage, and whatever is still in it is deleted at the end of the group.
typedef std::list<AcDbCurve*, PoolAllocator<AcDbCurve*> > PieceList;
