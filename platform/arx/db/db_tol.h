#pragma once
// Tolerances of the entity geometry, each for one purpose. Relative ones are multiplied by
// the size of the geometry at hand (see Piece::size), so results do not depend on drawing
// units; every product is floored by the host's equalPoint.
#include <algorithm>
#include <cmath>

#include "gegbl.h"
#include "gepnt2d.h"
#include "gepnt3d.h"
#include "gevec3d.h"

namespace arxdb {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 6.28318530717958647692;

// A point this close to a curve lies on it (getParamAtPoint, parameter and distance ranges).
constexpr double kOnCurveRelTol = 1e-9;

// Two pieces closer than this meet: crossing, touching (tangency) and overlap tests.
constexpr double kMeetRelTol = 1e-9;

// Meeting points of one entity pair closer than this are reported once.
constexpr double kMergeRelTol = 1e-9;

// A cut closer than this to an end, or to another cut, makes no piece of its own.
constexpr double kCutRelTol = 1e-10;

inline double relTol(double rel, double size) {
  return std::max(AcGeContext::gTol.equalPoint(), rel * size);
}

inline bool isFinite(double v) { return std::isfinite(v); }
inline bool isFinite(const AcGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline bool isFinite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
inline bool isFinite(const AcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// A usable normal: finite and not of zero length.
inline bool isUsableNormal(const AcGeVector3d& v) { return isFinite(v) && !v.isZeroLength(); }

// Angle brought into [0, 2 pi).
inline double normalizeAngle(double a) {
  double r = std::fmod(a, kTwoPi);
  if (r < 0.0) r += kTwoPi;
  if (r >= kTwoPi) r = 0.0;
  return r;
}

}  // namespace arxdb
