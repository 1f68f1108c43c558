// The split stage of a plane group: neighbours through the point grid, the split points of
// every pair of neighbours, and the cutting of every curve that received any.
#include "SplitPoints.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <memory>

#include "CopyHashTable.h"
#include "CurveSampling.h"
#include "PointGrid.h"
#include "Prefetch.h"
#include "ProcessingDriver.h"
#include "RunClock.h"
#include "RunData.h"
#include "ShowMessage.h"
#include "dbents.h"

namespace {

AcDbEntity* EntityOf(const EntityCopy* copy) { return copy != nullptr ? copy->entity : nullptr; }

// The stage's working data. Whatever still exists when the stage is left, normally or by
// an exception, is freed here; pieces and copies already handed over are not touched.
struct SplitStageData {
  SplitStageData() : records(boost::make_shared<RecordList>()) {}
  ~SplitStageData() {
    FreeGridData();
    map.reset();
    for (SplitPieces::iterator it = pieces.begin(); it != pieces.end(); ++it) delete *it;
    if (records) {
      for (RecordList::iterator it = records->begin(); it != records->end(); ++it) delete *it;
      records->clear();
    }
  }
  SplitStageData(const SplitStageData&) = delete;
  SplitStageData& operator=(const SplitStageData&) = delete;

  void FreeGridData() {
    grid.reset();
    if (hitLists) {
      for (PointIndexLists::iterator it = hitLists->begin(); it != hitLists->end(); ++it) {
        delete *it;
      }
      hitLists.reset();
    }
    queryPoints.reset();
    samples.reset();
    owners.reset();
  }

  boost::shared_ptr<RecordList> records;
  std::unique_ptr<SampleVector> samples;
  std::unique_ptr<OwnerVector> owners;
  std::unique_ptr<CPointGrid> grid;
  std::unique_ptr<SampleVector> queryPoints;
  std::unique_ptr<PointIndexLists> hitLists;
  std::unique_ptr<SplitPointMap> map;
  // The pieces of the curve being cut, until they move to the piece list.
  SplitPieces pieces;
};

// The box of a line, arc or circle grown by a margin; empty (always meeting) for other
// curves, whose extents the host may only approximate.
struct GrownBox {
  bool known = false;
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  bool Holds(const AcGePoint3d& point) const {
    return !known || (minX <= point.x && point.x <= maxX && minY <= point.y && point.y <= maxY);
  }
  bool Meets(const GrownBox& other) const {
    if (!known || !other.known) return true;
    return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
  }
};

// What the pair loop looks up for each curve: its grown box, and its set once it is in the
// map. Found by hash rather than through the tree; the two together, as every pair of
// neighbours needs both.
struct PairEntry {
  GrownBox box;
  SplitPointSet* set = nullptr;
};
typedef CopyHashTable<PairEntry> PairTable;

// What the split stage keeps beside its map while it gathers the points of its pairs: the
// pair table, and a spare pair set, so that a pair with points needs no new one. Only the
// stage's own map uses it; a map of any other caller goes the plain way.
struct PairScratch {
  const SplitPointMap* map = nullptr;
  PairTable table;
  SplitPointSetPtr spare;
  // The pair at hand: its two sets once known, which spares the hash for most merges.
  const EntityCopy* own = nullptr;
  SplitPointSet* ownSet = nullptr;
  const EntityCopy* other = nullptr;
  SplitPointSet* otherSet = nullptr;
  // One intersection array for all pairs: its block is kept rather than made per pair.
  AcGePoint3dArray points;

  void StartPair(const EntityCopy* ownCopy, const EntityCopy* otherCopy) {
    if (ownCopy != own) {
      own = ownCopy;
      ownSet = nullptr;
    }
    other = otherCopy;
    otherSet = nullptr;
  }
  SplitPointSet* Known(const EntityCopy* copy) const {
    if (copy == own && ownSet != nullptr) return ownSet;
    if (copy == other && otherSet != nullptr) return otherSet;
    return nullptr;
  }
  void Remember(const EntityCopy* copy, SplitPointSet* set) {
    if (copy == own) ownSet = set;
    if (copy == other) otherSet = set;
  }
};
// Not thread_local: on this platform every access to one is a pthread key lookup, which
// costs more than a pair's merge. The engine runs on its one worker thread, as FuzzParam
// assumes.
PairScratch* s_pairScratch = nullptr;

// Makes the stage's scratch current for its life.
class PairScratchScope {
 public:
  PairScratchScope(PairScratch& scratch, const SplitPointMap* map) : m_previous(s_pairScratch) {
    scratch.map = map;
    s_pairScratch = &scratch;
  }
  ~PairScratchScope() { s_pairScratch = m_previous; }
  PairScratchScope(const PairScratchScope&) = delete;
  PairScratchScope& operator=(const PairScratchScope&) = delete;

 private:
  PairScratch* m_previous;
};

// A set made where the pool serves both the set and its nodes.
SplitPointSetPtr PooledSet() {
  return boost::allocate_shared<SplitPointSet>(PoolAllocator<SplitPointSet>());
}

// An empty pair set: the stage's spare when no one else holds it.
SplitPointSetPtr NewPairSet() {
  PairScratch* scratch = s_pairScratch;
  if (scratch != nullptr) {
    if (!scratch->spare) scratch->spare = PooledSet();
    if (scratch->spare.use_count() == 1 && scratch->spare->empty()) return scratch->spare;
  }
  return PooledSet();
}

SplitPointSet& EntryOf(SplitPointMap& map, const EntityCopy* copy) {
  PairScratch* scratch =
      s_pairScratch != nullptr && s_pairScratch->map == &map ? s_pairScratch : nullptr;
  PairTable::Slot* slot = nullptr;
  if (scratch != nullptr) {
    if (SplitPointSet* set = scratch->Known(copy)) return *set;
    slot = scratch->table.Enter(copy);
    if (slot != nullptr && slot->value.set != nullptr) {
      scratch->Remember(copy, slot->value.set);
      return *slot->value.set;
    }
  }
  SplitPointMap::iterator entry = map.find(copy);
  if (entry == map.end()) {
    entry = map.insert(SplitPointMap::value_type(copy, PooledSet())).first;
  }
  if (scratch != nullptr) {
    if (slot != nullptr) slot->value.set = entry->second.get();
    scratch->Remember(copy, entry->second.get());
  }
  return *entry->second;
}

// Adds the points to the set of the copy's curve, making the entry on first need.
void MergeInto(SplitPointMap& map, const EntityCopy* copy, const SplitPointSet& points) {
  SplitPointSet& entry = EntryOf(map, copy);
  for (SplitPointSet::const_iterator it = points.begin(); it != points.end(); ++it) {
    entry.insert(*it);
  }
}

GrownBox BoxOf(const AcDbEntity* entity, double margin) {
  GrownBox box;
  if (entity == nullptr) return box;
  const AcRxClass* cls = entity->isA();
  if (cls != AcDbLine::desc() && cls != AcDbArc::desc() && cls != AcDbCircle::desc()) return box;
  AcGePoint3d low;
  AcGePoint3d high;
  if (entity->getGeomExtents(low, high) != Acad::eOk) return box;
  // The host's own meeting tolerance is relative to the size of the geometry: a margin of
  // its order on top of FuzzParam keeps every pair it could report.
  const double size = std::max({std::fabs(low.x), std::fabs(low.y), std::fabs(high.x),
                                std::fabs(high.y), 1.0});
  const double grow = margin + size * 1e-7;
  box.minX = low.x - grow;
  box.minY = low.y - grow;
  box.maxX = high.x + grow;
  box.maxY = high.y + grow;
  box.known = std::isfinite(box.minX) && std::isfinite(box.minY) && std::isfinite(box.maxX) &&
              std::isfinite(box.maxY);
  return box;
}

}  // namespace

int CDivData::SplitCurves(EntityCopySet& group, PieceList& pieceList,
                          EntityCopyList& splitOriginals) {
  SplitStageData data;
  try {
    curveCount = static_cast<Adesk::Int32>(group.size());
    sampleDivisor = std::pow(static_cast<double>(curveCount), 0.1) + 9.0;
    {
      ScopeClock clock(g_pRunMeasure != nullptr ? &g_pRunMeasure->samplingSeconds : nullptr);
      ComputeFuzzParam(group, *data.records);
    }

    data.samples.reset(new SampleVector());
    data.owners.reset(new OwnerVector());
    CollectSamples(*data.records, *data.samples, *data.owners);
    data.grid.reset(new CPointGrid(*data.samples));
    data.queryPoints.reset(new SampleVector());
    data.hitLists.reset(new PointIndexLists());

    // The records are queried in the order of their first sample's cell, so that queries
    // in a row meet cells still in the cache. A record's neighbours follow from its own
    // samples alone: the order changes nothing else.
    std::vector<std::pair<size_t, CQvrEntityContainer*> > byCell;
    byCell.reserve(data.records->size());
    for (CQvrEntityContainer* record : *data.records) {
      size_t cell = 0;
      if (record->samples != nullptr && !record->samples->empty()) {
        const AcGePoint3d& first = record->samples->front();
        cell = data.grid->CellOf(first.x - data.grid->origin.x, first.y - data.grid->origin.y);
      }
      byCell.emplace_back(cell, record);
    }
    std::stable_sort(
        byCell.begin(), byCell.end(),
        [](const std::pair<size_t, CQvrEntityContainer*>& a,
           const std::pair<size_t, CQvrEntityContainer*>& b) { return a.first < b.first; });

    // Hits are gathered in one reused list; each record keeps a list of just its size.
    NeighbourList found;
    for (const std::pair<size_t, CQvrEntityContainer*>& entry : byCell) {
      CQvrEntityContainer* record = entry.second;
      CollectQueryPoints(record, *data.queryPoints);
      data.grid->queryPoints = data.queryPoints.get();
      data.grid->ToLocal(*data.queryPoints);
      data.grid->queryCount = data.queryPoints->size();
      found.clear();
      const OwnerVector& owners = *data.owners;
      data.grid->QueryEach(record->searchRadius, [&](const PointIndexList& hits) {
        // A curve's samples lie side by side: each run of them is taken once.
        const EntityCopy* last = nullptr;
        for (size_t index : hits) {
          if (index >= owners.size() || owners[index] == last) continue;
          last = owners[index];
          if (last != record->copy) found.push_back(last);
        }
      });
      // Sorted and made unique as a set of them would hold them, without a node for each.
      std::sort(found.begin(), found.end(), EntityCopyByEntityLess());
      found.erase(std::unique(found.begin(), found.end()), found.end());
      std::unique_ptr<NeighbourList> neighbours(new NeighbourList(found.begin(), found.end()));
      delete record->neighbours;
      record->neighbours = neighbours.release();
      if (record->samples != nullptr) SampleList().swap(*record->samples);
      ThrowIfCancelled();
    }
    // The grid and its vectors go before the split points are gathered.
    data.FreeGridData();

    // A pair whose boxes, grown by FuzzParam, do not meet has no end within FuzzParam of
    // the other curve and no common point: neither query can find anything there.
    PairScratch scratch;
    scratch.table = PairTable(data.records->size());
    for (const CQvrEntityContainer* record : *data.records) {
      if (PairTable::Slot* slot = scratch.table.Enter(record->copy)) {
        slot->value.box = BoxOf(EntityOf(record->copy), FuzzParam);
      }
    }

    data.map.reset(new SplitPointMap());
    PairScratchScope scratchScope(scratch, data.map.get());
    for (CQvrEntityContainer* record : *data.records) {
      CurveEnds ends = {AcGePoint3d::kOrigin, AcGePoint3d::kOrigin};
      GetCurveEnds(AcDbCurve::cast(EntityOf(record->copy)), ends[0], ends[1]);
      if (record->neighbours != nullptr) {
        // Each neighbour's slot, copy and entity are far apart in memory: asked for ahead,
        // they arrive while the pairs before them are worked.
        const NeighbourList& around = *record->neighbours;
        for (const EntityCopy* neighbour : around) {
          PrefetchForRead(scratch.table.Home(neighbour));
          PrefetchForRead(neighbour);
        }
        const PairTable::Slot* ownSlot = scratch.table.Find(record->copy);
        const GrownBox own = ownSlot != nullptr ? ownSlot->value.box : GrownBox();
        for (size_t n = 0; n < around.size(); ++n) {
          const EntityCopy* neighbour = around[n];
          if (n + 1 < around.size()) {
            PrefetchForRead(around[n + 1]->entity);
          }
          const PairTable::Slot* other = scratch.table.Find(neighbour);
          if (other != nullptr && !own.Meets(other->value.box)) continue;
          scratch.StartPair(record->copy, neighbour);
          if (other != nullptr && other->value.set != nullptr) {
            scratch.Remember(neighbour, other->value.set);
          }
          SplitPointSetPtr pairSet;
          // An end outside the other curve's grown box lies farther than FuzzParam from it.
          const bool startNear = other == nullptr || other->value.box.Holds(ends[0]);
          const bool endNear = other == nullptr || other->value.box.Holds(ends[1]);
          if (startNear || endNear) AddEndPointSplits(ends, neighbour, pairSet, startNear, endNear);
          if (pairSet) MergeSplitPoints(pairSet, record, neighbour, *data.map);
          AddIntersectionSplits(record->copy, neighbour, pairSet);
          if (pairSet) MergeSplitPoints(pairSet, record, neighbour, *data.map);
        }
        // Used no more: freed now rather than with the records, which keeps the peak lower.
        delete record->neighbours;
        record->neighbours = nullptr;
      }
      ThrowIfCancelled();
    }
    // The cut needs no look-ups: the table goes before the pieces come.
    scratch.table.Release();

    for (SplitPointMap::iterator entry = data.map->begin(); entry != data.map->end(); ++entry) {
      SplitCurve(EntityOf(entry->first), *entry->second, data.pieces);
      if (!data.pieces.empty()) {
        splitOriginals.push_back(entry->first);
        pieceList.splice(pieceList.end(), data.pieces);
      }
      entry->second->clear();
      ThrowIfCancelled();
    }
    for (const EntityCopy* original : splitOriginals) group.erase(original);
  } catch (int code) {
    // The working data is freed with data on the way out.
    if (code == CANCEL_CODE) throw;
  }
  return STATUS_DONE;
}

int CDivData::AddEndPointSplits(const CurveEnds& ends, const EntityCopy* neighbour,
                                SplitPointSetPtr& pairSet, bool withStart, bool withEnd) {
  try {
    const AcDbCurve* curve = AcDbCurve::cast(EntityOf(neighbour));
    if (curve == nullptr) return STATUS_DONE;
    AcGePoint3d projection = AcGePoint3d::kOrigin;
    for (size_t i = 0; i < ends.size(); ++i) {
      if (!(i == 0 ? withStart : withEnd)) continue;
      const AcGePoint3d& end = ends[i];
      if (curve->getClosestPointTo(end, projection, false) != Acad::eOk) continue;
      if (end.distanceTo(projection) <= FuzzParam) {
        if (!pairSet) pairSet = NewPairSet();
        pairSet->insert(projection);
      }
    }
  } catch (...) {
    ShowMessage(L"Error 17.004");
  }
  return STATUS_DONE;
}

int CDivData::AddIntersectionSplits(const EntityCopy* own, const EntityCopy* neighbour,
                                    SplitPointSetPtr& pairSet) {
  try {
    const AcDbEntity* ownEntity = AcDbEntity::cast(EntityOf(own));
    const AcDbEntity* otherEntity = AcDbEntity::cast(EntityOf(neighbour));
    if (ownEntity == nullptr || otherEntity == nullptr) return STATUS_DONE;
    AcGePoint3dArray ownArray;
    AcGePoint3dArray& points = s_pairScratch != nullptr ? s_pairScratch->points : ownArray;
    points.removeAll();
    ownEntity->intersectWith(otherEntity, AcDb::kOnBothOperands, points, 0, 0);
    if (points.isEmpty()) return STATUS_DONE;
    pairSet = NewPairSet();
    for (int i = 0; i < points.length(); ++i) pairSet->insert(points[i]);
  } catch (...) {
    ShowMessage(L"Error 17.004");
  }
  return STATUS_DONE;
}

int CDivData::MergeSplitPoints(SplitPointSetPtr& pairSet, const CQvrEntityContainer* record,
                               const EntityCopy* neighbour, SplitPointMap& map) {
  if (pairSet) {
    MergeInto(map, record->copy, *pairSet);
    MergeInto(map, neighbour, *pairSet);
    pairSet->clear();
  }
  pairSet.reset();
  return STATUS_DONE;
}
