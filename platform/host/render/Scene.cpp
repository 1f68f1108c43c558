/*
 * Collects the drawable items of model space and the rectangle that encloses them. BuildScene
 * opens the model space record, has TessellateEntity flatten each entity on a visible layer into a
 * list, and passes the items that have points to Scene::Add, which widens the extents. The result
 * holds plain values, with no open database objects.
 */
#include "Scene.h"

#include <algorithm>
#include <cmath>

#include "Tessellate.h"
#include "dbsymtb.h"

void Scene::Extend(double x, double y) {
  if (!hasExtents) {
    minX = maxX = x;
    minY = maxY = y;
    hasExtents = true;
    return;
  }
  minX = std::min(minX, x);
  maxX = std::max(maxX, x);
  minY = std::min(minY, y);
  maxY = std::max(maxY, y);
}

void Scene::Add(SceneItem item) {
  if (item.kind == SceneItem::kText) {
    // A text's box, roughly: its characters are about as wide as they are high.
    const ScenePoint& p = item.points.front();
    double w = item.height * 0.8 * static_cast<double>(item.text.size());
    double c = std::cos(item.rotation), s = std::sin(item.rotation);
    // The four corners of the box, turned about the insertion point. A text of 5 characters with
    // height 10 gets a width of 0.8 * 10 * 5 = 40.
    Extend(p.x, p.y);
    Extend(p.x + w * c, p.y + w * s);
    Extend(p.x - item.height * s, p.y + item.height * c);
    Extend(p.x + w * c - item.height * s, p.y + w * s + item.height * c);
  } else {
    // A wide stroke reaches half its width beyond its path, so the extents grow by that much on
    // each side.
    double h = item.kind == SceneItem::kStroke ? item.width / 2 : 0.0;
    for (const auto& p : item.points) {
      Extend(p.x - h, p.y - h);
      Extend(p.x + h, p.y + h);
    }
  }
  items.push_back(std::move(item));
}

Scene BuildScene(AcDbDatabase* db, int* skipped) {
  Scene scene;
  if (skipped != nullptr) *skipped = 0;
  if (db == nullptr) return scene;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return scene;
  AcDbBlockTableRecord* model = nullptr;
  Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForRead);
  table->close();
  if (es != Acad::eOk) return scene;
  // The cache lives for this one call, so a later scene sees layer changes made in between.
  LayerCache layers;
  TessellateStyle style;
  style.layers = &layers;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (model->newIterator(it) == Acad::eOk) {
    std::vector<SceneItem> items;
    for (it->start(); !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) {
        if (skipped != nullptr) ++*skipped;
        continue;
      }
      const LayerCache::Info& info = layers.Get(e->layerId());
      if (!info.off && !info.frozen) TessellateEntity(e, style, items);
      e->close();
    }
    delete it;
    for (auto& item : items) {
      if (!item.points.empty()) scene.Add(std::move(item));
    }
  }
  model->close();
  return scene;
}
