#pragma once
// Internal to the database library: the exact geometry of the entity classes as pieces,
// and the door through which curve classes of other geometry (ellipses, splines) take
// part in AcDbEntity::intersectWith.
#include <vector>

#include "chain.h"
#include "curvepiece.h"
#include "dbmain.h"

namespace arxdb {

// The lines and arcs an entity is made of, in world coordinates and curve order: one for
// a line, arc or circle, one per segment of a polyline. False for any other entity.
bool entityPieces(const AcDbEntity* entity, std::vector<Piece>& pieces);
// The one piece of a line, arc or circle (exactly of that class); false for any other
// entity, and for an arc or circle without a radius.
bool singlePiece(const AcDbEntity* entity, Piece& piece);

// The vertex chain of a lightweight, 2D or 3D polyline; false for any other entity.
bool entityChain(const AcDbEntity* entity, Chain& chain);

// Meeting points of an entity of a registered class (self) with any other entity, each
// either bounded or extended (a line to its infinite line, an arc to its circle). Points
// go to the end of points; AcDbEntity::intersectWith merges repeats.
typedef Acad::ErrorStatus (*EntityIntersector)(const AcDbEntity* self, bool extendSelf, const AcDbEntity* other,
                                               bool extendOther, std::vector<AcGePoint3d>& points);

// AcDbEntity::intersectWith hands every pair in which either entity is of kind cls (the
// first registered match wins) to fn, with the registered entity as self. Register from a
// static initialiser of the class's own source.
void registerIntersector(const AcRxClass* cls, EntityIntersector fn);

// The exact intersection of two entities made of pieces (the default of intersectWith).
Acad::ErrorStatus intersectPieceEntities(const AcDbEntity* a, bool extendA, const AcDbEntity* b, bool extendB,
                                         std::vector<AcGePoint3d>& points);

}  // namespace arxdb
