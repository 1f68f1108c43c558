// Cutting one curve of a plane group at its split points with the host's own split.
#include "SplitCurve.h"

#include <boost/format.hpp>

#include "DebugTrace.h"
#include "RunData.h"
#include "ShowMessage.h"
#include "dbents.h"

namespace {

// What a curve's exact class asks before it is cut.
struct SplitRule {
  bool splittable;
  bool dropOwnEnds;   // a point at an own end of an open curve cuts nothing
  size_t cutsNeeded;  // a closed curve needs two cuts to fall apart
};

SplitRule RuleFor(const AcDbCurve* curve) {
  const AcRxClass* cls = curve->isA();
  if (cls == AcDbLine::desc() || cls == AcDbArc::desc()) return SplitRule{true, true, 1};
  if (cls == AcDbCircle::desc()) return SplitRule{true, false, 2};
  if (cls == AcDbSpline::desc() || cls == AcDbEllipse::desc()) {
    return curve->isClosed() ? SplitRule{true, false, 2} : SplitRule{true, true, 1};
  }
  return SplitRule{false, false, 0};
}

const ACHAR* ClassName(const AcDbCurve* curve) {
  const AcRxClass* cls = curve->isA();
  const ACHAR* name = cls != nullptr ? cls->name() : nullptr;
  return name != nullptr ? name : L"";
}

}  // namespace

int CDivData::SplitCurve(const AcRxObject* object, SplitPointSet& splitPoints,
                         SplitPieces& pieces) {
  pieces.clear();
  const AcDbCurve* curve = object != nullptr ? AcDbCurve::cast(object) : nullptr;
  if (curve == nullptr) {
    ShowMessage(L"Error! The object is not a Curve!");
    return STATUS_FAILED;
  }
  const SplitRule rule = RuleFor(curve);
  if (!rule.splittable) return STATUS_DONE;
  if (rule.dropOwnEnds) DropOwnEndPoints(curve, splitPoints);

  ParamPointSet params;
  CreateParamList(curve, splitPoints, params);
  if (params.size() < rule.cutsNeeded) return STATUS_DONE;

  // The host gets the projections in order along the curve, never the split points.
  AcGePoint3dArray points;
  for (const ParamPoint& entry : params) points.append(entry.point);
  params.clear();
  pieces.clear();

  AcDbVoidPtrArray segments;
  const Acad::ErrorStatus es = curve->getSplitCurves(points, segments);
  if (es == Acad::eOk) {
    int i = 0;
    try {
      for (; i < segments.length(); ++i) pieces.push_back(static_cast<AcDbCurve*>(segments[i]));
    } catch (...) {
      // What did not reach the list would belong to no one.
      for (; i < segments.length(); ++i) delete static_cast<AcDbCurve*>(segments[i]);
      throw;
    }
    return STATUS_DONE;
  }

  DebugTrace(
      (boost::wformat(L"\nSplit Error: %s Error: %d") % ClassName(curve) % static_cast<int>(es))
          .str());
  for (int i = 0; i < points.length(); ++i) {
    DebugTrace((boost::wformat(L"\nPoint[%d]: (%f, %f)") % i % points[i].x % points[i].y).str());
  }
  // A host that refused the split yet handed out curves must not leave them to no one.
  for (int i = 0; i < segments.length(); ++i) delete static_cast<AcDbCurve*>(segments[i]);
  return STATUS_DONE;
}

int CDivData::DropOwnEndPoints(const AcRxObject* object, SplitPointSet& splitPoints) {
  const AcDbCurve* curve = object != nullptr ? AcDbCurve::cast(object) : nullptr;
  if (curve == nullptr) return STATUS_DONE;
  AcGePoint3d start = AcGePoint3d::kOrigin;
  AcGePoint3d end = AcGePoint3d::kOrigin;
  curve->getStartPoint(start);
  curve->getEndPoint(end);
  splitPoints.erase(start);
  splitPoints.erase(end);
  return STATUS_DONE;
}

int CDivData::CreateParamList(const AcRxObject* object, const SplitPointSet& splitPoints,
                              ParamPointSet& params) {
  const AcDbCurve* curve = object != nullptr ? AcDbCurve::cast(object) : nullptr;
  if (curve == nullptr) return STATUS_DONE;
  for (const AcGePoint3d& splitPoint : splitPoints) {
    AcGePoint3d onCurve = AcGePoint3d::kOrigin;
    if (curve->getClosestPointTo(splitPoint, onCurve, false) != Acad::eOk) continue;
    double param = 0.0;
    if (curve->getParamAtPoint(onCurve, param) != Acad::eOk) {
      DebugTrace((boost::wformat(L"\nCreateParamList Error: %s") % ClassName(curve)).str());
      continue;
    }
    params.insert(ParamPoint{onCurve, param});
  }
  return STATUS_DONE;
}
