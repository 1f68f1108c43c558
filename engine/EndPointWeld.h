#pragma once
// End-point welding of a plane group: the ends of all curves that lie within FuzzParam of
// each other are moved onto one common point, lines in place and arcs rebuilt through
// their new ends. The steps are the run data's SnapEndPoints, FixLineEnds and
// RemoveClearedEntries.
#include "PieceList.h"
#include "PointGrid.h"
#include "adesk.h"

// One end of one curve of PieceList: 0 its start point, 1 its end point. Made and deleted
// by SnapEndPoints.
struct EndRecord {
  Adesk::UInt32 endIndex;
  PieceList::iterator entry;  // the curve is read and cleared through it
};

// Grid points whose x and y are curve ends and whose third field tags each with its
// EndRecord; two per curve, in PieceList order, start first.
typedef GridPointVector WeldPointVector;

// The tag of a weld point. A record's address is stored as a whole number, which a double
// holds exactly for every address a process can have.
double EndRecordTag(const EndRecord* record);
EndRecord* EndRecordOfTag(double tag);
