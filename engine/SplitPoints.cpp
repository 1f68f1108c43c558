// The split stage of a plane group: neighbours through the point grid, the split points of
// every pair of neighbours, and the cutting of every curve that received any.
#include "SplitPoints.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <memory>

#include "CurveSampling.h"
#include "PointGrid.h"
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

// Adds the points to the set of the copy's curve, making the entry on first need.
void MergeInto(SplitPointMap& map, const EntityCopy* copy, const SplitPointSet& points) {
  SplitPointMap::iterator entry = map.find(copy);
  if (entry == map.end()) {
    entry = map.insert(SplitPointMap::value_type(copy, boost::make_shared<SplitPointSet>())).first;
  }
  for (SplitPointSet::const_iterator it = points.begin(); it != points.end(); ++it) {
    entry->second->insert(*it);
  }
}

}  // namespace

int CDivData::SplitCurves(EntityCopySet& group, PieceList& pieceList,
                          EntityCopyList& splitOriginals) {
  SplitStageData data;
  try {
    curveCount = static_cast<Adesk::Int32>(group.size());
    sampleDivisor = std::pow(static_cast<double>(curveCount), 0.1) + 9.0;
    ComputeFuzzParam(group, *data.records);

    data.samples.reset(new SampleVector());
    data.owners.reset(new OwnerVector());
    CollectSamples(*data.records, *data.samples, *data.owners);
    data.grid.reset(new CPointGrid(*data.samples));
    data.queryPoints.reset(new SampleVector());
    data.hitLists.reset(new PointIndexLists());

    for (CQvrEntityContainer* record : *data.records) {
      CollectQueryPoints(record, *data.queryPoints);
      data.grid->queryPoints = data.queryPoints.get();
      data.grid->ToLocal(*data.queryPoints);
      data.grid->queryCount = data.queryPoints->size();
      data.grid->QueryAll(*data.hitLists, record->searchRadius);

      std::unique_ptr<EntityCopySet> neighbours(new EntityCopySet());
      while (!data.hitLists->empty()) {
        std::unique_ptr<PointIndexList> hits(data.hitLists->front());
        data.hitLists->pop_front();
        for (size_t index : *hits) {
          if (index < data.owners->size()) neighbours->insert((*data.owners)[index]);
        }
      }
      neighbours->erase(record->copy);
      delete record->neighbours;
      record->neighbours = neighbours.release();
      if (record->samples != nullptr) record->samples->clear();
      ThrowIfCancelled();
    }
    // The grid and its vectors go before the split points are gathered.
    data.FreeGridData();

    data.map.reset(new SplitPointMap());
    for (CQvrEntityContainer* record : *data.records) {
      CurveEnds ends = {AcGePoint3d::kOrigin, AcGePoint3d::kOrigin};
      GetCurveEnds(AcDbCurve::cast(EntityOf(record->copy)), ends[0], ends[1]);
      if (record->neighbours != nullptr) {
        for (const EntityCopy* neighbour : *record->neighbours) {
          SplitPointSetPtr pairSet;
          AddEndPointSplits(ends, neighbour, pairSet);
          if (pairSet) MergeSplitPoints(pairSet, record, neighbour, *data.map);
          AddIntersectionSplits(record->copy, neighbour, pairSet);
          if (pairSet) MergeSplitPoints(pairSet, record, neighbour, *data.map);
        }
      }
      ThrowIfCancelled();
    }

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
                                SplitPointSetPtr& pairSet) {
  try {
    const AcDbCurve* curve = AcDbCurve::cast(EntityOf(neighbour));
    if (curve == nullptr) return STATUS_DONE;
    AcGePoint3d projection = AcGePoint3d::kOrigin;
    for (const AcGePoint3d& end : ends) {
      if (curve->getClosestPointTo(end, projection, false) != Acad::eOk) continue;
      if (end.distanceTo(projection) <= FuzzParam) {
        if (!pairSet) pairSet = boost::make_shared<SplitPointSet>();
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
    AcGePoint3dArray points;
    ownEntity->intersectWith(otherEntity, AcDb::kOnBothOperands, points, 0, 0);
    if (points.isEmpty()) return STATUS_DONE;
    pairSet = boost::make_shared<SplitPointSet>();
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
