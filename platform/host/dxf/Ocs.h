#pragma once
// Object coordinates: the frame the arbitrary-axis algorithm gives an extrusion
// direction. Circles, arcs, 2D polylines, texts and inserts keep their points in it.
#include <cmath>

#include "DxfDrawing.h"
#include "acge.h"
#include "gearbaxis.h"

namespace dxf {

const double kPi = 3.14159265358979323846;
const double kTwoPi = 2.0 * kPi;

inline AcGeVector3d ToVector(const Vec3& v) { return AcGeVector3d(v.x, v.y, v.z); }
inline AcGePoint3d ToPoint(const Vec3& v) { return AcGePoint3d(v.x, v.y, v.z); }
inline Vec3 ToVec3(const AcGePoint3d& p) { return Vec3{p.x, p.y, p.z}; }
inline Vec3 ToVec3(const AcGeVector3d& v) { return Vec3{v.x, v.y, v.z}; }

inline AcGePoint3d WcsFromOcs(const Vec3& p, const AcGeVector3d& normal) {
  AcGeVector3d ax, ay;
  acgeArbitraryAxis(normal, ax, ay);
  AcGeVector3d n = normal.normal();
  return AcGePoint3d::kOrigin + ax * p.x + ay * p.y + n * p.z;
}

inline Vec3 OcsFromWcs(const AcGePoint3d& p, const AcGeVector3d& normal) {
  AcGeVector3d ax, ay;
  acgeArbitraryAxis(normal, ax, ay);
  AcGeVector3d n = normal.normal();
  AcGeVector3d v = p.asVector();
  return Vec3{v.dotProduct(ax), v.dotProduct(ay), v.dotProduct(n)};
}

// Angles in [0, 2 pi).
inline double NormalizeAngle(double a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0.0) a += kTwoPi;
  if (a >= kTwoPi) a = 0.0;
  return a;
}

inline double Radians(double degrees) { return degrees * (kPi / 180.0); }
inline double Degrees(double radians) { return radians * (180.0 / kPi); }

// An ellipse's parameter p gives the point centre + major cos p + minor sin p; its angle
// is that point's angle from the major axis. Both in [0, 2 pi).
inline double EllipseAngleAtParam(double param, double ratio) {
  return NormalizeAngle(std::atan2(ratio * std::sin(param), std::cos(param)));
}
inline double EllipseParamAtAngle(double angle, double ratio) {
  return NormalizeAngle(std::atan2(std::sin(angle), ratio * std::cos(angle)));
}

// A sweep that comes back to its start is the whole curve.
inline bool IsFullSweep(double start, double end) {
  return std::fabs(std::fabs(end - start) - kTwoPi) < 1e-10;
}

}  // namespace dxf
