#pragma once
// The points at which one curve of a plane group is to be cut, and its pieces.
#include <boost/shared_ptr.hpp>
#include <set>

#include "FuzzyPoint.h"
#include "NodePool.h"
#include "PieceList.h"
#include "acge.h"

// The split points of one curve under the fuzzy point order: a point within e of one
// already present (in x and in y) is not added. Lives only within one split stage, so
// FuzzParam does not change under it.
typedef std::set<AcGePoint3d, Point3dComp, PoolAllocator<AcGePoint3d> > SplitPointSet;
typedef boost::shared_ptr<SplitPointSet> SplitPointSetPtr;

// A split point projected onto the curve, and the curve's parameter there.
struct ParamPoint {
  AcGePoint3d point;
  double param;
};

// Exact order by parameter: equal parameters are one entry, the first one stays.
struct ParamPointLess {
  bool operator()(const ParamPoint& a, const ParamPoint& b) const { return a.param < b.param; }
};
typedef std::set<ParamPoint, ParamPointLess, PoolAllocator<ParamPoint> > ParamPointSet;

// The pieces of one split curve in the host's order; whoever receives them owns them.
typedef PieceList SplitPieces;
