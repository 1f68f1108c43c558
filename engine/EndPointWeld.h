#pragma once
// End-point welding of a plane group: the ends of all curves that lie within FuzzParam of
// each other are moved onto one common point, lines in place and arcs rebuilt through
// their new ends. The steps are the run data's SnapEndPoints, FixLineEnds and
// RemoveClearedEntries.
#include "PieceList.h"
#include "PointGrid.h"
#include "adesk.h"

// One end of one curve of PieceList: 0 its start point, 1 its end point.
struct EndRecord {
  Adesk::UInt32 endIndex;
  PieceList::iterator entry;  // the curve is read and cleared through it
};

// The curve's place in PieceList, one slot for both of its ends: a drawing's weld has
// millions of ends, and a record of its own for each would cost as much again as the slots.
// SnapEndPoints makes and frees the slots.
typedef PieceList::iterator EndSlot;

// Grid points whose x and y are curve ends and whose third field tags each with its
// end; two per curve, in PieceList order, start first.
typedef GridPointVector WeldPointVector;

// The tag of a weld point: the slot's address plus the end index, stored as a whole
// number, which a double holds exactly for every address a process can have.
double EndRecordTag(const EndSlot* slot, Adesk::UInt32 endIndex);
// The end a tag stands for; false for the tag 0, which stands for none.
bool EndRecordOfTag(double tag, EndRecord& record);
