/*
 * Describes a planar polyline entity that is edited vertex by vertex through an index and queried
 * as a curve by parameter, distance or point. Vertex edits use 2D points in the polyline's plane,
 * while the curve queries give 3D points. The vertex data sits behind one private pointer, so its
 * layout does not show in this header.
 */
#pragma once
// The lightweight polyline: 2D vertices with bulges and widths in the plane of its
// normal at its elevation. Parameters run from 0 to the number of segments; a bulge
// > 0 turns counter-clockwise about the normal (tan of a quarter of the arc's angle).
#include "dbcurve.h"

class ACDB_PORT AcDbPolyline : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPolyline);
  enum SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };

  AcDbPolyline();
  explicit AcDbPolyline(unsigned int numVerts);
  ~AcDbPolyline() override;

#if ARX_RELEASE <= 17
  // Two signatures are needed because a default argument does not change an exported C++ name: a
  // call compiled with the extra parameter would not link where the function lacks it. The
  // negative width defaults cannot be mistaken for a real width of 0.
  Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge = 0.,
                                double startWidth = -1., double endWidth = -1.);
#else
  Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge = 0.,
                                double startWidth = -1., double endWidth = -1.,
                                Adesk::Int32 vertexIdentifier = 0);
#endif
  // Later vertices move down by one index, so a loop that removes several must run from the
  // highest index to the lowest.
  Acad::ErrorStatus removeVertexAt(unsigned int index);
  unsigned int numVerts() const;
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const;
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& point) const;
  Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& point);
  // A bulge belongs to the segment that starts at this vertex. A bulge of 1 is tan(45°), so the
  // arc spans 180°; about 0.4142 gives 90°.
  Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
  Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
  Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  Acad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
  SegType segType(unsigned int index) const;
  bool closed() const;
  // Closing adds the segment from the last vertex to the first: with 4 vertices the end parameter
  // goes from 3 to 4.
  void setClosed(bool closed);
  AcGeVector3d normal() const;
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double elevation() const;
  void setElevation(double elevation);
  // Fails with eInvalidInput when the widths differ between segments.
  Acad::ErrorStatus getConstantWidth(double& width) const;
  Acad::ErrorStatus setConstantWidth(double width);
  bool hasWidth() const;
  bool hasBulges() const;
  bool isOnlyLines() const;
  double thickness() const;
  Acad::ErrorStatus setThickness(double thickness);

  // AcDbCurve
  bool isClosed() const override;
  bool isPeriodic() const override;
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  // Each segment spans 1 in parameter whatever its length: with segments of length 10 and 2,
  // parameter 1 is distance 10 and parameter 2 is distance 12.
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secDeriv) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                      bool extend = false) const override;
  // Declaring this override hides the base class's other overloads of the name, hence the
  // using-declarations that follow.
  Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
  using AcDbCurve::getSplitCurves;
  using AcDbCurve::getFirstDeriv;
  Acad::ErrorStatus getArea(double& area) const override;
  Acad::ErrorStatus reverseCurve() override;

  // AcDbEntity
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus getGeomExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;

 private:
  friend class AcDbStubAccess;
  class Impl;
  // A member-wise copy would share this pointer between two polylines; copying is deleted in
  // AcDbObject, so duplicates are made with clone().
  Impl* m_impl;
};
