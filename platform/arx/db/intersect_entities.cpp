// AcDbEntity::intersectWith: every pair of pieces of the two entities, each meeting point
// reported once.
#include <algorithm>
#include <mutex>
#include <utility>

#include "db_internal.h"
#include "dbents.h"
#include "dbpl.h"
#include "entity_geom.h"
#include "intersect.h"

namespace arxdb {

namespace {

std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}
std::vector<std::pair<const AcRxClass*, EntityIntersector>>& intersectors() {
  static std::vector<std::pair<const AcRxClass*, EntityIntersector>> table;
  return table;
}

EntityIntersector intersectorFor(const AcDbEntity* e) {
  std::lock_guard<std::mutex> guard(registryMutex());
  for (const auto& entry : intersectors())
    if (e->isKindOf(entry.first)) return entry.second;
  return nullptr;
}

}  // namespace

void registerIntersector(const AcRxClass* cls, EntityIntersector fn) {
  if (cls == nullptr || fn == nullptr) return;
  std::lock_guard<std::mutex> guard(registryMutex());
  intersectors().emplace_back(cls, fn);
}

namespace {

void intersectPieceLists(const std::vector<Piece>& pa, bool extendA, const std::vector<Piece>& pb, bool extendB,
                         std::vector<AcGePoint3d>& points) {
  // Only a single line or arc extends; a polyline stays as it is.
  extendA = extendA && pa.size() == 1;
  extendB = extendB && pb.size() == 1;
  for (const Piece& x : pa)
    for (const Piece& y : pb) {
      Meet m = intersectPieces(x, extendA, y, extendB);
      for (int i = 0; i < m.count; ++i) points.push_back(m.points[i]);
    }
}

}  // namespace

Acad::ErrorStatus intersectPieceEntities(const AcDbEntity* a, bool extendA, const AcDbEntity* b, bool extendB,
                                         std::vector<AcGePoint3d>& points) {
  std::vector<Piece> pa, pb;
  if (!entityPieces(a, pa) || !entityPieces(b, pb)) return Acad::eNotApplicable;
  intersectPieceLists(pa, extendA, pb, extendB, points);
  return Acad::eOk;
}

}  // namespace arxdb

Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                            AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker,
                                            Adesk::GsMarker otherGsMarker) const {
  (void)thisGsMarker;
  (void)otherGsMarker;
  if (pEnt == nullptr) return Acad::eNullEntityPointer;
  bool extendThis = intType == AcDb::kExtendThis || intType == AcDb::kExtendBoth;
  bool extendArg = intType == AcDb::kExtendArg || intType == AcDb::kExtendBoth;
  // Two single pieces meet without a list, a registry lookup or a heap block: the same
  // meeting and merge as below, for the pairs that are asked most.
  arxdb::Piece x, y;
  if (arxdb::singlePiece(this, x) && arxdb::singlePiece(pEnt, y)) {
    const arxdb::Meet m = arxdb::intersectPieces(x, extendThis, y, extendArg);
    if (m.count == 0) return Acad::eOk;
    const double tol = arxdb::relTol(arxdb::kMergeRelTol, std::max(std::max(0.0, x.size()), y.size()));
    AcGePoint3d kept[4];
    int keptCount = 0;
    for (int i = 0; i < m.count; ++i) {
      bool repeat = false;
      for (int k = 0; k < keptCount && !repeat; ++k) repeat = kept[k].distanceTo(m.points[i]) <= tol;
      if (!repeat) kept[keptCount++] = m.points[i];
    }
    for (int k = 0; k < keptCount; ++k) points.append(kept[k]);
    return Acad::eOk;
  }
  // The pieces are made once: both the meeting and the merge tolerance below use them.
  std::vector<arxdb::Piece> pa, pb;
  const bool piecesOfThis = arxdb::entityPieces(this, pa);
  const bool piecesOfArg = arxdb::entityPieces(pEnt, pb);
  std::vector<AcGePoint3d> found;
  Acad::ErrorStatus es = Acad::eOk;
  if (arxdb::EntityIntersector fn = arxdb::intersectorFor(this)) {
    es = fn(this, extendThis, pEnt, extendArg, found);
  } else if (arxdb::EntityIntersector other = arxdb::intersectorFor(pEnt)) {
    es = other(pEnt, extendArg, this, extendThis, found);
  } else if (piecesOfThis && piecesOfArg) {
    arxdb::intersectPieceLists(pa, extendThis, pb, extendArg, found);
  } else {
    es = Acad::eNotApplicable;
  }
  if (es != Acad::eOk) return es;
  if (found.empty()) return Acad::eOk;

  // A point met by several pieces (a polyline vertex, a shared end) is reported once.
  double size = 0.0;
  if (piecesOfThis)
    for (const arxdb::Piece& p : pa) size = std::max(size, p.size());
  if (piecesOfArg)
    for (const arxdb::Piece& p : pb) size = std::max(size, p.size());
  double tol = arxdb::relTol(arxdb::kMergeRelTol, size);
  std::vector<AcGePoint3d> kept;
  for (const AcGePoint3d& p : found) {
    bool repeat = false;
    for (const AcGePoint3d& k : kept)
      if (k.distanceTo(p) <= tol) {
        repeat = true;
        break;
      }
    if (!repeat) kept.push_back(p);
  }
  for (const AcGePoint3d& p : kept) points.append(p);
  return Acad::eOk;
}
