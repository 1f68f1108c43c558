// The outline polyline: vertices from the ring, and the append to the drawing.
#include "OutputPolyline.h"

#include <cmath>

#include "NodeGraph.h"
#include "OutlineWalk.h"
#include "RunData.h"
#include "ShowMessage.h"
#include "axlock.h"
#include "dbents.h"
#include "dbpl.h"
#include "dbsymtb.h"

double ArcEdgeBulge(const OrientedEdge& edge) {
  const AcDbArc* arc = AcDbArc::cast(edge.curve);
  if (arc == nullptr) return 0.0;
  AcGePoint3d start;
  AcGePoint3d end;
  arc->getStartPoint(start);
  arc->getEndPoint(end);
  const AcGePoint3d centre = arc->center();
  const AcGeVector3d normal = arc->normal();
  const double sweep = (start - centre).angleTo(end - centre, normal);
  double bulge = std::tan(sweep * 0.25);
  // The sweep turns about the arc's own normal; an arc whose normal points down turns the
  // other way about the polyline's +Z.
  if (normal.z < 0.0) bulge = -bulge;
  return edge.atStart == 1 ? -bulge : bulge;
}

namespace {

void AddVertex(AcDbPolyline* polyline, unsigned int index, const AcGePoint3d& point, double bulge) {
#if ARX_RELEASE <= 17
  polyline->addVertexAt(index, AcGePoint2d(point.x, point.y), 0.0, -1.0, -1.0);
#else
  polyline->addVertexAt(index, AcGePoint2d(point.x, point.y), 0.0, -1.0, -1.0, 0);
#endif
  polyline->setBulgeAt(index, bulge);
}

// One node of the graph: neither point comes before the other in the fuzzy order.
bool SameNode(const AcGePoint3d& a, const AcGePoint3d& b) {
  const Point3dComp less;
  return !less(a, b) && !less(b, a);
}

}  // namespace

int CDivData::BuildOutlinePolyline(OutlineRing& ring, AcDbPolyline*& polyline) {
  if (ring.empty()) return STATUS_DONE;
  polyline = nullptr;
  const OutlineRing::index<BySequence>::type& bySequence = ring.get<BySequence>();
  const unsigned int n = static_cast<unsigned int>(ring.size());
  // Backward edges make an open chain with one more vertex: the node the forward walk
  // reached last. So does a forward walk that stopped away from the first vertex: closing
  // it would draw a segment that is not in the drawing.
  const RingEdge& last = *bySequence.rbegin();
  const bool open =
      bySequence.begin()->sequence < 0 ||
      !SameNode(GetCurveEndPoint(last.curve, last.atStart), EdgeOrigin(bySequence.begin()->Edge()));
  polyline = new AcDbPolyline(open ? n + 1 : n);
  try {
    unsigned int i = 0;
    for (OutlineRing::index<BySequence>::type::const_iterator it = bySequence.begin();
         it != bySequence.end(); ++it, ++i) {
      const OrientedEdge edge = it->Edge();
      if (it->sequence >= 0) {
        AddVertex(polyline, i, EdgeOrigin(edge), -ArcEdgeBulge(edge));
      } else {
        // A backward edge is drawn reversed, from the node it reaches to the node it left.
        AddVertex(polyline, i, GetCurveEndPoint(edge.curve, edge.atStart), ArcEdgeBulge(edge));
      }
      ThrowIfCancelled();
    }
    if (!open) {
      polyline->setClosed(true);
      resultCode = RESULT_CLOSED;
    } else {
      AddVertex(polyline, n, GetCurveEndPoint(last.curve, last.atStart), 0.0);
      resultCode = RESULT_OPEN;
    }
  } catch (int code) {
    if (code == CANCEL_CODE) {
      ring.clear();
      delete polyline;
      polyline = nullptr;
      throw CANCEL_CODE;
    }
  }
  ring.clear();
  return STATUS_DONE;
}

AcDbObjectId CDivData::AppendToModelSpace(AcDbObjectId blockId, AcDbEntity* entity) {
  AcDbObjectId result = AcDbObjectId::kNull;
  if (entity == nullptr) return result;
  // Both are closed on every way out: a record left open would refuse every later group's
  // outline, and an appended entity left open would stay so in the drawing.
  AcDbBlockTableRecord* record = nullptr;
  bool entityOpen = false;
  try {
    AcAxDocLock lock(acdbHostApplicationServices()->workingDatabase(), AcAxDocLock::kNormal);
    if (lock.lockStatus() != Acad::eOk) return result;
    if (acdbOpenObject(record, blockId, AcDb::kForRead, false) != Acad::eOk || record == nullptr) {
      record = nullptr;
      ShowMessage(L"Error 402-36");
      return result;
    }
    if (!record->isWriteEnabled() && record->upgradeOpen() != Acad::eOk) {
      ShowMessage(L"Error 401-02");
      record->close();
      record = nullptr;
      return result;
    }
    AcDbObjectId appended = AcDbObjectId::kNull;
    if (record->appendAcDbEntity(appended, entity) == Acad::eOk) {
      result = appended;
      entityOpen = true;
    } else {
      ShowMessage(L"Error 400-0011");
    }
    entity->close();
    entityOpen = false;
    record->close();
    record = nullptr;
  } catch (...) {
    if (entityOpen) entity->close();
    if (record != nullptr) record->close();
    ShowMessage(L"Error 105");
  }
  return result;
}
