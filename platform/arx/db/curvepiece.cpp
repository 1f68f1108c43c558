#include "curvepiece.h"

#include <algorithm>

namespace arxdb {

namespace {
double maxAbs(const AcGePoint3d& p) { return std::max(std::fabs(p.x), std::max(std::fabs(p.y), std::fabs(p.z))); }
// Offset of angle a from the arc's start in its running direction, in [0, 2 pi).
double offsetOf(const Piece& pc, double a) {
  return normalizeAngle(pc.sweep >= 0.0 ? a - pc.startAngle : pc.startAngle - a);
}
}  // namespace

Piece Piece::arc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
                 double sweep) {
  AcGeVector3d x, y;
  acgeArbitraryAxis(normal, x, y);
  return arcInFrame(center, x, y, normal.normal(), radius, startAngle, sweep);
}

AcGePoint3d Piece::arcEndPoint(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                               double startAngle, double sweep, bool end) {
  Piece p;
  p.kind = Kind::kArc;
  acgeArbitraryAxis(normal, p.xAxis, p.yAxis);
  p.center = center;
  p.radius = radius;
  p.startAngle = startAngle;
  p.sweep = std::max(-kTwoPi, std::min(kTwoPi, sweep));
  if (!end || p.isFullCircle()) return p.pointAtAngle(startAngle);
  return p.pointAtAngle(startAngle + p.sweep);
}

AcGePoint3d Piece::arcPointAt(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                              double startAngle, double sweep, double f) {
  if (f == 0.0) return arcEndPoint(center, normal, radius, startAngle, sweep, false);
  if (f == 1.0) return arcEndPoint(center, normal, radius, startAngle, sweep, true);
  Piece p;
  p.kind = Kind::kArc;
  acgeArbitraryAxis(normal, p.xAxis, p.yAxis);
  p.center = center;
  p.radius = radius;
  p.sweep = std::max(-kTwoPi, std::min(kTwoPi, sweep));
  return p.pointAtAngle(startAngle + p.sweep * f);
}

Piece Piece::arcInFrame(const AcGePoint3d& center, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
                        const AcGeVector3d& normal, double radius, double startAngle, double sweep) {
  Piece p;
  p.kind = Kind::kArc;
  p.center = center;
  p.xAxis = xAxis;
  p.yAxis = yAxis;
  p.normal = normal;
  p.radius = radius;
  p.startAngle = startAngle;
  p.sweep = std::max(-kTwoPi, std::min(kTwoPi, sweep));
  p.start = p.pointAtAngle(startAngle);
  p.end = p.isFullCircle() ? p.start : p.pointAtAngle(startAngle + p.sweep);
  return p;
}

double Piece::length() const {
  return isLine() ? start.distanceTo(end) : radius * std::fabs(sweep);
}

AcGePoint3d Piece::pointAtAngle(double a) const {
  return center + xAxis * (radius * std::cos(a)) + yAxis * (radius * std::sin(a));
}

AcGePoint3d Piece::pointAt(double f) const {
  if (f == 0.0) return start;
  if (f == 1.0) return end;
  if (isLine()) return start + (end - start) * f;
  return pointAtAngle(startAngle + sweep * f);
}

AcGeVector3d Piece::derivAt(double f) const {
  if (isLine()) return end - start;
  double a = startAngle + sweep * f;
  return (yAxis * std::cos(a) - xAxis * std::sin(a)) * (radius * sweep);
}

AcGeVector3d Piece::secondDerivAt(double f) const {
  if (isLine()) return AcGeVector3d();
  double a = startAngle + sweep * f;
  return (xAxis * std::cos(a) + yAxis * std::sin(a)) * (-radius * sweep * sweep);
}

double Piece::angleOf(const AcGePoint3d& p) const {
  AcGeVector3d v = p - center;
  double x = v.dotProduct(xAxis), y = v.dotProduct(yAxis);
  if (x == 0.0 && y == 0.0) return 0.0;
  return normalizeAngle(std::atan2(y, x));
}

bool Piece::fractionOfAngle(double a, double tolAngle, double& f) const {
  double d = offsetOf(*this, a);
  if (isFullCircle()) {
    f = d >= kTwoPi - tolAngle ? 0.0 : d / kTwoPi;
    return true;
  }
  double s = std::fabs(sweep);
  if (d <= tolAngle || d >= kTwoPi - tolAngle) {
    f = 0.0;
    return true;
  }
  if (std::fabs(d - s) <= tolAngle) {
    f = 1.0;
    return true;
  }
  if (d < s) {
    f = d / s;
    return true;
  }
  return false;
}

double Piece::closestFraction(const AcGePoint3d& p, bool extend) const {
  if (isLine()) {
    AcGeVector3d d = end - start;
    double l2 = d.lengthSqrd();
    if (l2 == 0.0) return 0.0;
    double f = (p - start).dotProduct(d) / l2;
    return extend ? f : std::max(0.0, std::min(1.0, f));
  }
  AcGeVector3d v = p - center;
  double x = v.dotProduct(xAxis), y = v.dotProduct(yAxis);
  if (x == 0.0 && y == 0.0) return 0.0;  // every point of the circle is nearest: take the start
  double d = offsetOf(*this, std::atan2(y, x));
  if (isFullCircle()) return d / kTwoPi;
  double s = std::fabs(sweep);
  if (d <= s || extend) return d / s;
  return p.distanceTo(start) <= p.distanceTo(end) ? 0.0 : 1.0;
}

Piece Piece::part(double f0, double f1) const {
  if (isLine()) return line(pointAt(f0), pointAt(f1));
  Piece p = arcInFrame(center, xAxis, yAxis, normal, radius, startAngle + sweep * f0, sweep * (f1 - f0));
  p.start = pointAt(f0);
  p.end = pointAt(f1);
  return p;
}

double Piece::size() const {
  if (isLine()) return start.distanceTo(end) + 1e-3 * std::max(maxAbs(start), maxAbs(end));
  return 2.0 * radius + 1e-3 * (maxAbs(center) + radius);
}

void Piece::addExtents(AcGePoint3d& lo, AcGePoint3d& hi, bool& empty) const {
  auto add = [&](const AcGePoint3d& p) {
    if (empty) {
      lo = hi = p;
      empty = false;
      return;
    }
    for (unsigned i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], p[i]);
      hi[i] = std::max(hi[i], p[i]);
    }
  };
  add(start);
  add(end);
  if (isLine()) return;
  for (unsigned i = 0; i < 3; ++i) {
    // Extremes of coordinate i lie where the arc's tangent is perpendicular to that axis.
    double a = std::atan2(yAxis[i], xAxis[i]);
    for (double cand : {a, a + kPi}) {
      double f;
      if (fractionOfAngle(cand, 0.0, f)) add(pointAtAngle(cand));
    }
  }
}

std::vector<double> innerCuts(std::vector<double> fractions, double tol) {
  std::sort(fractions.begin(), fractions.end());
  std::vector<double> kept;
  for (double f : fractions) {
    if (f <= tol || f >= 1.0 - tol) continue;
    if (!kept.empty() && f - kept.back() <= tol) continue;
    kept.push_back(f);
  }
  return kept;
}

std::vector<double> cumulativeLengths(const std::vector<Piece>& pieces) {
  std::vector<double> c(pieces.size() + 1, 0.0);
  for (std::size_t i = 0; i < pieces.size(); ++i) c[i + 1] = c[i] + pieces[i].length();
  return c;
}

}  // namespace arxdb
