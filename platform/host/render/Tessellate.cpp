/*
 * Breaks database entities into straight strokes, filled polygons and texts in the world XY plane.
 * TessellateEntity resolves the colour, finds the entity's type by trying casts in turn, and
 * appends items to the caller's list. Curves are sampled in their own plane and then flattened by
 * dropping z. Inserts go through BlockPath, which calls TessellateEntity again for the block's
 * contents and shifts what was added. LayerCache is shared through the style, so a layer is read
 * once for the whole pass.
 */
#include "Tessellate.h"

#include <algorithm>
#include <cmath>

#include "AciColors.h"
#include "acutads.h"
#include "dbents.h"
#include "dbpl.h"
#include "dbsymtb.h"
#include "gearbaxis.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kTwoPi = 2.0 * kPi;
// Chords per full turn of an arc: fine enough that a circle filling a picture looks round.
const int kSegmentsPerTurn = 144;
// Bounds the recursion between BlockPath and TessellateEntity, so a block that contains itself
// comes to an end.
const int kMaxBlockDepth = 8;

// A quarter turn gives 36 chords and a full one 144. The minimum of 2 keeps a short arc from
// turning into its bare chord, and keeps callers that divide by the result from dividing by zero.
int SegmentsFor(double sweep) {
  return std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / kTwoPi * kSegmentsPerTurn)));
}

// Dropping z is the whole projection; a circle in a tilted plane becomes an ellipse this way.
ScenePoint Flat(const AcGePoint3d& p) { return ScenePoint{p.x, p.y}; }

// The frame of an object coordinate system: world = origin + ax x + ay y + n z.
struct Frame {
  AcGeVector3d ax, ay, n;
  explicit Frame(const AcGeVector3d& normal) {
    // A zero normal has no direction to normalize, so the world Z axis is used. With the normal
    // (0, 0, -1) the axes come out as (-1, 0, 0) and (0, 1, 0), so the object point (3, 2) lands
    // at (-3, 2).
    n = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
    acgeArbitraryAxis(n, ax, ay);
  }
  AcGePoint3d World(double x, double y, double z) const {
    return AcGePoint3d::kOrigin + ax * x + ay * y + n * z;
  }
};

COLORREF ColorOf(const AcDbEntity* e, const TessellateStyle& style) {
  // White stands for the layer's colour when the style carries no layer cache.
  COLORREF layer = RGB(255, 255, 255);
  if (style.layers != nullptr) layer = style.layers->Get(e->layerId()).color;
  return ResolveColor(e->color(), layer, style.blockColor);
}

SceneItem Stroke(COLORREF color, bool closed = false, double width = 0.0) {
  SceneItem item;
  item.kind = SceneItem::kStroke;
  item.color = color;
  item.closed = closed;
  item.width = width;
  return item;
}

// Points along an arc about centre in the plane (u, v): centre + r (cos t u + sin t v).
void ArcPoints(const AcGePoint3d& center, const AcGeVector3d& u, const AcGeVector3d& v, double rx,
               double ry, double start, double sweep, std::vector<ScenePoint>& out) {
  // Both ends are added, n + 1 points in all. After a full turn the last repeats the first, and
  // the caller removes it.
  int n = SegmentsFor(sweep);
  for (int i = 0; i <= n; ++i) {
    double t = start + sweep * i / n;
    out.push_back(Flat(center + u * (rx * std::cos(t)) + v * (ry * std::sin(t))));
  }
}

// A polyline's vertex in its own plane.
struct PathVertex {
  double x, y;
  double startWidth, endWidth, bulge;
};

// A bulged polyline (lightweight or 2D) in the plane of frame at elevation z.
void PolylinePath(const std::vector<PathVertex>& v, bool closed, const Frame& frame, double z,
                  COLORREF color, bool withWidths, std::vector<SceneItem>& out) {
  if (v.empty()) return;
  // A closed path has one more segment, from the last vertex back to the first. A lone open vertex
  // has none and ends up as a single point below.
  std::size_t segments = closed ? v.size() : v.size() - 1;
  bool anyWidth = false, constant = true;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i].startWidth != 0.0 || v[i].endWidth != 0.0) anyWidth = true;
    // The width is constant when each segment starts and ends with the first start width. The last
    // vertex of an open path begins no segment, so its widths do not count here.
    if (i < segments && (v[i].startWidth != v[0].startWidth || v[i].endWidth != v[0].startWidth)) {
      constant = false;
    }
  }
  if (!withWidths) anyWidth = false;

  // Each segment as points in the plane, with the widths at them and the direction that
  // the width is measured along (the radius of an arc, the normal of a line).
  struct Sample {
    double x, y, w, ox, oy;
  };
  std::vector<std::vector<Sample>> pieces;
  for (std::size_t i = 0; i < segments; ++i) {
    const PathVertex& a = v[i];
    const PathVertex& b = v[(i + 1) % v.size()];
    std::vector<Sample> s;
    double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::sqrt(dx * dx + dy * dy);
    // Handles straight segments and those of no length, which have no direction; the arc formulas
    // would divide by zero for a bulge of 0.
    if (std::fabs(a.bulge) < 1e-12 || len == 0.0) {
      double ox = len > 0 ? -dy / len : 0.0, oy = len > 0 ? dx / len : 0.0;
      s.push_back({a.x, a.y, a.startWidth, ox, oy});
      s.push_back({b.x, b.y, a.endWidth, ox, oy});
    } else {
      // bulge > 0 turns counter-clockwise; the centre lies left of the chord then.
      double sweep = 4.0 * std::atan(a.bulge);
      // The bulge is the tangent of a quarter of the swept angle, and off is the signed distance
      // from the chord's middle to the centre. From (0, 0) to (2, 0) with bulge 0.41421 the sweep
      // is 90 degrees and off is 1, so the centre is (1, 1) and the arc runs from -135 to -45
      // degrees. A negative bulge turns the signs of both sweep and off.
      double off = len * (1.0 - a.bulge * a.bulge) / (4.0 * a.bulge);
      double cx = (a.x + b.x) / 2 - dy / len * off, cy = (a.y + b.y) / 2 + dx / len * off;
      double r = std::hypot(a.x - cx, a.y - cy);
      double t0 = std::atan2(a.y - cy, a.x - cx);
      int n = SegmentsFor(sweep);
      for (int k = 0; k <= n; ++k) {
        double f = static_cast<double>(k) / n;
        double t = t0 + sweep * f;
        double c = std::cos(t), sn = std::sin(t);
        // The width changes evenly with the angle, and the radius direction (c, sn) is what it is
        // measured along.
        s.push_back({cx + r * c, cy + r * sn, a.startWidth + (a.endWidth - a.startWidth) * f, c, sn});
      }
    }
    pieces.push_back(std::move(s));
  }
  auto world = [&](double x, double y) { return Flat(frame.World(x, y, z)); };

  // One stroke for the whole path lets the pen join its segments at the corners.
  if (!anyWidth || constant) {
    SceneItem item = Stroke(color, closed, anyWidth ? v[0].startWidth : 0.0);
    if (pieces.empty()) item.points.push_back(world(v[0].x, v[0].y));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // A later piece begins where the one before it ended, so its first point is skipped.
      for (std::size_t k = (i == 0 ? 0 : 1); k < pieces[i].size(); ++k) {
        // A closed path repeats no start point at its end.
        if (closed && i + 1 == pieces.size() && k + 1 == pieces[i].size()) break;
        item.points.push_back(world(pieces[i][k].x, pieces[i][k].y));
      }
    }
    out.push_back(std::move(item));
    return;
  }
  // Varying widths: every stretch of a segment is a filled quadrilateral.
  for (const auto& s : pieces) {
    for (std::size_t k = 0; k + 1 < s.size(); ++k) {
      const Sample& p = s[k];
      const Sample& q = s[k + 1];
      // With no width at either end a quadrilateral would have no area, so a thin line is drawn.
      if (p.w == 0.0 && q.w == 0.0) {
        SceneItem line = Stroke(color);
        line.points.push_back(world(p.x, p.y));
        line.points.push_back(world(q.x, q.y));
        out.push_back(std::move(line));
        continue;
      }
      SceneItem quad;
      quad.kind = SceneItem::kFill;
      quad.color = color;
      quad.closed = true;
      // The corners go along one side and back along the other, so the outline does not cross
      // itself. A line from (0, 0) to (10, 0) with widths 2 and 4 gives (0, 1), (10, 2), (10, -2),
      // (0, -1).
      double hp = p.w / 2, hq = q.w / 2;
      quad.points.push_back(world(p.x + p.ox * hp, p.y + p.oy * hp));
      quad.points.push_back(world(q.x + q.ox * hq, q.y + q.oy * hq));
      quad.points.push_back(world(q.x - q.ox * hq, q.y - q.oy * hq));
      quad.points.push_back(world(p.x - p.ox * hp, p.y - p.oy * hp));
      out.push_back(std::move(quad));
    }
  }
}

// Samples a curve evenly over its parameter range, all or nothing: if the range is empty or a
// point fails, out stays as it was. SplinePath and Polyline2dPath compare the size of out to see
// whether they need their fallback.
void CurveSamples(const AcDbCurve* c, int count, COLORREF color, std::vector<SceneItem>& out) {
  double s = 0, e = 0;
  if (c->getStartParam(s) != Acad::eOk || c->getEndParam(e) != Acad::eOk || !(e > s)) return;
  SceneItem item = Stroke(color, c->isClosed());
  for (int i = 0; i <= count; ++i) {
    AcGePoint3d p;
    if (c->getPointAtParam(s + (e - s) * i / count, p) != Acad::eOk) return;
    // A closed curve's end point is evaluated but not stored, since closing the stroke leads back
    // to the first point.
    if (item.closed && i == count) break;
    item.points.push_back(Flat(p));
  }
  out.push_back(std::move(item));
}

void SplinePath(const AcDbSpline* s, COLORREF color, std::vector<SceneItem>& out) {
  std::size_t before = out.size();
  // Sixteen samples per control point within limits: 10 control points give 160, and 3 give the
  // minimum of 64.
  int n = std::clamp(s->numControlPoints() * 16, 64, 4096);
  CurveSamples(s, n, color, out);
  if (out.size() != before) return;
  // The curve could not be evaluated: its fit points or control frame stand in.
  AcGePoint3dArray pts, fit;
  AcGeDoubleArray knots, weights;
  int degree = 0, fitDegree = 0;
  bool rational, closed, periodic, tangents;
  double t1, t2;
  AcGeVector3d st, et;
  if (s->hasFitData() && s->getFitData(fit, fitDegree, t1, tangents, st, et) == Acad::eOk) pts = fit;
  // Control points are fetched only when the fit points gave nothing.
  if (pts.isEmpty()) s->getNurbsData(degree, rational, closed, periodic, pts, knots, weights, t1, t2);
  if (pts.isEmpty()) return;
  SceneItem item = Stroke(color);
  for (int i = 0; i < pts.length(); ++i) item.points.push_back(Flat(pts[i]));
  out.push_back(std::move(item));
}

void Polyline2dPath(const AcDb2dPolyline* p, COLORREF color, bool withWidths, std::vector<SceneItem>& out) {
  AcDbObjectIterator* it = p->vertexIterator();
  if (it == nullptr) return;
  std::vector<PathVertex> all, fit;
  bool spline = p->polyType() == AcDb::k2dQuadSplinePoly || p->polyType() == AcDb::k2dCubicSplinePoly;
  for (it->start(); !it->done(); it->step()) {
    AcDb2dVertex* vx = nullptr;
    bool opened = false;
    AcDbObjectId id = it->objectId();
    // A vertex that can be opened by its id is closed again below, after its values are copied.
    // Otherwise the iterator's own entity is read, and that one is not closed here.
    if (!id.isNull() && p->openVertex(vx, id, AcDb::kForRead) == Acad::eOk) {
      opened = true;
    } else {
      vx = AcDb2dVertex::cast(it->entity());
    }
    if (vx == nullptr) continue;
    AcGePoint3d pos = vx->position();
    PathVertex v{pos.x, pos.y, vx->startWidth(), vx->endWidth(), vx->bulge()};
    AcDb::Vertex2dType type = vx->vertexType();
    if (opened) vx->close();
    all.push_back(v);
    // Control frame vertices go into all but not into fit.
    if (type != AcDb::k2dSplineCtlVertex) fit.push_back(v);
  }
  delete it;
  // A spline-fit polyline is drawn through its fitted vertices; while it has none its
  // curve (or frame) is drawn instead.
  if (spline && fit.size() == all.size()) {
    std::size_t before = out.size();
    CurveSamples(p, std::max<int>(64, static_cast<int>(all.size()) * 16), color, out);
    if (out.size() != before) return;
  }
  // With 4 frame vertices and 9 fitted ones, all has 13 and fit has 9, so the 9 are drawn. Fewer
  // than two fitted vertices make no line, and all of them are drawn then.
  const std::vector<PathVertex>& path = (spline && fit.size() >= 2 && fit.size() < all.size()) ? fit : all;
  PolylinePath(path, p->isClosed(), Frame(p->normal()), p->elevation(), color, withWidths, out);
}

void Polyline3dPath(const AcDb3dPolyline* p, COLORREF color, std::vector<SceneItem>& out) {
  AcDbObjectIterator* it = p->vertexIterator();
  if (it == nullptr) return;
  SceneItem all = Stroke(color, p->isClosed()), shown = Stroke(color, p->isClosed());
  for (it->start(); !it->done(); it->step()) {
    // The iterator's entity is tried first here, and the id only when there is none; just a vertex
    // opened by id is closed.
    auto* vx = AcDb3dPolylineVertex::cast(it->entity());
    bool opened = false;
    if (vx == nullptr && !it->objectId().isNull() &&
        acdbOpenObject(vx, it->objectId(), AcDb::kForRead) == Acad::eOk) {
      opened = true;
    }
    if (vx == nullptr) continue;
    ScenePoint pt = Flat(vx->position());
    bool frame = vx->vertexType() == AcDb::k3dControlVertex;
    if (opened) vx->close();
    all.points.push_back(pt);
    if (!frame) shown.points.push_back(pt);
  }
  delete it;
  // The control frame is drawn only when fewer than two other vertices exist. The item can be
  // without points, and BuildScene leaves such items out.
  out.push_back(shown.points.size() >= 2 ? std::move(shown) : std::move(all));
}

void BlockPath(const AcDbBlockReference* ref, const TessellateStyle& style, std::vector<SceneItem>& out,
               int depth) {
  if (depth >= kMaxBlockDepth) return;
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, ref->blockTableRecord(), AcDb::kForRead) != Acad::eOk) return;
  TessellateStyle inner = style;
  // The insert's own colour is resolved with the outer style, so a by-block insert inside another
  // block passes on the outer insert's colour. The layer cache stays shared through the copied
  // pointer.
  inner.blockColor = ColorOf(ref, style);
  AcGePoint3d at = ref->position();
  AcDbBlockTableRecordIterator* it = nullptr;
  if (rec->newIterator(it) == Acad::eOk) {
    for (it->start(); !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      bool hidden = false;
      if (style.layers != nullptr) {
        const LayerCache::Info& info = style.layers->Get(e->layerId());
        hidden = info.off || info.frozen;
      }
      // Marks where this entity's items begin, so the shift leaves items already in the list
      // alone. Nested inserts add up: a point at x 1 in a block placed at x 5, inside one placed
      // at x 10, ends at x 16.
      std::size_t first = out.size();
      if (!hidden) TessellateEntity(e, inner, out, depth + 1);
      e->close();
      for (std::size_t i = first; i < out.size(); ++i) {
        for (auto& p : out[i].points) {
          p.x += at.x;
          p.y += at.y;
        }
      }
    }
    delete it;
  }
  rec->close();
}

}  // namespace

// Reads a layer on first request and answers from the map after that. A null id or a layer that
// cannot be opened is stored with Info's default values, so it is not tried again.
const LayerCache::Info& LayerCache::Get(AcDbObjectId layerId) {
  auto it = m_infos.find(layerId);
  if (it != m_infos.end()) return it->second;
  Info info;
  AcDbLayerTableRecord* rec = nullptr;
  if (!layerId.isNull() && acdbOpenObject(rec, layerId, AcDb::kForRead) == Acad::eOk) {
    info.off = rec->isOff();
    info.frozen = rec->isFrozen();
    AcCmColor c = rec->color();
    // A layer has no layer or insert to take its colour from, so ResolveColor is not needed.
    info.color = c.isByColor() ? RGB(c.red(), c.green(), c.blue()) : AciToRgb(c.colorIndex());
    rec->close();
  }
  return m_infos.emplace(layerId, info).first->second;
}

// Appends the drawable items of one entity to out; a type that matches none of the casts adds
// nothing. The depth matters only to inserts, where BlockPath checks it and passes it on increased
// by one.
void TessellateEntity(const AcDbEntity* e, const TessellateStyle& style, std::vector<SceneItem>& out,
                      int depth) {
  COLORREF color = ColorOf(e, style);
  if (const AcDbLine* l = AcDbLine::cast(e)) {
    SceneItem item = Stroke(color);
    item.points.push_back(Flat(l->startPoint()));
    item.points.push_back(Flat(l->endPoint()));
    out.push_back(std::move(item));
  } else if (const AcDbCircle* c = AcDbCircle::cast(e)) {
    Frame f(c->normal());
    SceneItem item = Stroke(color, true);
    ArcPoints(c->center(), f.ax, f.ay, c->radius(), c->radius(), 0.0, kTwoPi, item.points);
    // The point at the full turn repeats the one at 0, and the closed stroke joins them anyway,
    // which leaves 144 points.
    item.points.pop_back();
    out.push_back(std::move(item));
  } else if (const AcDbArc* a = AcDbArc::cast(e)) {
    Frame f(a->normal());
    // An arc that passes angle 0 has its end below its start: from 350 to 10 degrees the
    // difference is -340, and one added turn makes it 20.
    double sweep = a->endAngle() - a->startAngle();
    while (sweep <= 0) sweep += kTwoPi;
    SceneItem item = Stroke(color);
    ArcPoints(a->center(), f.ax, f.ay, a->radius(), a->radius(), a->startAngle(), sweep, item.points);
    out.push_back(std::move(item));
  } else if (const AcDbEllipse* el = AcDbEllipse::cast(e)) {
    AcGeVector3d major = el->majorAxis();
    AcGeVector3d n = el->normal().normal();
    // The minor direction is as long as the major axis; the ratio is applied as the second radius
    // passed to ArcPoints, and the first is 1 because major already has its full length.
    AcGeVector3d minor = n.crossProduct(major);
    double r = el->radiusRatio();
    double a0 = el->startAngle(), a1 = el->endAngle();
    // Equal start and end angles count as the whole ellipse, not as an empty arc.
    bool full = std::fabs(std::fabs(a1 - a0) - kTwoPi) < 1e-10 || a1 == a0;
    // Turns an angle from the major axis into the ellipse's parameter. With ratio 0.5 an angle of
    // 45 degrees becomes about 63.4. The result lies between -pi and pi, so the sweep may need a
    // turn added to become positive.
    auto param = [r](double angle) { return std::atan2(std::sin(angle), r * std::cos(angle)); };
    double p0 = full ? 0.0 : param(a0);
    double sweep = full ? kTwoPi : param(a1) - p0;
    while (sweep <= 0) sweep += kTwoPi;
    SceneItem item = Stroke(color, full);
    ArcPoints(el->center(), major, minor, 1.0, r, p0, sweep, item.points);
    if (full) item.points.pop_back();
    out.push_back(std::move(item));
  } else if (const AcDbSpline* s = AcDbSpline::cast(e)) {
    SplinePath(s, color, out);
  } else if (const AcDbPolyline* p = AcDbPolyline::cast(e)) {
    std::vector<PathVertex> v;
    for (unsigned int i = 0; i < p->numVerts(); ++i) {
      AcGePoint2d pt;
      PathVertex pv{0, 0, 0, 0, 0};
      p->getPointAt(i, pt);
      p->getBulgeAt(i, pv.bulge);
      p->getWidthsAt(i, pv.startWidth, pv.endWidth);
      pv.x = pt.x;
      pv.y = pt.y;
      v.push_back(pv);
    }
    // Vertices are in the polyline's own plane; its normal and elevation carry them into the
    // world.
    PolylinePath(v, p->closed(), Frame(p->normal()), p->elevation(), color, style.withWidths, out);
  } else if (const AcDb2dPolyline* p2 = AcDb2dPolyline::cast(e)) {
    Polyline2dPath(p2, color, style.withWidths, out);
  } else if (const AcDb3dPolyline* p3 = AcDb3dPolyline::cast(e)) {
    Polyline3dPath(p3, color, out);
  } else if (const AcDbText* t = AcDbText::cast(e)) {
    SceneItem item;
    item.kind = SceneItem::kText;
    item.color = color;
    // A text stays one item with its insertion point; its letters are drawn later from the string,
    // height and rotation.
    item.points.push_back(Flat(t->position()));
    ACHAR* text = t->textString();
    if (text != nullptr) {
      item.text = text;
      // The string is a buffer handed to the caller, so it is released once copied.
      acutDelBuffer(text);
    }
    item.height = t->height();
    item.rotation = t->rotation();
    out.push_back(std::move(item));
  } else if (const AcDbBlockReference* b = AcDbBlockReference::cast(e)) {
    BlockPath(b, style, out, depth);
  }
}
