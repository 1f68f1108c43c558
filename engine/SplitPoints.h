#pragma once
// The split points of every curve of a plane group, gathered before any curve is cut.
#include <array>
#include <map>

#include "EntityCopyTable.h"
#include "NodePool.h"
#include "SplitCurve.h"

// By the copy's entity address, the order of EntityCopySet. An entry is made the first
// time points are merged for its curve; the map and its sets live within one split stage.
typedef std::map<const EntityCopy*, SplitPointSetPtr, EntityCopyByEntityLess,
                 PoolAllocator<std::pair<const EntityCopy* const, SplitPointSetPtr> > >
    SplitPointMap;

// A curve's own start and end point, (0,0,0) until read.
typedef std::array<AcGePoint3d, 2> CurveEnds;
