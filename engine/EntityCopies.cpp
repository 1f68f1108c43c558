// Temporary copies of the picked objects: lines, arcs, circles, ellipses and splines are
// copied, polylines broken into their line and arc pieces.
#include <memory>
#include <vector>

#include "EntityProps.h"
#include "RunData.h"
#include "ShowMessage.h"
#include "axlock.h"
#include "dbents.h"
#include "dbpl.h"

namespace {

bool IsLineOrArc(const AcDbEntity* entity) {
  return entity->isA() == AcDbLine::desc() || entity->isA() == AcDbArc::desc();
}

void AddPolylineVertex(AcDbPolyline* polyline, unsigned int index, const AcGePoint2d& point) {
#if ARX_RELEASE <= 17
  polyline->addVertexAt(index, point, 0.0, -1.0, -1.0);
#else
  polyline->addVertexAt(index, point, 0.0, -1.0, -1.0, 0);
#endif
}

AcDbEntity* CopyLine(const AcDbLine* source) {
  AcDbLine* copy = new AcDbLine(source->startPoint(), source->endPoint());
  copy->setNormal(source->normal());
  return copy;
}

AcDbEntity* CopyLightweightPolyline(const AcDbPolyline* source) {
  const unsigned int count = source->numVerts();
  std::unique_ptr<AcDbPolyline> copy(new AcDbPolyline(count));
  copy->setNormal(source->normal());
  for (unsigned int i = 0; i < count; ++i) {
    AcGePoint2d point;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    source->getPointAt(i, point);
    source->getBulgeAt(i, bulge);
    source->getWidthsAt(i, startWidth, endWidth);
    AddPolylineVertex(copy.get(), i, point);
    copy->setBulgeAt(i, bulge);
    copy->setWidthsAt(i, startWidth, endWidth);
  }
  copy->setClosed(source->closed());
  copy->setElevation(source->elevation());
  return copy.release();
}

// Null for a spline that holds no curve.
AcDbEntity* CopySpline(const AcDbSpline* source) {
  if (source->isNull()) return nullptr;
  if (source->hasFitData()) {
    AcGePoint3dArray fitPoints;
    int degree = 0;
    double fitTolerance = 0.0;
    bool tangentsExist = false;
    AcGeVector3d startTangent;
    AcGeVector3d endTangent;
    source->getFitData(fitPoints, degree, fitTolerance, tangentsExist, startTangent, endTangent);
    // Always of order 4: the degree read plays no part.
    return new AcDbSpline(fitPoints, startTangent, endTangent, 4, fitTolerance);
  }
  int degree = 0;
  bool rational = false;
  bool closed = false;
  bool periodic = false;
  AcGePoint3dArray controlPoints;
  AcGeDoubleArray knots;
  AcGeDoubleArray weights;
  double controlPtTol = 0.0;
  double knotTol = 0.0;
  source->getNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights,
                       controlPtTol, knotTol);
  return new AcDbSpline(degree, rational, closed, periodic, controlPoints, knots, weights,
                        controlPtTol, knotTol);
}

struct TakenVertex {
  double startWidth;
  double endWidth;
  double x;
  double y;
  double bulge;
};

// Closes an object opened here on every way out, an exception included: one left open
// for read stays so in the drawing.
struct CloseObject {
  void operator()(AcDbObject* object) const { object->close(); }
};

// Plain, spline-control and curve-fit vertices; the spline-fit ones are the host's
// fitted curve and are left out.
std::vector<TakenVertex> Take2dVertices(const AcDb2dPolyline* source) {
  std::vector<TakenVertex> taken;
  std::unique_ptr<AcDbObjectIterator> it(source->vertexIterator());
  if (it == nullptr) return taken;
  for (; !it->done(); it->step(false, true)) {
    AcDb2dVertex* opened = nullptr;
    if (source->openVertex(opened, it->objectId(), AcDb::kForRead, false) != Acad::eOk ||
        opened == nullptr) {
      continue;
    }
    std::unique_ptr<AcDb2dVertex, CloseObject> vertex(opened);
    const AcDb::Vertex2dType type = vertex->vertexType();
    if (type == AcDb::k2dVertex || type == AcDb::k2dSplineCtlVertex ||
        type == AcDb::k2dCurveFitVertex) {
      const AcGePoint3d position = vertex->position();
      TakenVertex v = {vertex->startWidth(), vertex->endWidth(), position.x, position.y,
                       vertex->bulge()};
      taken.push_back(v);
    }
  }
  return taken;
}

}  // namespace

int CDivData::CopyPickedEntities(ObjectIdList* ids, EntityCopyTable* table) {
  if (ids == nullptr || table == nullptr) return STATUS_DONE;
  while (!ids->empty()) {
    // The copies made so far stand in the table, which the driver empties on a stop.
    ThrowIfCancelled();
    const AcDbObjectId id = ids->front();
    AcDbEntity* copy = nullptr;
    EntityPieceList* pieces = nullptr;
    {
      AcAxDocLock lock(acdbHostApplicationServices()->workingDatabase(), AcAxDocLock::kNormal);
      if (lock.lockStatus() == Acad::eOk) {
        AcDbObject* opened = nullptr;
        if (acdbOpenAcDbObject(opened, id, AcDb::kForRead, false) != Acad::eOk ||
            opened == nullptr) {
          ShowMessage(L"PointerObject error #1133");
        } else {
          std::unique_ptr<AcDbObject, CloseObject> object(opened);
          try {
            CopyEntity(object.get(), copy, pieces);
          } catch (...) {
            // What CopyEntity handed out before it failed belongs to no one else.
            delete copy;
            if (pieces != nullptr) {
              for (AcDbEntity* left : *pieces) delete left;
              delete pieces;
            }
            throw;
          }
        }
      }
    }
    // The lock is released: what follows touches temporary entities only. Until the table
    // holds them the copies are this loop's, so memory running out midway loses none.
    std::unique_ptr<EntityPieceList> pieceOwner(pieces);
    try {
      if (copy != nullptr) {
        std::unique_ptr<AcDbEntity> copyOwner(copy);
        if (copy->isKindOf(AcDbPolyline::desc())) {
          EntityPieceList exploded;
          try {
            ExplodeEntity(copy, exploded);
            for (EntityPieceList::iterator piece = exploded.begin(); piece != exploded.end(); ++piece) {
              AcDbEntity* taken = *piece;
              *piece = nullptr;
              if (taken != nullptr && IsLineOrArc(taken)) {
                InsertEntityCopy(*table, id, taken);
              } else {
                delete taken;
              }
            }
          } catch (...) {
            for (AcDbEntity* left : exploded) delete left;
            throw;
          }
        } else {
          InsertEntityCopy(*table, id, copyOwner.release());
        }
      }
      if (pieces != nullptr) {
        for (EntityPieceList::iterator piece = pieces->begin(); piece != pieces->end(); ++piece) {
          AcDbEntity* taken = *piece;
          *piece = nullptr;
          InsertEntityCopy(*table, id, taken);
        }
      }
    } catch (...) {
      if (pieces != nullptr) {
        for (AcDbEntity* left : *pieces) delete left;
      }
      throw;
    }
    ids->pop_front();
  }
  return STATUS_DONE;
}

int CDivData::CopyEntity(const AcRxObject* source, AcDbEntity*& copy, EntityPieceList*& pieces) {
  copy = nullptr;
  pieces = nullptr;
  const AcDbEntity* entity = AcDbEntity::cast(source);
  if (entity == nullptr) return STATUS_DONE;
  EntityProps props;
  CaptureEntityProps(props, entity);

  if (const AcDbLine* line = AcDbLine::cast(entity)) {
    copy = CopyLine(line);
  } else if (const AcDbCircle* circle = AcDbCircle::cast(entity)) {
    copy = new AcDbCircle(circle->center(), circle->normal(), circle->radius());
  } else if (const AcDbArc* arc = AcDbArc::cast(entity)) {
    copy = new AcDbArc(arc->center(), arc->normal(), arc->radius(), arc->startAngle(),
                       arc->endAngle());
  } else if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity)) {
    copy = CopyLightweightPolyline(polyline);
  } else if (const AcDbSpline* spline = AcDbSpline::cast(entity)) {
    copy = CopySpline(spline);
  } else if (const AcDbEllipse* ellipse = AcDbEllipse::cast(entity)) {
    copy = new AcDbEllipse(ellipse->center(), ellipse->normal(), ellipse->majorAxis(),
                           ellipse->radiusRatio(), ellipse->startAngle(), ellipse->endAngle());
  } else if (const AcDb2dPolyline* polyline2d = AcDb2dPolyline::cast(entity)) {
    const std::vector<TakenVertex> taken = Take2dVertices(polyline2d);
    if (!taken.empty()) {
      std::unique_ptr<AcDbPolyline> lightweight(
          new AcDbPolyline(static_cast<unsigned int>(taken.size())));
      lightweight->setNormal(polyline2d->normal());
      for (unsigned int i = 0; i < taken.size(); ++i) {
        AddPolylineVertex(lightweight.get(), i, AcGePoint2d(taken[i].x, taken[i].y));
        lightweight->setBulgeAt(i, taken[i].bulge);
        lightweight->setWidthsAt(i, taken[i].startWidth, taken[i].endWidth);
      }
      lightweight->setClosed(polyline2d->isClosed());
      lightweight->setElevation(polyline2d->elevation());
      copy = lightweight.release();
    } else {
      std::unique_ptr<EntityPieceList> exploded(new EntityPieceList());
      ExplodeEntity(polyline2d, *exploded);
      for (EntityPieceList::iterator piece = exploded->begin(); piece != exploded->end();) {
        if (*piece != nullptr && IsLineOrArc(*piece)) {
          ++piece;
        } else {
          delete *piece;
          piece = exploded->erase(piece);
        }
      }
      if (!exploded->empty()) pieces = exploded.release();
    }
  }

  if (copy != nullptr) {
    ApplyEntityProps(props, copy);
  } else if (pieces != nullptr) {
    for (EntityPieceList::iterator piece = pieces->begin(); piece != pieces->end(); ++piece) {
      ApplyEntityProps(props, *piece);
    }
  }
  return STATUS_DONE;
}

int CDivData::ExplodeEntity(const AcRxObject* entity, EntityPieceList& pieces) {
  pieces.clear();
  AcDbVoidPtrArray exploded;
  int handedOn = 0;
  try {
    const AcDbEntity* source = AcDbEntity::cast(entity);
    if (source == nullptr) return STATUS_DONE;
    if (source->explode(exploded) != Acad::eOk) {
      // Whatever a failed explode left behind is ours and of no use.
      for (int i = 0; i < exploded.length(); ++i) delete static_cast<AcDbEntity*>(exploded[i]);
      return STATUS_DONE;
    }
    for (; handedOn < exploded.length(); ++handedOn) {
      pieces.push_back(static_cast<AcDbEntity*>(exploded[handedOn]));
    }
  } catch (...) {
    ShowMessage(L"Error 17.005");
    // Pieces already in the list stay there; the rest would belong to no one.
    for (int i = handedOn; i < exploded.length(); ++i) delete static_cast<AcDbEntity*>(exploded[i]);
  }
  return STATUS_DONE;
}
