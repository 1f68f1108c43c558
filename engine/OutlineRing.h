#pragma once
// Walked edges and the ring that records the outline of one plane group.
#include <boost/multi_index/composite_key.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/tag.hpp>
#include <boost/multi_index_container.hpp>

#include "adesk.h"

class AcDbCurve;

// A curve taken in one direction: atStart 1 leaves its start point towards its end point,
// 0 leaves its end point towards its start point. The curve is not owned.
struct OrientedEdge {
  AcDbCurve* curve = nullptr;
  int atStart = 0;
};

// One walked edge. Sequence 0 is the closing edge, 1, 2, ... the forward walk, -1, -2, ...
// the backward walk. clockwiseAtStart is the edge's direction in the clockwise sense of
// the outline: atStart for the closing edge and the forward walk, the other direction for
// the backward walk, which runs the other way round.
struct RingEdge {
  RingEdge(const OrientedEdge& edge, Adesk::Int32 seq)
      : curve(edge.curve),
        atStart(edge.atStart),
        sequence(seq),
        clockwiseAtStart((edge.atStart != 0) == (seq >= 0) ? 1 : 0) {}
  OrientedEdge Edge() const {
    OrientedEdge edge;
    edge.curve = curve;
    edge.atStart = atStart;
    return edge;
  }

  AcDbCurve* curve;
  int atStart;
  Adesk::Int32 sequence;
  int clockwiseAtStart;
};

struct BySequence {};
struct ByClockwiseEdge {};

// Unique by sequence and unique by curve and clockwise direction, so a curve enters the
// ring at most once in each direction: a curve with the outside on both of its sides (one
// that joins two closed parts of the figure) is walked out and back, as the outer boundary
// runs. Belongs to the processing driver, one per plane group.
typedef boost::multi_index_container<
    RingEdge, boost::multi_index::indexed_by<
                  boost::multi_index::ordered_unique<
                      boost::multi_index::tag<BySequence>,
                      boost::multi_index::member<RingEdge, Adesk::Int32, &RingEdge::sequence> >,
                  boost::multi_index::ordered_unique<
                      boost::multi_index::tag<ByClockwiseEdge>,
                      boost::multi_index::composite_key<
                          RingEdge, boost::multi_index::member<RingEdge, AcDbCurve*, &RingEdge::curve>,
                          boost::multi_index::member<RingEdge, int, &RingEdge::clockwiseAtStart> > > > >
    OutlineRing;
