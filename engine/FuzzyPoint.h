#pragma once
// The engine's distance tolerance and the fuzzy order of points built on it.
#include <cfloat>
#include <cmath>

#include "acge.h"

class AcDbCurve;

// Distance under which two points of the current plane group count as one. Set for each
// group by its split stage; worker thread only.
extern double FuzzParam;

// x first, then y, each compared with e = FuzzParam * 0.01 read at every call; z is
// ignored. Not transitive: a chain of points each within e of the next can hold two
// points that compare unequal. For e of 0, or one that is not a positive finite number,
// the exact order of x, then y.
// Inline: the fuzzy maps call it millions of times per run.
struct Point3dComp {
  bool operator()(const AcGePoint3d& a, const AcGePoint3d& b) const {
    const double e = FuzzParam * 0.01;
    // A tolerance of 0 (or one that is not a positive number) would make every pair of
    // points with equal x one key: the order is then the exact one.
    if (!(e > 0.0 && e <= DBL_MAX)) return a.x < b.x || (a.x == b.x && a.y < b.y);
    if (std::fabs(a.x - b.x) >= e) return a.x < b.x;
    if (std::fabs(a.y - b.y) >= e) return a.y < b.y;
    return false;
  }
};

// Reads both ends of a curve; a failed read is traced and leaves that point as the caller
// preset it. Returns STATUS_DONE.
int GetCurveEnds(const AcDbCurve* curve, AcGePoint3d& start, AcGePoint3d& end);

// getDistAtParam of the end parameter; 0 for a null pointer or when the host cannot tell.
double CurveLength(const AcDbCurve* curve);

// The point halfway between the start and end parameter; the origin, with failureTrace
// traced, when the host cannot tell.
AcGePoint3d CurveMidPoint(const AcDbCurve* curve, const wchar_t* failureTrace);
