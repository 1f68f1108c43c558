/*
 * Fits a scene into a pixel rectangle and paints it with GDI. RenderScene clears the rectangle,
 * gets the scale and centre from ZoomExtents, turns each item's points into pixels with
 * SceneView::ToPixel, and hands them to the drawing function for the item's kind. Items are
 * painted in list order, so later ones cover earlier ones.
 */
#include "SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Pixel positions far outside the picture are held where GDI still draws them right.
const double kPixelLimit = 1.0e7;
// Share of the picture's shorter side left free at each edge: 24 pixels in a picture of 800 by
// 600.
const double kMarginFraction = 0.04;

// The value is limited before it is rounded, so the conversion to LONG cannot overflow.
LONG Clamp(double v) { return static_cast<LONG>(std::lround(std::clamp(v, -kPixelLimit, kPixelLimit))); }

void DrawStroke(HDC dc, const SceneItem& item, const SceneView& view, const std::vector<POINT>& pts) {
  int px = item.width > 0.0 ? static_cast<int>(std::lround(item.width * view.scale)) : 0;
  HPEN pen;
  // Widths that come to one pixel or less use the plain pen. The geometric pen has flat ends, so a
  // wide stroke stops at its end points, and mitred joints, so corners stay sharp.
  if (px > 1) {
    LOGBRUSH brush = {BS_SOLID, item.color, 0};
    pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, static_cast<DWORD>(px),
                       &brush, 0, nullptr);
  } else {
    pen = CreatePen(PS_SOLID, 1, item.color);
  }
  HGDIOBJ old = SelectObject(dc, pen);
  // A polyline needs two points to leave a mark, so a single one is set as a pixel.
  if (pts.size() == 1) {
    SetPixel(dc, pts[0].x, pts[0].y, item.color);
  } else if (item.closed) {
    // A path closes with a proper joint at its first vertex too.
    BeginPath(dc);
    Polyline(dc, pts.data(), static_cast<int>(pts.size()));
    CloseFigure(dc);
    EndPath(dc);
    StrokePath(dc);
  } else {
    Polyline(dc, pts.data(), static_cast<int>(pts.size()));
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawFill(HDC dc, const SceneItem& item, const std::vector<POINT>& pts) {
  HBRUSH brush = CreateSolidBrush(item.color);
  // The outline has the fill's colour, so a polygon thinner than a pixel still shows.
  HPEN pen = CreatePen(PS_SOLID, 1, item.color);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Polygon(dc, pts.data(), static_cast<int>(pts.size()));
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

void DrawLabel(HDC dc, const SceneItem& item, const SceneView& view, POINT at) {
  int px = static_cast<int>(std::lround(item.height * view.scale));
  if (px < 2 || item.text.empty()) return;
  LOGFONTW lf = {};
  // A negative height asks for the height of the characters without the font's internal leading.
  lf.lfHeight = -std::min(px, 4000);
  // GDI takes angles in tenths of a degree, counter-clockwise: a quarter turn, pi / 2, becomes
  // 900.
  int tenths = static_cast<int>(std::lround(item.rotation * 1800.0 / 3.14159265358979323846));
  lf.lfEscapement = lf.lfOrientation = tenths;
  lf.lfQuality = ANTIALIASED_QUALITY;
  wcscpy(lf.lfFaceName, L"Arial");
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, item.color);
  SetTextAlign(dc, TA_BASELINE | TA_LEFT);
  TextOutW(dc, at.x, at.y, item.text.c_str(), static_cast<int>(item.text.size()));
  SelectObject(dc, old);
  DeleteObject(font);
}

}  // namespace

POINT SceneView::ToPixel(const ScenePoint& p) const {
  return POINT{Clamp(left + (p.x - x0) * scale), Clamp(top - (p.y - y0) * scale)};
}

SceneView ZoomExtents(const Scene& scene, int width, int height) {
  SceneView v;
  double w = std::max(width, 1), h = std::max(height, 1);
  double margin = std::max(2.0, std::min(w, h) * kMarginFraction);
  double cx = 0.0, cy = 0.0;
  double dx = 0.0, dy = 0.0;
  if (scene.hasExtents) {
    cx = (scene.minX + scene.maxX) / 2;
    cy = (scene.minY + scene.maxY) / 2;
    dx = scene.maxX - scene.minX;
    dy = scene.maxY - scene.minY;
  }
  // A flat extent gives 0 here in place of a division by zero. Extents of 100 by 50 in 800 by 600
  // pixels give 752 / 100 = 7.52 and 552 / 50 = 11.04; the smaller one lets both directions fit.
  // For a horizontal line only sx is positive, and the maximum picks it.
  double sx = dx > 0 ? (w - 2 * margin) / dx : 0.0;
  double sy = dy > 0 ? (h - 2 * margin) / dy : 0.0;
  v.scale = (sx > 0 && sy > 0) ? std::min(sx, sy) : std::max({sx, sy, 0.0});
  // Written as a negation so that a NaN is caught too; the finite test catches an overflow from
  // tiny extents.
  if (!(v.scale > 0) || !std::isfinite(v.scale)) v.scale = 1.0;
  v.x0 = cx;
  v.y0 = cy;
  v.left = w / 2;
  v.top = h / 2;
  return v;
}

void RenderScene(HDC dc, const RECT& rect, const Scene& scene) {
  HBRUSH background = CreateSolidBrush(kSceneBackground);
  FillRect(dc, &rect, background);
  DeleteObject(background);
  SceneView view = ZoomExtents(scene, rect.right - rect.left, rect.bottom - rect.top);
  // ZoomExtents centres on a picture that begins at 0, 0; this moves the view to where rect
  // begins.
  view.left += rect.left;
  view.top += rect.top;
  std::vector<POINT> pts;
  for (const SceneItem& item : scene.items) {
    pts.clear();
    for (const auto& p : item.points) pts.push_back(view.ToPixel(p));
    if (pts.empty()) continue;
    switch (item.kind) {
      case SceneItem::kStroke:
        DrawStroke(dc, item, view, pts);
        break;
      case SceneItem::kFill:
        DrawFill(dc, item, pts);
        break;
      case SceneItem::kText:
        DrawLabel(dc, item, view, pts[0]);
        break;
    }
  }
}
