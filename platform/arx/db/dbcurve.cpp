// Curves: what a curve class does not answer itself. The point and distance queries
// that can be built from the parameter ones are built here, so a new curve class needs
// only its parameter queries.
#include "dbcurve.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbCurve, AcDbEntity)

AcDbCurve::AcDbCurve() = default;
AcDbCurve::~AcDbCurve() = default;

bool AcDbCurve::isClosed() const { return false; }
bool AcDbCurve::isPeriodic() const { return false; }

Acad::ErrorStatus AcDbCurve::getStartParam(double& param) const {
  (void)param;
  return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbCurve::getEndParam(double& param) const {
  (void)param;
  return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d& point) const {
  double t = 0.0;
  Acad::ErrorStatus es = getStartParam(t);
  return es != Acad::eOk ? es : getPointAtParam(t, point);
}

Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d& point) const {
  double t = 0.0;
  Acad::ErrorStatus es = getEndParam(t);
  return es != Acad::eOk ? es : getPointAtParam(t, point);
}

Acad::ErrorStatus AcDbCurve::getPointAtParam(double param, AcGePoint3d& point) const {
  (void)param;
  (void)point;
  return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbCurve::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  (void)point;
  (void)param;
  return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbCurve::getDistAtParam(double param, double& dist) const {
  (void)param;
  (void)dist;
  return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbCurve::getParamAtDist(double dist, double& param) const {
  (void)dist;
  (void)param;
  return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbCurve::getDistAtPoint(const AcGePoint3d& point, double& dist) const {
  double t = 0.0;
  Acad::ErrorStatus es = getParamAtPoint(point, t);
  return es != Acad::eOk ? es : getDistAtParam(t, dist);
}

Acad::ErrorStatus AcDbCurve::getPointAtDist(double dist, AcGePoint3d& point) const {
  double t = 0.0;
  Acad::ErrorStatus es = getParamAtDist(dist, t);
  return es != Acad::eOk ? es : getPointAtParam(t, point);
}

Acad::ErrorStatus AcDbCurve::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  (void)param;
  (void)firstDeriv;
  return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbCurve::getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const {
  double t = 0.0;
  Acad::ErrorStatus es = getParamAtPoint(point, t);
  return es != Acad::eOk ? es : getFirstDeriv(t, firstDeriv);
}

Acad::ErrorStatus AcDbCurve::getSecondDeriv(double param, AcGeVector3d& secDeriv) const {
  (void)param;
  (void)secDeriv;
  return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                               bool extend) const {
  (void)givenPoint;
  (void)pointOnCurve;
  (void)extend;
  return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbCurve::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
  (void)params;
  (void)curveSegments;
  return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbCurve::getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curveSegments) const {
  AcGeDoubleArray params;
  for (const AcGePoint3d& p : points) {
    double t = 0.0;
    Acad::ErrorStatus es = getParamAtPoint(p, t);
    if (es != Acad::eOk) return es;
    params.append(t);
  }
  return getSplitCurves(params, curveSegments);
}

Acad::ErrorStatus AcDbCurve::getArea(double& area) const {
  (void)area;
  return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::reverseCurve() { return Acad::eNotApplicable; }
