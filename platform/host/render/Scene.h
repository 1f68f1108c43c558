#pragma once
// What the drawing window and PNGOUT draw: model space flattened into coloured paths in
// the world XY plane (a plan view), taken from the database in one go so that painting
// never touches the database.
#include <windows.h>

#include <string>
#include <vector>

#include "dbmain.h"

struct ScenePoint {
  double x, y;
};

struct SceneItem {
  enum Kind { kStroke, kFill, kText };
  Kind kind = kStroke;
  COLORREF color = RGB(255, 255, 255);
  std::vector<ScenePoint> points;  // a path (stroke), a polygon (fill), the insertion point (text)
  bool closed = false;
  double width = 0.0;  // of a stroke, in drawing units; 0 is one pixel
  std::wstring text;
  double height = 0.0, rotation = 0.0;  // text, in drawing units and radians
};

struct Scene {
  std::vector<SceneItem> items;
  bool hasExtents = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;

  void Extend(double x, double y);
  void Add(SceneItem item);
};

// Model space as drawn: entities on layers that are off or frozen are left out. Entities
// that cannot be opened are counted in skipped.
Scene BuildScene(AcDbDatabase* db, int* skipped = nullptr);
