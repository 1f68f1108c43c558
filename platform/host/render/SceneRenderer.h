#pragma once
// Draws a scene with GDI, zoomed so that its extents fill the picture.
#include <windows.h>

#include "Scene.h"

// World to pixels: px = left + (x - x0) scale, py = top - (y - y0) scale (y grows upwards
// in the drawing, downwards on the screen).
struct SceneView {
  double scale = 1.0;
  double x0 = 0.0, y0 = 0.0;
  double left = 0.0, top = 0.0;
  POINT ToPixel(const ScenePoint& p) const;
};

// The view that fits the scene's extents into width x height pixels with a margin;
// an empty scene or one of a single point sits in the middle at scale 1.
SceneView ZoomExtents(const Scene& scene, int width, int height);

const COLORREF kSceneBackground = RGB(0, 0, 0);

// Fills rect with the background and draws every item in its colour.
void RenderScene(HDC dc, const RECT& rect, const Scene& scene);
