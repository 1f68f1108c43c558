#include "chain.h"

#include <algorithm>

namespace arxdb {

namespace {
// Parameters of a chain are segment counts: this much beyond an end is still the end.
const double kParamTol = 1e-9;

double maxAbs(const AcGePoint3d& p) { return std::max(std::fabs(p.x), std::max(std::fabs(p.y), std::fabs(p.z))); }
}  // namespace

void Chain::setPlaneFrame(const AcGeVector3d& unitNormal) {
  normal = unitNormal;
  acgeArbitraryAxis(unitNormal, xAxis, yAxis);
}

int Chain::segmentCount() const {
  int n = static_cast<int>(vertices.size());
  if (n < 2) return 0;
  return closed ? n : n - 1;
}

Piece Chain::localSegment(int i) const {
  int n = static_cast<int>(vertices.size());
  const Vertex& v0 = vertices[static_cast<std::size_t>(i)];
  const Vertex& v1 = vertices[static_cast<std::size_t>((i + 1) % n)];
  AcGePoint3d p0 = v0.point, p1(v1.point.x, v1.point.y, v0.point.z);
  double b = v0.bulge;
  double cx = p1.x - p0.x, cy = p1.y - p0.y;
  double c = std::sqrt(cx * cx + cy * cy);
  if (b == 0.0 || c == 0.0) return Piece::line(v0.point, v1.point);
  // The centre lies off the chord's midpoint by c (1 - b^2) / (4 b), to its left.
  double off = c * (1.0 - b * b) / (4.0 * b);
  AcGePoint3d center(0.5 * (p0.x + p1.x) - cy / c * off, 0.5 * (p0.y + p1.y) + cx / c * off, p0.z);
  double r = c * (1.0 + b * b) / (4.0 * std::fabs(b));
  double a0 = std::atan2(p0.y - center.y, p0.x - center.x);
  Piece pc = Piece::arcInFrame(center, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, r, a0,
                               4.0 * std::atan(b));
  pc.start = p0;
  pc.end = p1;
  return pc;
}

Piece Chain::segment(int i) const {
  Piece local = localSegment(i);
  if (local.isLine()) return Piece::line(toWorld(local.start), toWorld(local.end));
  Piece pc = Piece::arcInFrame(toWorld(local.center), xAxis, yAxis, normal, local.radius, local.startAngle, local.sweep);
  pc.start = toWorld(local.start);
  pc.end = toWorld(local.end);
  return pc;
}

std::vector<Piece> Chain::pieces() const {
  std::vector<Piece> out;
  int n = segmentCount();
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(segment(i));
  return out;
}

double Chain::size() const {
  double len = 0.0, mag = 0.0;
  for (const Piece& p : pieces()) len += p.length();
  for (const Vertex& v : vertices) mag = std::max(mag, maxAbs(toWorld(v.point)));
  return len + 1e-3 * mag;
}

Acad::ErrorStatus Chain::startPoint(AcGePoint3d& p) const {
  if (vertices.empty()) return Acad::eDegenerateGeometry;
  p = toWorld(vertices.front().point);
  return Acad::eOk;
}

Acad::ErrorStatus Chain::endPoint(AcGePoint3d& p) const {
  if (vertices.empty()) return Acad::eDegenerateGeometry;
  p = toWorld((closed ? vertices.front() : vertices.back()).point);
  return Acad::eOk;
}

bool Chain::paramInRange(double& t) const {
  double end = segmentCount();
  if (!isFinite(t) || t < -kParamTol || t > end + kParamTol) return false;
  t = std::max(0.0, std::min(end, t));
  return true;
}

void Chain::locate(double t, int& i, double& f) const {
  int n = segmentCount();
  i = std::max(0, std::min(n - 1, static_cast<int>(std::floor(t))));
  f = t - i;
}

Acad::ErrorStatus Chain::pointAtParam(double t, AcGePoint3d& p) const {
  if (vertices.empty()) return Acad::eDegenerateGeometry;
  if (!paramInRange(t)) return Acad::eInvalidInput;
  if (segmentCount() == 0) return startPoint(p);
  int i;
  double f;
  locate(t, i, f);
  p = segment(i).pointAt(f);
  return Acad::eOk;
}

Acad::ErrorStatus Chain::distAtParam(double t, double& d) const {
  if (vertices.empty()) return Acad::eDegenerateGeometry;
  if (!paramInRange(t)) return Acad::eInvalidInput;
  d = 0.0;
  if (segmentCount() == 0) return Acad::eOk;
  int i;
  double f;
  locate(t, i, f);
  std::vector<Piece> ps = pieces();
  for (int k = 0; k < i; ++k) d += ps[static_cast<std::size_t>(k)].length();
  d += f * ps[static_cast<std::size_t>(i)].length();
  return Acad::eOk;
}

Acad::ErrorStatus Chain::paramAtDist(double d, double& t) const {
  if (vertices.empty()) return Acad::eDegenerateGeometry;
  std::vector<Piece> ps = pieces();
  std::vector<double> cum = cumulativeLengths(ps);
  double tol = relTol(kOnCurveRelTol, size());
  if (!isFinite(d) || d < -tol || d > cum.back() + tol) return Acad::eInvalidInput;
  d = std::max(0.0, std::min(cum.back(), d));
  t = 0.0;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    if (d <= cum[i + 1]) {
      double len = cum[i + 1] - cum[i];
      t = static_cast<double>(i) + (len > 0.0 ? std::min(1.0, (d - cum[i]) / len) : 0.0);
      return Acad::eOk;
    }
  }
  t = static_cast<double>(ps.size());
  return Acad::eOk;
}

Acad::ErrorStatus Chain::closestPoint(const AcGePoint3d& p, AcGePoint3d& q, double* param) const {
  if (vertices.empty()) return Acad::eDegenerateGeometry;
  int n = segmentCount();
  if (n == 0) {
    q = toWorld(vertices.front().point);
    if (param != nullptr) *param = 0.0;
    return Acad::eOk;
  }
  double best = -1.0;
  for (int i = 0; i < n; ++i) {
    Piece pc = segment(i);
    double f = pc.closestFraction(p);
    AcGePoint3d c = pc.pointAt(f);
    double dist = c.distanceTo(p);
    if (best < 0.0 || dist < best) {
      best = dist;
      q = c;
      if (param != nullptr) *param = i + f;
    }
  }
  return Acad::eOk;
}

Acad::ErrorStatus Chain::paramAtPoint(const AcGePoint3d& p, double& t) const {
  AcGePoint3d q;
  double param = 0.0;
  Acad::ErrorStatus es = closestPoint(p, q, &param);
  if (es != Acad::eOk) return es;
  if (q.distanceTo(p) > relTol(kOnCurveRelTol, size())) return Acad::eInvalidInput;
  t = param;
  return Acad::eOk;
}

Acad::ErrorStatus Chain::firstDeriv(double t, AcGeVector3d& v) const {
  if (segmentCount() == 0) return Acad::eDegenerateGeometry;
  if (!paramInRange(t)) return Acad::eInvalidInput;
  int i;
  double f;
  locate(t, i, f);
  v = segment(i).derivAt(f);
  return Acad::eOk;
}

Acad::ErrorStatus Chain::secondDeriv(double t, AcGeVector3d& v) const {
  if (segmentCount() == 0) return Acad::eDegenerateGeometry;
  if (!paramInRange(t)) return Acad::eInvalidInput;
  int i;
  double f;
  locate(t, i, f);
  v = segment(i).secondDerivAt(f);
  return Acad::eOk;
}

Chain Chain::subChain(double t0, double t1) const {
  Chain out;
  out.closed = false;
  out.xAxis = xAxis;
  out.yAxis = yAxis;
  out.normal = normal;
  int n = segmentCount();
  Vertex last;
  double t = t0;
  while (t < t1 || out.vertices.empty()) {
    double base = std::floor(t);
    int j = static_cast<int>(base);
    if (j >= n) j = closed ? j % n : n - 1;  // a closed chain wraps; an open one ends
    if (!closed && base >= n) base = n - 1;
    double fa = t - base, fb = std::min(t1, base + 1.0) - base;
    Piece seg = localSegment(j);
    const Vertex& src = vertices[static_cast<std::size_t>(j)];
    double sw = src.startWidth, ew = src.endWidth;
    Vertex v;
    v.point = seg.pointAt(fa);
    v.bulge = seg.isArc() ? std::tan(seg.sweep * (fb - fa) / 4.0) : 0.0;
    v.startWidth = sw + (ew - sw) * fa;
    v.endWidth = sw + (ew - sw) * fb;
    out.vertices.push_back(v);
    last.point = seg.pointAt(fb);
    last.startWidth = last.endWidth = v.endWidth;
    t = base + fb;
    if (fb <= fa) break;  // a zero-length request: one vertex and the end
  }
  out.vertices.push_back(last);
  return out;
}

Acad::ErrorStatus Chain::split(const std::vector<double>& params, std::vector<Chain>& parts) const {
  parts.clear();
  int n = segmentCount();
  if (n == 0) return Acad::eDegenerateGeometry;
  if (params.empty()) return Acad::eInvalidInput;
  std::vector<Piece> ps = pieces();
  std::vector<double> cum = cumulativeLengths(ps);
  double total = cum.back();
  double tol = relTol(kCutRelTol, size());
  auto distOf = [&](double t) {
    int i;
    double f;
    locate(t, i, f);
    return cum[static_cast<std::size_t>(i)] + f * ps[static_cast<std::size_t>(i)].length();
  };
  std::vector<std::pair<double, double>> cuts;  // (distance, parameter)
  for (double t : params) {
    if (!paramInRange(t)) return Acad::eInvalidInput;
    if (closed && t >= n) t = 0.0;
    cuts.emplace_back(distOf(t), t);
  }
  std::sort(cuts.begin(), cuts.end());
  std::vector<double> kept;
  double lastDist = 0.0;
  for (const auto& c : cuts) {
    if (!closed && (c.first <= tol || c.first >= total - tol)) continue;  // at an end
    if (!kept.empty() && c.first - lastDist <= tol) continue;
    kept.push_back(c.second);
    lastDist = c.first;
  }
  if (closed && kept.size() > 1 && distOf(kept.front()) + total - lastDist <= tol) kept.pop_back();

  if (!closed) {
    double from = 0.0;
    for (double t : kept) {
      parts.push_back(subChain(from, t));
      from = t;
    }
    parts.push_back(subChain(from, n));
    return Acad::eOk;
  }
  for (std::size_t k = 0; k < kept.size(); ++k) {
    double from = kept[k];
    double to = k + 1 < kept.size() ? kept[k + 1] : kept.front() + n;
    parts.push_back(subChain(from, to));
  }
  return Acad::eOk;
}

void Chain::reverse() {
  int n = static_cast<int>(vertices.size());
  if (n < 2) return;
  std::vector<Vertex> out(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    out[static_cast<std::size_t>(k)].point = vertices[static_cast<std::size_t>(n - 1 - k)].point;
    int seg = n - 2 - k;  // the old segment that new segment k runs backwards
    if (seg < 0) {
      if (!closed) continue;
      seg += n;
    }
    const Vertex& old = vertices[static_cast<std::size_t>(seg)];
    out[static_cast<std::size_t>(k)].bulge = -old.bulge;
    out[static_cast<std::size_t>(k)].startWidth = old.endWidth;
    out[static_cast<std::size_t>(k)].endWidth = old.startWidth;
  }
  vertices = out;
}

Acad::ErrorStatus Chain::transformPlanar(const AcGeMatrix3d& xform, double& elevation, double& widthScale) {
  bool arcs = false;
  for (const Vertex& v : vertices) arcs = arcs || v.bulge != 0.0;
  if (arcs && !xform.isUniScaledOrtho()) return Acad::eCannotScaleNonUniformly;
  AcGeMatrix3d inv;
  if (!xform.inverse(inv, 1e-14)) return Acad::eCannotScaleNonUniformly;
  // A plane's normal follows the inverse transpose; the points follow the map itself.
  AcGeVector3d n = inv.transpose() * normal;
  if (!isUsableNormal(n)) return Acad::eInvalidInput;
  n.normalize();
  AcGeVector3d mx = xform * xAxis, my = xform * yAxis;
  bool mirrored = mx.crossProduct(my).dotProduct(n) < 0.0;
  Chain moved = *this;
  moved.setPlaneFrame(n);
  double elev = (xform * toWorld(AcGePoint3d(0.0, 0.0, elevation))).asVector().dotProduct(n);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    AcGeVector3d w = (xform * toWorld(vertices[i].point)).asVector();
    if (!isFinite(w)) return Acad::eInvalidInput;
    if (i == 0) elev = w.dotProduct(n);
    moved.vertices[i].point.set(w.dotProduct(moved.xAxis), w.dotProduct(moved.yAxis), elev);
    if (mirrored) moved.vertices[i].bulge = -vertices[i].bulge;
  }
  *this = moved;
  elevation = elev;
  widthScale = 0.5 * (mx.length() + my.length());
  return Acad::eOk;
}

}  // namespace arxdb
