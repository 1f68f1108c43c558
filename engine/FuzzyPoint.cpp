#include "FuzzyPoint.h"

#include <boost/format.hpp>
#include <cmath>

#include "DebugTrace.h"
#include "EngineCodes.h"
#include "dbcurve.h"

double FuzzParam = 0.0001;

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

AcGePoint3d CurveMidPoint(const AcDbCurve* curve, const wchar_t* failureTrace) {
  double startParam = 0.0;
  double endParam = 0.0;
  curve->getStartParam(startParam);
  curve->getEndParam(endParam);
  AcGePoint3d mid = AcGePoint3d::kOrigin;
  AcGePoint3d at = mid;
  if (curve->getPointAtParam((startParam + endParam) * 0.5, at) == Acad::eOk) {
    mid = at;
  } else {
    DebugTrace(failureTrace);
  }
  return mid;
}
