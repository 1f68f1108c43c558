#include "FuzzyPoint.h"

#include <boost/format.hpp>
#include <cmath>

#include "DebugTrace.h"
#include "EngineCodes.h"
#include "dbcurve.h"

double FuzzParam = 0.0001;

bool Point3dComp::operator()(const AcGePoint3d& a, const AcGePoint3d& b) const {
  const double e = FuzzParam * 0.01;
  // A tolerance of 0 (or one that is not a positive number) would make every pair of
  // points with equal x one key: the order is then the exact one.
  if (!(e > 0.0) || !std::isfinite(e)) return a.x < b.x || (a.x == b.x && a.y < b.y);
  if (std::fabs(a.x - b.x) >= e) return a.x < b.x;
  if (std::fabs(a.y - b.y) >= e) return a.y < b.y;
  return false;
}

int GetCurveEnds(const AcDbCurve* curve, AcGePoint3d& start, AcGePoint3d& end) {
  if (curve == nullptr) return STATUS_DONE;
  // Read into temporaries so that a failed query cannot leave half a point behind.
  AcGePoint3d point = start;
  Acad::ErrorStatus es = curve->getStartPoint(point);
  if (es == Acad::eOk) {
    start = point;
  } else {
    DebugTrace(
        (boost::wformat(L"\nError Getting SatartPoint 11: %d") % static_cast<int>(es)).str());
  }
  point = end;
  es = curve->getEndPoint(point);
  if (es == Acad::eOk) {
    end = point;
  } else {
    DebugTrace((boost::wformat(L"\nError Getting EndPoint 11: %d") % static_cast<int>(es)).str());
  }
  return STATUS_DONE;
}

double CurveLength(const AcDbCurve* curve) {
  double endParam = 0.0;
  double length = 0.0;
  if (curve == nullptr) return length;
  curve->getEndParam(endParam);
  curve->getDistAtParam(endParam, length);
  return length;
}
