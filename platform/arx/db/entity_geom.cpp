// The exact geometry of the entity classes as pieces.
#include "db_internal.h"
#include "dbents.h"
#include "dbpl.h"
#include "entity_geom.h"

namespace arxdb {

namespace {

bool linePiece(const AcDbLine* line, Piece& piece) {
  piece = Piece::line(line->startPoint(), line->endPoint());
  return true;
}

bool arcPiece(const AcDbArc* arc, Piece& piece) {
  double sweep = arc->endAngle() - arc->startAngle();
  if (sweep <= 0.0) sweep += kTwoPi;
  if (arc->radius() <= 0.0) return false;
  piece = Piece::arc(arc->center(), arc->normal(), arc->radius(), arc->startAngle(), sweep);
  return true;
}

bool circlePiece(const AcDbCircle* circle, Piece& piece) {
  if (circle->radius() <= 0.0) return false;
  piece = Piece::arc(circle->center(), circle->normal(), circle->radius(), 0.0, kTwoPi);
  return true;
}

}  // namespace

bool entityPieces(const AcDbEntity* entity, std::vector<Piece>& pieces) {
  pieces.clear();
  Piece piece;
  if (const AcDbLine* line = AcDbLine::cast(entity)) {
    linePiece(line, piece);
    pieces.push_back(piece);
    return true;
  }
  if (const AcDbArc* arc = AcDbArc::cast(entity)) {
    if (!arcPiece(arc, piece)) return false;
    pieces.push_back(piece);
    return true;
  }
  if (const AcDbCircle* circle = AcDbCircle::cast(entity)) {
    if (!circlePiece(circle, piece)) return false;
    pieces.push_back(piece);
    return true;
  }
  Chain chain;
  if (!entityChain(entity, chain)) return false;
  pieces = chain.pieces();
  return true;
}

bool singlePiece(const AcDbEntity* entity, Piece& piece) {
  if (entity == nullptr) return false;
  const AcRxClass* cls = entity->isA();
  if (cls == AcDbLine::desc()) return linePiece(static_cast<const AcDbLine*>(entity), piece);
  if (cls == AcDbArc::desc()) return arcPiece(static_cast<const AcDbArc*>(entity), piece);
  if (cls == AcDbCircle::desc()) return circlePiece(static_cast<const AcDbCircle*>(entity), piece);
  return false;
}

bool entityChain(const AcDbEntity* entity, Chain& chain) {
  if (const AcDbPolyline* lw = AcDbPolyline::cast(entity)) {
    AcDbStubAccess::chainOf(lw, chain);
    return true;
  }
  if (const AcDb2dPolyline* p2 = AcDb2dPolyline::cast(entity)) {
    AcDbStubAccess::chainOf(p2, chain);
    return true;
  }
  if (const AcDb3dPolyline* p3 = AcDb3dPolyline::cast(entity)) {
    AcDbStubAccess::chainOf(p3, chain);
    return true;
  }
  return false;
}

}  // namespace arxdb
