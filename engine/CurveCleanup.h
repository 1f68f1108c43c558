#pragma once
// The last cleaning of a plane group: curves whose ends lie within FuzzParam of each other
// and curves that lie on top of another one leave PieceList. The steps are the run data's
// DropDegenerate and RemoveDuplicateCurves.
#include <map>

#include "FuzzyPoint.h"
#include "NodePool.h"
#include "PieceList.h"

// A curve's mid point (the point halfway between its start and end parameter) to its
// element of PieceList, in the fuzzy order; equal keys keep PieceList order. Made for
// one RemoveDuplicateCurves.
typedef std::multimap<AcGePoint3d, PieceList::iterator, Point3dComp,
                      PoolAllocator<std::pair<const AcGePoint3d, PieceList::iterator> > >
    MidpointMap;

// Enters every curve of the list under its mid point, in list order, as one insert after
// the other would: equal keys in list order, and the tree itself the same.
void FillMidpointMap(PieceList& pieceList, MidpointMap& midpoints);
