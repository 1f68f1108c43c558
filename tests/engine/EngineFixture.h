#pragma once
// What the engine's tests share: a working database, the application context with its
// settings folder in a temp folder, the run data, a watcher that answers and records
// message boxes, and helpers that make and own temporary curves.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AppContext.h"
#include "MessageBoxWatcher.h"
#include "RunData.h"
#include "TempAppData.h"
#include "dbents.h"
#include "dbmain.h"
#include "dbpl.h"
#include "dbsymtb.h"

const double kPi = 3.14159265358979323846;

// Temporary entities that the test made and deletes at its end.
class EntityOwner {
 public:
  EntityOwner() = default;
  EntityOwner(const EntityOwner&) = delete;
  EntityOwner& operator=(const EntityOwner&) = delete;
  ~EntityOwner() { Clear(); }
  template <class T>
  T* Keep(T* entity) {
    m_entities.push_back(entity);
    return entity;
  }
  // Stops owning an entity that someone else deleted or took over.
  void Forget(const AcDbEntity* entity) {
    m_entities.erase(std::remove(m_entities.begin(), m_entities.end(), entity), m_entities.end());
  }
  void Clear() {
    for (AcDbEntity* e : m_entities) delete e;
    m_entities.clear();
  }

 private:
  std::vector<AcDbEntity*> m_entities;
};

class EngineTest : public testing::Test {
 protected:
  void SetUp() override {
    m_previousDb = acdbHostApplicationServices()->workingDatabase();
    db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(db);
    context.reset(new CAppContext());
    runData.reset(new CDivData());
    FuzzParam = 0.0001;
    liveAtStart = arxLiveTemporaryEntities();
  }
  void TearDown() override {
    curves.Clear();
    EXPECT_EQ(arxLiveTemporaryEntities(), liveAtStart) << "a temporary entity outlived the test";
    g_bCancel.store(0);
    runData.reset();
    context.reset();
    acdbHostApplicationServices()->setWorkingDatabase(m_previousDb);
    delete db;
    FuzzParam = 0.0001;
  }

  // The texts of the message boxes shown so far.
  std::vector<std::wstring> Messages() const {
    std::vector<std::wstring> texts;
    for (const RecordedMessageBox& box : watcher.Boxes()) texts.push_back(box.text);
    return texts;
  }

  // Appends an entity to model space and closes it; returns its id.
  AcDbObjectId AddToModelSpace(AcDbEntity* entity) {
    AcDbBlockTable* table = nullptr;
    AcDbObjectId id;
    if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return id;
    AcDbBlockTableRecord* space = nullptr;
    if (table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite) == Acad::eOk) {
      space->appendAcDbEntity(id, entity);
      entity->close();
      space->close();
    }
    table->close();
    return id;
  }

  AcDbLine* Line(double x1, double y1, double x2, double y2) {
    return curves.Keep(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
  }
  // Counter-clockwise about normal (0, 0, nz) from startAngle to endAngle.
  AcDbArc* Arc(double cx, double cy, double radius, double startAngle, double endAngle,
               double nz = 1.0) {
    return curves.Keep(
        new AcDbArc(AcGePoint3d(cx, cy, 0), AcGeVector3d(0, 0, nz), radius, startAngle, endAngle));
  }

  TempAppData appData;
  MessageBoxWatcher watcher;
  AcDbDatabase* db = nullptr;
  std::unique_ptr<CAppContext> context;
  std::unique_ptr<CDivData> runData;
  EntityOwner curves;
  long liveAtStart = 0;

 private:
  AcDbDatabase* m_previousDb = nullptr;
};

// Same point within a millionth, for results of exact geometry.
inline bool Near(const AcGePoint3d& a, double x, double y, double tol = 1e-6) {
  return std::fabs(a.x - x) <= tol && std::fabs(a.y - y) <= tol;
}
