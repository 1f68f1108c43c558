#pragma once
// Figures for the walk and output tests: curves described by value, made with an explicit
// address order where the tie rules depend on it.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "EngineFixture.h"

struct CurveSpec {
  enum Kind { kLine, kArc };
  Kind kind;
  double a, b, c, d, e;  // a line's x1 y1 x2 y2, an arc's centre x y, radius, start and end angle
  double nz;             // an arc's normal (0, 0, nz)
  int rank;              // among curves of one kind, a lower rank gets a lower address
};

inline CurveSpec L(double x1, double y1, double x2, double y2, int rank = 0) {
  return CurveSpec{CurveSpec::kLine, x1, y1, x2, y2, 0, 0, rank};
}
inline CurveSpec A(double cx, double cy, double r, double start, double end, double nz = 1.0,
                   int rank = 0) {
  return CurveSpec{CurveSpec::kArc, cx, cy, r, start, end, nz, rank};
}

// The curves in spec order; the owner deletes them.
inline std::vector<AcDbCurve*> MakeCurves(const std::vector<CurveSpec>& specs, EntityOwner& owner) {
  std::vector<AcDbCurve*> out(specs.size(), nullptr);
  for (CurveSpec::Kind kind : {CurveSpec::kLine, CurveSpec::kArc}) {
    std::vector<size_t> indices;
    for (size_t i = 0; i < specs.size(); ++i)
      if (specs[i].kind == kind) indices.push_back(i);
    std::vector<AcDbCurve*> made;
    for (size_t k = 0; k < indices.size(); ++k) {
      made.push_back(kind == CurveSpec::kLine ? static_cast<AcDbCurve*>(owner.Keep(new AcDbLine()))
                                              : static_cast<AcDbCurve*>(owner.Keep(new AcDbArc())));
    }
    std::sort(made.begin(), made.end(), [](const AcDbCurve* p, const AcDbCurve* q) {
      return reinterpret_cast<std::uintptr_t>(p) < reinterpret_cast<std::uintptr_t>(q);
    });
    std::stable_sort(indices.begin(), indices.end(),
                     [&](size_t p, size_t q) { return specs[p].rank < specs[q].rank; });
    for (size_t k = 0; k < indices.size(); ++k) {
      const CurveSpec& s = specs[indices[k]];
      if (kind == CurveSpec::kLine) {
        AcDbLine* line = static_cast<AcDbLine*>(made[k]);
        line->setStartPoint(AcGePoint3d(s.a, s.b, 0));
        line->setEndPoint(AcGePoint3d(s.c, s.d, 0));
      } else {
        AcDbArc* arc = static_cast<AcDbArc*>(made[k]);
        arc->setNormal(AcGeVector3d(0, 0, s.nz));
        arc->setCenter(AcGePoint3d(s.a, s.b, 0));
        arc->setRadius(s.c);
        arc->setStartAngle(s.d);
        arc->setEndAngle(s.e);
      }
      out[indices[k]] = made[k];
    }
  }
  return out;
}

inline bool AddressBefore(const void* p, const void* q) {
  return reinterpret_cast<std::uintptr_t>(p) < reinterpret_cast<std::uintptr_t>(q);
}

// Signed area of a closed polyline, arc segments included (negative clockwise).
inline double PolylineArea(const AcDbPolyline* polyline) {
  const unsigned int n = polyline->numVerts();
  double area = 0.0;
  for (unsigned int i = 0; i < n; ++i) {
    AcGePoint2d p;
    AcGePoint2d q;
    double bulge = 0.0;
    polyline->getPointAt(i, p);
    polyline->getPointAt((i + 1) % n, q);
    polyline->getBulgeAt(i, bulge);
    area += (p.x * q.y - q.x * p.y) / 2.0;
    if (bulge != 0.0) {
      const double theta = 4.0 * std::atan(bulge);  // signed included angle
      const double chord = p.distanceTo(q);
      const double s = std::sin(theta / 2.0);
      if (s != 0.0) {
        const double r = chord / (2.0 * std::fabs(s));
        area += r * r / 2.0 * (theta - std::sin(theta));
      }
    }
  }
  return area;
}
