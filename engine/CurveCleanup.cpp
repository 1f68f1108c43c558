// Degenerate and duplicate curves of a plane group.
#include "CurveCleanup.h"

#include <set>
#include <vector>

#include "ClassFronts.h"
#include "DebugTrace.h"
#include "FuzzyClasses.h"
#include "NodePool.h"
#include "RunData.h"
#include "dbcurve.h"

namespace {

bool IsCurve(const AcDbCurve* curve) {
  return curve != nullptr && curve->isKindOf(AcDbCurve::desc());
}

// A curve's two ends in the fuzzy order; one point when they compare equal.
typedef std::set<AcGePoint3d, Point3dComp, PoolAllocator<AcGePoint3d> > EndPointSet;

EndPointSet EndsOf(const AcDbCurve* curve) {
  AcGePoint3d start = AcGePoint3d::kOrigin;
  AcGePoint3d end = AcGePoint3d::kOrigin;
  GetCurveEnds(curve, start, end);
  EndPointSet ends;
  ends.insert(start);
  ends.insert(end);
  return ends;
}

// Both ends of one curve within FuzzParam of both ends of the other, whatever their
// directions.
bool SameEnds(const AcDbCurve* a, const AcDbCurve* b) {
  const EndPointSet first = EndsOf(a);
  const EndPointSet second = EndsOf(b);
  if (first.size() != 2 || second.size() != 2) return false;
  int count = 0;
  for (EndPointSet::const_iterator p = first.begin(), q = second.begin(); p != first.end();
       ++p, ++q) {
    if (p->distanceTo(*q) <= FuzzParam) ++count;
  }
  return count == 2;
}

}  // namespace

void FillMidpointMap(PieceList& pieceList, MidpointMap& midpoints) {
  // Each curve's mid point in list order, and the number of its class.
  std::vector<AcGePoint3d> mids;
  std::vector<uint32_t> ranks;
  std::vector<bool> loose;
  {
    std::vector<FuzzyRankEntry> entries;
    for (PieceList::iterator it = pieceList.begin(); it != pieceList.end(); ++it) {
      if (IsCurve(*it)) {
        const AcGePoint3d mid = CurveMidPoint(*it, L"\ngetPointAtParam 6 Error");
        entries.push_back(FuzzyRankEntry{mid.x, mid.y, static_cast<uint32_t>(mids.size())});
        mids.push_back(mid);
      }
      ThrowIfCancelled();
    }
    RankFuzzyClasses(entries, mids.size(), ranks, loose);
  }
  // Where the order holds on a mid point's run, its entry goes in right after those of its
  // class and the classes before, as an insert from the root would put it.
  ClassFronts<MidpointMap> fronts(midpoints, loose);
  size_t next = 0;
  for (PieceList::iterator it = pieceList.begin(); it != pieceList.end(); ++it) {
    if (IsCurve(*it)) {
      const uint32_t rank = ranks[next];
      const MidpointMap::value_type entry(mids[next++], it);
      MidpointMap::iterator before;
      fronts.Entered(rank, !loose[rank] && fronts.Before(rank, before)
                               ? midpoints.emplace_hint(before, entry)
                               : midpoints.insert(entry));
    }
    ThrowIfCancelled();
  }
}

int CDivData::DropDegenerate(PieceList& pieceList) {
  try {
    const double fuzz = FuzzParam;
    for (PieceList::iterator it = pieceList.begin(); it != pieceList.end();) {
      AcGePoint3d start = AcGePoint3d::kOrigin;
      AcGePoint3d end = AcGePoint3d::kOrigin;
      if (IsCurve(*it)) GetCurveEnds(*it, start, end);
      if (start.distanceTo(end) > fuzz) {
        ++it;
      } else {
        delete *it;
        it = pieceList.erase(it);
      }
      ThrowIfCancelled();
    }
  } catch (int code) {
    if (code == CANCEL_CODE) throw CANCEL_CODE;
  }
  return STATUS_DONE;
}

int CDivData::RemoveDuplicateCurves(PieceList& pieceList) {
  try {
    MidpointMap midpoints;
    FillMidpointMap(pieceList, midpoints);
    if (midpoints.size() < 2) return STATUS_DONE;
    MidpointMap::iterator prev = midpoints.begin();
    MidpointMap::iterator cur = prev;
    ++cur;
    while (cur != midpoints.end()) {
      if (prev->first.distanceTo(cur->first) <= FuzzParam && SameEnds(*prev->second, *cur->second)) {
        // The kept curve is compared with the next entry as well.
        delete *cur->second;
        pieceList.erase(cur->second);
        cur = midpoints.erase(cur);
      } else {
        prev = cur;
        ++cur;
      }
      ThrowIfCancelled();
    }
  } catch (int code) {
    if (code == CANCEL_CODE) throw CANCEL_CODE;
  }
  return STATUS_DONE;
}
