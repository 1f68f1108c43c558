#pragma once
// Curves: the parameter, distance and point queries every curve class answers. The base
// builds the point and distance queries from the parameter ones; a query off the curve or
// out of its range answers eInvalidInput, a degenerate curve eDegenerateGeometry.
#include "dbmain.h"

class ACDB_PORT AcDbCurve : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbCurve);
  ~AcDbCurve() override;

  virtual bool isClosed() const;
  virtual bool isPeriodic() const;
  virtual Acad::ErrorStatus getStartParam(double& param) const;
  virtual Acad::ErrorStatus getEndParam(double& param) const;
  virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const;
  // The point must lie on the curve (within the global tolerance).
  virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const;
  // Length along the curve from its start.
  virtual Acad::ErrorStatus getDistAtParam(double param, double& dist) const;
  virtual Acad::ErrorStatus getParamAtDist(double dist, double& param) const;
  virtual Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const;
  virtual Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const;
  virtual Acad::ErrorStatus getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const;
  virtual Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secDeriv) const;
  // extend: a line as its infinite line, an arc as its circle; polylines are not extended.
  virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                              bool extend = false) const;
  // New temporary pieces in parameter order, which the caller owns. Cuts are sorted first;
  // k cuts of a closed curve give k pieces (the last across its start), cuts at the ends
  // of an open curve or repeated cuts make no piece of their own. The points overload
  // takes points on the curve.
  virtual Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params,
                                           AcDbVoidPtrArray& curveSegments) const;
  virtual Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray& points,
                                           AcDbVoidPtrArray& curveSegments) const;
  virtual Acad::ErrorStatus getArea(double& area) const;
  virtual Acad::ErrorStatus reverseCurve();

 protected:
  AcDbCurve();
};
