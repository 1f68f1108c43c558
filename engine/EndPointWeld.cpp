// End-point welding: curve ends within FuzzParam of each other meet at one point.
#include "EndPointWeld.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "DebugTrace.h"
#include "FuzzyPoint.h"
#include "RunData.h"
#include "dbents.h"

static_assert(alignof(EndSlot) >= 2, "an end index needs the low bit of a slot's address");

double EndRecordTag(const EndSlot* slot, Adesk::UInt32 endIndex) {
  return static_cast<double>(reinterpret_cast<std::uintptr_t>(slot) + (endIndex != 0 ? 1 : 0));
}

bool EndRecordOfTag(double tag, EndRecord& record) {
  const std::uintptr_t value = static_cast<std::uintptr_t>(tag);
  const EndSlot* slot = reinterpret_cast<const EndSlot*>(value & ~std::uintptr_t(1));
  if (slot == nullptr) return false;
  record.endIndex = static_cast<Adesk::UInt32>(value & 1);
  record.entry = *slot;
  return true;
}

namespace {

// True when b lies on the line through a and c, where no circle passes through the three.
bool Collinear(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
  const AcGeVector3d chord = c - a;
  const double length = chord.length();
  if (length == 0.0) return true;
  return (b - a).crossProduct(chord).length() / length <= AcGeContext::gTol.equalPoint();
}

// The arc through three points, the first its start and the last its end, set on the arc
// in place. The arc's angles run from the arbitrary-axis direction of the new normal.
// False, and the arc untouched, when the points lie on one line: equal start and end
// angles would make it a full circle.
bool RebuildArc(AcDbArc* arc, const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
  if (Collinear(a, b, c)) return false;
  const AcGeCircArc3d through(a, b, c);
  const double offset = through.refVec().angleOnPlane(AcGePlane(through.center(), through.normal()));
  arc->setCenter(through.center());
  arc->setRadius(through.radius());
  arc->setNormal(through.normal());
  arc->setStartAngle(through.startAng() + offset);
  arc->setEndAngle(through.endAng() + offset);
  return true;
}

// An arc flattened by its weld becomes the line between its new ends.
void ReplaceByLine(PieceList::iterator entry, const AcGePoint3d& from, const AcGePoint3d& to) {
  std::unique_ptr<AcDbLine> line(new AcDbLine(from, to));
  delete *entry;
  *entry = line.release();
}

}  // namespace

int CDivData::SnapEndPoints(PieceList& pieceList) {
  // One block for all slots, freed on every way out, a thrown exception included. It is
  // reserved in full before the first slot, so no slot moves and every tag stays valid.
  std::vector<EndSlot> slots;
  WeldPointVector weldPoints;
  slots.reserve(pieceList.size());
  weldPoints.reserve(pieceList.size() * 2);
  for (PieceList::iterator it = pieceList.begin(); it != pieceList.end(); ++it) {
    ThrowIfCancelled();
    AcGePoint3d start = AcGePoint3d::kOrigin;
    AcGePoint3d end = AcGePoint3d::kOrigin;
    if (*it != nullptr && (*it)->isKindOf(AcDbCurve::desc())) GetCurveEnds(*it, start, end);
    slots.push_back(it);
    weldPoints.push_back(AcGePoint3d(start.x, start.y, EndRecordTag(&slots.back(), 0)));
    weldPoints.push_back(AcGePoint3d(end.x, end.y, EndRecordTag(&slots.back(), 1)));
  }
  // A grid is never built over no points.
  if (weldPoints.empty()) return STATUS_DONE;

  // The weld writes its queries exactly as it writes the points, so the points serve as
  // their own queries: a copy would stay equal to them at every step.
  {
    CPointGrid grid(weldPoints);
    grid.queryPoints = &weldPoints;
    grid.queryCount = weldPoints.size();
    grid.WeldAll(FuzzParam);
  }
  FixLineEnds(weldPoints);
  return STATUS_DONE;
}

int CDivData::FixLineEnds(WeldPointVector& weldPoints) {
  std::vector<PieceList::iterator> marked;
  for (const AcGePoint3d& weld : weldPoints) {
    ThrowIfCancelled();
    EndRecord record;
    if (!EndRecordOfTag(weld.z, record)) continue;
    AcDbCurve* curve = *record.entry;
    if (curve == nullptr) continue;
    const AcGePoint3d p(weld.x, weld.y, 0.0);

    if (AcDbLine* line = AcDbLine::cast(curve)) {
      if (record.endIndex == 0) {
        if (p.distanceTo(line->endPoint()) > FuzzParam) {
          if (line->setStartPoint(p) != Acad::eOk) DebugTrace(L"\nLine Fix Error 1");
        } else {
          marked.push_back(record.entry);
        }
      } else {
        // Read now: the start may just have moved onto its weld point.
        if (p.distanceTo(line->startPoint()) > FuzzParam) {
          if (line->setEndPoint(p) != Acad::eOk) DebugTrace(L"\nLine Fix Error 2");
        } else {
          marked.push_back(record.entry);
        }
      }
    } else if (AcDbArc* arc = AcDbArc::cast(curve)) {
      const AcGePoint3d mid = CurveMidPoint(arc, L"\ngetPointAtParam 7 Error");
      AcGePoint3d start = AcGePoint3d::kOrigin;
      AcGePoint3d end = AcGePoint3d::kOrigin;
      arc->getStartPoint(start);
      arc->getEndPoint(end);
      if (record.endIndex == 0) {
        if (p.distanceTo(end) > FuzzParam) {
          if (!RebuildArc(arc, p, mid, end)) ReplaceByLine(record.entry, p, end);
        } else {
          marked.push_back(record.entry);
        }
      } else {
        if (p.distanceTo(start) > FuzzParam) {
          if (!RebuildArc(arc, start, mid, p)) ReplaceByLine(record.entry, start, p);
        } else {
          marked.push_back(record.entry);
        }
      }
    }
  }
  // An entry marked for both of its ends is cleared once.
  for (PieceList::iterator entry : marked) {
    if (*entry == nullptr) continue;
    delete *entry;
    *entry = nullptr;
  }
  return STATUS_DONE;
}

int CDivData::RemoveClearedEntries(PieceList& pieceList) {
  for (PieceList::iterator it = pieceList.begin(); it != pieceList.end();) {
    if (*it == nullptr) {
      it = pieceList.erase(it);
    } else {
      ++it;
    }
  }
  return STATUS_DONE;
}
