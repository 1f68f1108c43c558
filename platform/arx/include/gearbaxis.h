#pragma once
// Our helper, not a platform function: the arbitrary-axis algorithm that gives the
// object coordinate system of an entity from its normal. Header-only so that code using
// it does not need a symbol the real geometry library lacks.
#include <cmath>

#include "adesk.h"
#include "arxport.h"
#include "gevec3d.h"

namespace arx_detail {

// Normals this close to world Z take their x axis from world Y instead, so that the axis
// never comes from a near-zero cross product.
inline void generalArbitraryAxis(const AcGeVector3d& normal, AcGeVector3d& xAxis,
                                 AcGeVector3d& yAxis) {
  const double kLimit = 1.0 / 64.0;
  AcGeVector3d n = normal.normal();
  if (std::fabs(n.x) < kLimit && std::fabs(n.y) < kLimit)
    xAxis = AcGeVector3d(0.0, 1.0, 0.0).crossProduct(n);
  else
    xAxis = AcGeVector3d(0.0, 0.0, 1.0).crossProduct(n);
  xAxis.normalize();
  yAxis = n.crossProduct(xAxis);
  yAxis.normalize();
}

}  // namespace arx_detail

inline void acgeArbitraryAxis(const AcGeVector3d& normal, AcGeVector3d& xAxis,
                              AcGeVector3d& yAxis) {
  // World Z, the normal of nearly every entity of a plan drawing: the general rule gives
  // the world's own axes for it, bit for bit, after three square roots.
  if (normal.x == 0.0 && normal.y == 0.0 && normal.z == 1.0 && !std::signbit(normal.x) &&
      !std::signbit(normal.y)) {
    xAxis = AcGeVector3d(1.0, 0.0, 0.0);
    yAxis = AcGeVector3d(0.0, 1.0, 0.0);
    return;
  }
  arx_detail::generalArbitraryAxis(normal, xAxis, yAxis);
}
