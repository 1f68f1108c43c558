// Plane groups: the plane of each copy, the grouping of coplanar copies, and the moves
// into and out of the group's XY frame.
#include "PlaneGroups.h"

#include <cstring>

#include "RunData.h"
#include "ShowMessage.h"
#include "dbents.h"

namespace {

AcDbEntity* EntityOf(const EntityCopy* copy) { return copy != nullptr ? copy->entity : nullptr; }

struct Frame {
  AcGePoint3d origin;
  AcGeVector3d axis1;
  AcGeVector3d axis2;
  AcGeVector3d normal;
};

Frame FrameOf(const AcGePlane& plane) {
  Frame frame;
  plane.getCoordSystem(frame.origin, frame.axis1, frame.axis2);
  frame.normal = plane.normal();
  return frame;
}

AcGeMatrix3d AlignFrames(const Frame& from, const Frame& to) {
  AcGeMatrix3d matrix;
  matrix.setToAlignCoordSys(from.origin, from.axis1, from.axis2, from.normal, to.origin, to.axis1,
                            to.axis2, to.normal);
  return matrix;
}

}  // namespace

int CDivData::GetEntityPlane(const AcRxObject* entity, AcGePlane& plane) {
  const AcDbEntity* source = AcDbEntity::cast(entity);
  if (source == nullptr) {
    ShowMessage(L"PointerObject error #1111");
    return STATUS_DONE;
  }
  if (const AcDbLine* line = AcDbLine::cast(source)) {
    // The extrusion direction, not the line's direction, gives the plane.
    plane.set(line->startPoint(), line->normal());
  } else if (const AcDbArc* arc = AcDbArc::cast(source)) {
    plane.set(arc->center(), arc->normal());
  } else if (const AcDbCircle* circle = AcDbCircle::cast(source)) {
    plane.set(circle->center(), circle->normal());
  } else if (const AcDbEllipse* ellipse = AcDbEllipse::cast(source)) {
    plane.set(ellipse->center(), ellipse->normal());
  } else if (AcDbSpline::cast(source) != nullptr) {
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    source->getPlane(plane, planarity);
    if (planarity == AcDb::kNonPlanar) {
      ShowMessage(L"Non-Planar!!!");
      return STATUS_DONE;
    }
    // Framed at the world origin's foot on the plane, so the frame does not depend on
    // where the host put the plane's point.
    const AcGeVector3d normal = plane.normal();
    plane.set(AcGePoint3d::kOrigin.project(plane, normal), normal);
  }
  return STATUS_DONE;
}

int CDivData::DropNonPlanar(WorkList& workList) {
  for (WorkList::iterator it = workList.begin(); it != workList.end();) {
    ThrowIfCancelled();
    const AcDbEntity* entity = EntityOf(*it);
    if (entity == nullptr || !entity->isKindOf(AcDbObject::desc())) {
      ShowMessage(L"PointerObject error #1101-1");
      ++it;
      continue;
    }
    if (!entity->isKindOf(AcDbEntity::desc())) {
      ++it;
      continue;
    }
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    // A dropped copy stays in the copy table, which disposes of it at the end of the run.
    if (entity->getPlane(plane, planarity) != Acad::eOk || planarity == AcDb::kNonPlanar) {
      it = workList.erase(it);
    } else {
      ++it;
    }
  }
  return workList.empty() ? STATUS_EMPTY : STATUS_DONE;
}

int CDivData::ExtractCoplanarGroup(WorkList& workList, EntityCopySet& group, AcGePlane& plane,
                                   double tolerance) {
  DropNonPlanar(workList);
  if (workList.empty()) return STATUS_EMPTY;
  group.clear();
  GetEntityPlane(EntityOf(workList.front()), plane);
  group.insert(workList.front());
  workList.pop_front();

  AcGeTol tol;
  tol.setEqualPoint(tolerance);
  tol.setEqualVector(tolerance);
  int joined = 0;
  for (WorkList::iterator it = workList.begin(); it != workList.end();) {
    ThrowIfCancelled();
    AcGePlane entryPlane;
    GetEntityPlane(EntityOf(*it), entryPlane);
    if (entryPlane.isCoplanarTo(plane, tol)) {
      // The work list runs mostly in address order: hinted at the end, such an insert
      // takes no search. The set is the same either way.
      group.insert(group.end(), *it);
      it = workList.erase(it);
      ++joined;
    } else {
      ++it;
    }
  }
  return joined;
}

int CDivData::TransformToXY(AcRxObject* entity, const AcGePlane& plane) {
  // Every copy of a group moves by the same matrix, and making it takes an inversion: the
  // last one is kept with the frame it was made for. Worker thread only.
  static Frame s_frame;
  static AcGeMatrix3d s_toXY;
  static bool s_known = false;
  const Frame group = FrameOf(plane);
  if (!s_known || std::memcmp(&group, &s_frame, sizeof group) != 0) {
    s_toXY = AlignFrames(group, FrameOf(AcGePlane::kXYPlane));
    s_frame = group;
    s_known = true;
  }
  AcDbEntity* target = AcDbEntity::cast(entity);
  if (target == nullptr) {
    ShowMessage(L"Error 402-50");
    return STATUS_DONE;
  }
  target->transformBy(s_toXY);
  return STATUS_DONE;
}

int CDivData::TransformFromXY(AcRxObject* entity, const AcGePlane& plane) {
  AcDbEntity* target = AcDbEntity::cast(entity);
  if (target == nullptr) return STATUS_DONE;
  try {
    const Frame xy = FrameOf(AcGePlane::kXYPlane);
    const Frame group = FrameOf(plane);
    target->transformBy(AlignFrames(xy, group));
  } catch (...) {
    ShowMessage(L"Error #886-07");
  }
  return STATUS_DONE;
}
