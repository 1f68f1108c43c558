#pragma once
// The split stage's record of one curve: its samples and search radius, from which the
// stage finds the curve's neighbours through the point grid.
#include <list>
#include <vector>

#include "EntityCopyTable.h"
#include "NodePool.h"
#include "acge.h"

// A curve's sample points in the group's XY frame, in order along the curve.
typedef std::vector<AcGePoint3d> SampleList;

// A curve's neighbours, each once, in the order of EntityCopySet (by entity address).
typedef std::vector<const EntityCopy*> NeighbourList;

// One curve of a plane group in the split stage. Made by ComputeFuzzParam, deleted by the
// split stage.
class CQvrEntityContainer {
 public:
  // Takes over the sample list.
  CQvrEntityContainer(const EntityCopy* copy, SampleList* samples, double searchRadius);
  // Deletes the sample list and the neighbour set; the copy and its entity stay.
  ~CQvrEntityContainer();
  CQvrEntityContainer(const CQvrEntityContainer&) = delete;
  CQvrEntityContainer& operator=(const CQvrEntityContainer&) = delete;
  // One record per curve, all freed together at the end of the stage: from the node pool.
  static void* operator new(std::size_t size) { return node_pool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) { node_pool::Free(block, size); }

  const EntityCopy* copy;     // the curve's element of the copy table; not owned
  NeighbourList* neighbours;  // owned; null until the split stage finds them
  SampleList* samples;        // owned; emptied once the neighbours are known
  double searchRadius;        // other curves' samples within it make them neighbours
};

// The records of one plane group, in the group's order; the split stage deletes them.
typedef std::list<CQvrEntityContainer*, PoolAllocator<CQvrEntityContainer*> > RecordList;

// Every sample of a group, and at the same index the curve it belongs to.
typedef std::vector<AcGePoint3d> SampleVector;
typedef std::vector<const EntityCopy*> OwnerVector;

// Search radii. An open curve searches within 1.85 half sample spacings (0.925 spacings)
// of each of its samples.
const double SAMPLE_RADIUS_FACTOR = 1.85;
// A short circle has its centre as its only sample; the radius, a little over its
// circumference, reaches well past its rim.
const double SHORT_CIRCLE_RADIUS_FACTOR = 1.01;
