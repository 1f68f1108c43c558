#pragma once
// The vertices of a polyline in its own coordinates, and the curve queries over its
// segments. Lightweight and 2D polylines use the frame of their normal (the arbitrary-axis
// frame) with the elevation as z; a 3D polyline uses the world frame. Segment i runs
// from vertex i to vertex i + 1 (the last of a closed chain back to vertex 0) and holds
// the parameters i to i + 1, in proportion to its length. A bulge > 0 turns
// counter-clockwise about the normal: tan of a quarter of the segment's included angle.
#include <vector>

#include "acadstrc.h"
#include "curvepiece.h"

namespace arxdb {

class Chain {
 public:
  struct Vertex {
    AcGePoint3d point;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
  };

  std::vector<Vertex> vertices;
  bool closed = false;
  AcGeVector3d xAxis = AcGeVector3d::kXAxis, yAxis = AcGeVector3d::kYAxis, normal = AcGeVector3d::kZAxis;

  // The frame of a planar polyline with this normal.
  void setPlaneFrame(const AcGeVector3d& unitNormal);

  int segmentCount() const;
  AcGePoint3d toWorld(const AcGePoint3d& local) const {
    return AcGePoint3d::kOrigin + xAxis * local.x + yAxis * local.y + normal * local.z;
  }
  // Segment i in the chain's own coordinates, and in world coordinates.
  Piece localSegment(int i) const;
  Piece segment(int i) const;
  std::vector<Piece> pieces() const;
  double size() const;

  Acad::ErrorStatus startPoint(AcGePoint3d& p) const;
  Acad::ErrorStatus endPoint(AcGePoint3d& p) const;
  Acad::ErrorStatus pointAtParam(double t, AcGePoint3d& p) const;
  Acad::ErrorStatus paramAtPoint(const AcGePoint3d& p, double& t) const;
  Acad::ErrorStatus distAtParam(double t, double& d) const;
  Acad::ErrorStatus paramAtDist(double d, double& t) const;
  Acad::ErrorStatus closestPoint(const AcGePoint3d& p, AcGePoint3d& q, double* param = nullptr) const;
  Acad::ErrorStatus firstDeriv(double t, AcGeVector3d& v) const;
  Acad::ErrorStatus secondDeriv(double t, AcGeVector3d& v) const;
  // Open pieces in order: for an open chain cut at the inner parameters (those at an end
  // or within the cut tolerance of another make no piece); for a closed one k cuts give
  // k pieces, the last across vertex 0. eInvalidInput for a parameter off the chain or
  // none at all.
  Acad::ErrorStatus split(const std::vector<double>& params, std::vector<Chain>& parts) const;
  // The open chain from t0 to t1 (t0 < t1; for a closed chain t1 may pass the end).
  Chain subChain(double t0, double t1) const;
  // The same vertices in the opposite order; bulges and widths follow.
  void reverse();
  // Moves a planar chain (frame of its normal, elevation as every vertex's z): the new
  // normal, the points in its frame, bulges turned over by a mirror. Arcs refuse a
  // non-uniform map (eCannotScaleNonUniformly), the chain then unchanged. widthScale
  // receives the factor by which widths grow; elevation the new elevation.
  Acad::ErrorStatus transformPlanar(const AcGeMatrix3d& xform, double& elevation, double& widthScale);

 private:
  // Segment index and fraction of a parameter (already range-checked and clamped).
  void locate(double t, int& i, double& f) const;
  bool paramInRange(double& t) const;
};

}  // namespace arxdb
