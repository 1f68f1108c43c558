#pragma once
// One line segment or circular arc of an entity, in world coordinates: what lines, arcs,
// circles and polyline segments are made of, and what the intersections work on.
#include <vector>

#include "acge.h"
#include "db_tol.h"

namespace arxdb {

struct Piece {
  enum class Kind { kLine, kArc };
  Kind kind = Kind::kLine;
  // A line runs from start to end; for an arc they are its end points.
  AcGePoint3d start, end;
  // Arc: points are center + radius (cos a xAxis + sin a yAxis); yAxis = normal x xAxis,
  // all three unit. sweep > 0 runs counter-clockwise about normal, sweep < 0 clockwise;
  // |sweep| <= 2 pi, a full turn being the whole circle.
  AcGePoint3d center;
  AcGeVector3d xAxis, yAxis, normal;
  double radius = 0.0;
  double startAngle = 0.0;
  double sweep = 0.0;

  // Inline: the curves' queries make one per call, and most of its fields go unused.
  static Piece line(const AcGePoint3d& a, const AcGePoint3d& b) {
    Piece p;
    p.kind = Kind::kLine;
    p.start = a;
    p.end = b;
    return p;
  }
  // The frame from the arbitrary-axis algorithm on the (unit) normal.
  static Piece arc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
                   double sweep);
  // The start point (end false) or the end point of the arc above, computed as it
  // computes them, without the rest of the piece.
  static AcGePoint3d arcEndPoint(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                                 double startAngle, double sweep, bool end);
  // arc(center, normal, radius, startAngle, sweep).pointAt(f), computed as it computes
  // it, without the ends it does not need.
  static AcGePoint3d arcPointAt(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                                double startAngle, double sweep, double f);
  static Piece arcInFrame(const AcGePoint3d& center, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
                          const AcGeVector3d& normal, double radius, double startAngle, double sweep);

  bool isLine() const { return kind == Kind::kLine; }
  bool isArc() const { return kind == Kind::kArc; }
  bool isFullCircle() const { return isArc() && std::fabs(sweep) >= kTwoPi; }

  double length() const;
  // Positions along the piece: f in [0, 1], in proportion to length.
  AcGePoint3d pointAt(double f) const;
  AcGePoint3d pointAtAngle(double a) const;
  // Derivative of pointAt by f.
  AcGeVector3d derivAt(double f) const;
  AcGeVector3d secondDerivAt(double f) const;
  // Angle of a point about the arc's normal from its xAxis, in [0, 2 pi); 0 at the centre.
  double angleOf(const AcGePoint3d& p) const;
  // f of an angle on the arc within tolAngle (ends snap to 0 and 1); false off the arc.
  bool fractionOfAngle(double a, double tolAngle, double& f) const;
  // f of the nearest point; with extend, of the infinite line or whole circle (f may then
  // leave [0, 1]). Ties between the two ends of an arc go to the start.
  double closestFraction(const AcGePoint3d& p, bool extend = false) const;
  // The part from f0 to f1 (f0 < f1 within [0, 1]).
  Piece part(double f0, double f1) const;

  // Length scale of the piece for relative tolerances: its extent plus a small share of
  // its distance from the origin, where rounding errors grow with the coordinates.
  double size() const;
  void addExtents(AcGePoint3d& lo, AcGePoint3d& hi, bool& empty) const;
};

// The inner cuts of an open curve as sorted fractions in (0, 1): cuts within tol (a
// fraction) of an end or of the cut before them make no piece and are dropped.
std::vector<double> innerCuts(std::vector<double> fractions, double tol);

// Total of the piece lengths before each piece, and the whole length at the back.
std::vector<double> cumulativeLengths(const std::vector<Piece>& pieces);

}  // namespace arxdb
