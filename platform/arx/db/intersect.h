#pragma once
// Exact meeting points of two pieces (lines and circular arcs in space). A piece may be
// extended: a line to the infinite line, an arc to its whole circle. Points within the
// meeting tolerance of a piece's end are reported as that end, so pieces that share an
// end point report exactly it.
#include "curvepiece.h"

namespace arxdb {

enum class MeetKind {
  kNone,
  kOnePoint,   // a crossing, a touching end or a tangency (reported once)
  kTwoPoints,
  kOverlap     // the pieces share a stretch: points are the ends of either that lie on the other
};

struct Meet {
  MeetKind kind = MeetKind::kNone;
  int count = 0;
  AcGePoint3d points[4];
  // Adds p unless a point within tol is already there.
  void add(const AcGePoint3d& p, double tol);
  // kOnePoint or kTwoPoints from the count (for crossings and touchings).
  void classify();
};

// The meeting tolerance of a pair of pieces.
double meetTolerance(const Piece& a, const Piece& b);

Meet intersectLineLine(const Piece& a, bool extendA, const Piece& b, bool extendB);
Meet intersectLineArc(const Piece& line, bool extendLine, const Piece& arc, bool extendArc);
Meet intersectArcArc(const Piece& a, bool extendA, const Piece& b, bool extendB);
// Chooses by the kinds of the two pieces.
Meet intersectPieces(const Piece& a, bool extendA, const Piece& b, bool extendB);

// Helpers of the pair files: where a point of a line or an arc lies on the piece, with
// the pieces' ends preferred within tol. False when the point is off the (bounded) piece.
bool onLine(const Piece& line, bool extend, double t, double tol);
bool onArc(const Piece& arc, bool extend, const AcGePoint3d& p, double tol);
// An end of either piece within tol of p, else p.
AcGePoint3d snapToEnds(const AcGePoint3d& p, const Piece& a, const Piece& b, double tol);

}  // namespace arxdb
