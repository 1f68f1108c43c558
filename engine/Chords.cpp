// A spline or an ellipse becomes a chain of chords of equal curve length.
#include "Chords.h"

#include <cmath>
#include <limits>
#include <vector>

#include "DebugTrace.h"
#include "RunData.h"
#include "SettingsData.h"
#include "dbents.h"

double ChordStep(double averageLength, double tolerance) {
  double factor = CHORD_STEP_FACTOR;
  if (tolerance >= CHORD_TOLERANCE_THRESHOLD) factor = CHORD_TOLERANCE_FACTOR * tolerance;
  return factor * averageLength;
}

int ChordCount(double length, double step) {
  // Rounded to double, so that x87 registers give the counts SSE gives.
  volatile double roundedQuotient = length / step;
  const double quotient = roundedQuotient;
  const double limit = static_cast<double>(std::numeric_limits<int>::max());
  if (!(step > 0.0) || !(quotient >= 0.0) || !(quotient <= limit)) return 0;
  return static_cast<int>(std::ceil(quotient));
}

namespace {

AcDbLine* NewChord(const AcGePoint3d& from, const AcGePoint3d& to) {
  AcDbLine* chord = new AcDbLine(from, to);
  chord->setNormal(AcGeVector3d::kZAxis);
  return chord;
}

}  // namespace

int CDivData::ApproximateByChords(const AcDbCurve* curve, PieceList& chords) {
  if (curve == nullptr || !curve->isKindOf(AcDbCurve::desc())) return STATUS_DONE;
  const double tolerance =
      g_pSettings != nullptr ? g_pSettings->tolerance : CSettingsData().tolerance;
  const double step = ChordStep(averageLength, tolerance);

  double endParam = 0.0;
  double length = 0.0;
  curve->getEndParam(endParam);
  curve->getDistAtParam(endParam, length);

  AcGePoint3d start = AcGePoint3d::kOrigin;
  AcGePoint3d end = AcGePoint3d::kOrigin;
  curve->getStartPoint(start);
  curve->getEndPoint(end);

  const int n = step > length ? 0 : ChordCount(length, step);
  if (n == 0) {
    chords.push_back(NewChord(start, end));
    return STATUS_DONE;
  }

  const double d = length / n;
  std::vector<AcGePoint3d> points;
  points.reserve(static_cast<size_t>(n) + 1);
  // A failed first lookup has no earlier parameter to fall back on: the start parameter
  // is the one at distance 0.
  double param = 0.0;
  curve->getStartParam(param);
  AcGePoint3d point = AcGePoint3d::kOrigin;
  double dist = 0.0;
  for (int i = 0; i < n; ++i) {
    double found = param;
    if (curve->getParamAtDist(dist, found) == Acad::eOk) {
      param = found;
    } else {
      DebugTrace(L"\ngetParamAtDist 10 Error");
    }
    AcGePoint3d at = point;
    if (curve->getPointAtParam(param, at) == Acad::eOk) {
      point = at;
    } else {
      DebugTrace(L"\ngetPointAtParam 5 Error");
    }
    points.push_back(point);
    dist += d;
  }
  points.push_back(end);

  for (size_t i = 0; i + 1 < points.size(); ++i) chords.push_back(NewChord(points[i], points[i + 1]));
  return STATUS_DONE;
}
