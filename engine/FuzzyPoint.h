#pragma once
// The engine's distance tolerance and the fuzzy order of points built on it.
#include "acge.h"

class AcDbCurve;

// Distance under which two points of the current plane group count as one. Set for each
// group by its split stage; worker thread only.
extern double FuzzParam;

// x first, then y, each compared with e = FuzzParam * 0.01 read at every call; z is
// ignored. Not transitive: a chain of points each within e of the next can hold two
// points that compare unequal. For e of 0, or one that is not a positive finite number,
// the exact order of x, then y.
struct Point3dComp {
  bool operator()(const AcGePoint3d& a, const AcGePoint3d& b) const;
};

// Reads both ends of a curve; a failed read is traced and leaves that point as the caller
// preset it. Returns STATUS_DONE.
int GetCurveEnds(const AcDbCurve* curve, AcGePoint3d& start, AcGePoint3d& end);

// getDistAtParam of the end parameter; 0 for a null pointer or when the host cannot tell.
double CurveLength(const AcDbCurve* curve);
