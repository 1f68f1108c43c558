// The exact geometry of the entity classes as pieces.
#include "db_internal.h"
#include "dbents.h"
#include "dbpl.h"
#include "entity_geom.h"

namespace arxdb {

bool entityPieces(const AcDbEntity* entity, std::vector<Piece>& pieces) {
  pieces.clear();
  if (const AcDbLine* line = AcDbLine::cast(entity)) {
    pieces.push_back(Piece::line(line->startPoint(), line->endPoint()));
    return true;
  }
  if (const AcDbArc* arc = AcDbArc::cast(entity)) {
    double sweep = arc->endAngle() - arc->startAngle();
    if (sweep <= 0.0) sweep += kTwoPi;
    if (arc->radius() <= 0.0) return false;
    pieces.push_back(Piece::arc(arc->center(), arc->normal(), arc->radius(), arc->startAngle(), sweep));
    return true;
  }
  if (const AcDbCircle* circle = AcDbCircle::cast(entity)) {
    if (circle->radius() <= 0.0) return false;
    pieces.push_back(Piece::arc(circle->center(), circle->normal(), circle->radius(), 0.0, kTwoPi));
    return true;
  }
  Chain chain;
  if (!entityChain(entity, chain)) return false;
  pieces = chain.pieces();
  return true;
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
