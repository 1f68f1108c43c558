#pragma once
// One entity as scene paths in world coordinates (x and y; z is dropped).
#include <map>
#include <vector>

#include "Scene.h"
#include "dbmain.h"

// Layer states and colours, opened once per layer for a whole scene.
class LayerCache {
 public:
  struct Info {
    bool off = false;
    bool frozen = false;
    COLORREF color = RGB(255, 255, 255);
  };
  const Info& Get(AcDbObjectId layerId);

 private:
  std::map<AcDbObjectId, Info> m_infos;
};

struct TessellateStyle {
  LayerCache* layers = nullptr;  // null: every layer white and shown
  COLORREF blockColor = RGB(255, 255, 255);  // what "by block" stands for
  // Polyline widths as filled outlines; without, every path is a centre line, which is
  // what selection windows test.
  bool withWidths = true;
};

// Block references are drawn through their block's entities; depth guards against a
// reference chain that never ends.
void TessellateEntity(const AcDbEntity* entity, const TessellateStyle& style,
                      std::vector<SceneItem>& out, int depth = 0);
