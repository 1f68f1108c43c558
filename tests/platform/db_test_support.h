#pragma once
// Shared by the database tests: the live-entity check, owning arrays, a drawing to work in.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arxheaders.h"
#include "ge_test_support.h"

// Every test that makes temporary entities leaves as many alive as it found.
class DbTest : public ::testing::Test {
 protected:
  void SetUp() override { m_live = arxLiveTemporaryEntities(); }
  void TearDown() override {
    EXPECT_EQ(arxLiveTemporaryEntities(), m_live) << "temporary entities left alive";
  }

 private:
  long m_live = 0;
};

template <class P>
class DbParamTest : public DbTest, public ::testing::WithParamInterface<P> {};

// Entities of an explode or a split; deleted with the array.
struct OwnedPieces {
  AcDbVoidPtrArray items;
  ~OwnedPieces() { clear(); }
  void clear() {
    for (void* p : items) delete static_cast<AcRxObject*>(p);
    items.removeAll();
  }
  int size() const { return items.length(); }
  AcDbEntity* at(int i) const { return static_cast<AcDbEntity*>(items[i]); }
  AcDbCurve* curve(int i) const { return AcDbCurve::cast(at(i)); }
};

// A drawing of its own, the working database while the test runs.
class DrawingTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    db = new AcDbDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(db);
  }
  void TearDown() override {
    delete db;
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    DbTest::TearDown();
  }
  // Appends to model space and closes the entity; the id of the new object.
  AcDbObjectId append(AcDbEntity* entity) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite), Acad::eOk);
    table->close();
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
    space->close();
    entity->close();
    return id;
  }
  AcDbObjectId modelSpaceId() {
    AcDbBlockTable* table = nullptr;
    AcDbObjectId id;
    if (db->getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
      table->getAt(ACDB_MODEL_SPACE, id);
      table->close();
    }
    return id;
  }
  AcDbObjectId addLayer(const wchar_t* name) {
    AcDbLayerTable* layers = nullptr;
    EXPECT_EQ(db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    AcDbLayerTableRecord* rec = new AcDbLayerTableRecord;
    rec->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(layers->add(id, rec), Acad::eOk);
    rec->close();
    layers->close();
    return id;
  }

  AcDbDatabase* db = nullptr;

 private:
  AcDbDatabase* m_previous = nullptr;
};

inline AcDbPolyline* makePolyline(const std::vector<AcGePoint3d>& xyBulge, bool closed,
                                  const AcGeVector3d& normal = AcGeVector3d::kZAxis, double elevation = 0.0) {
  AcDbPolyline* pl = new AcDbPolyline(static_cast<unsigned>(xyBulge.size()));
  for (unsigned i = 0; i < xyBulge.size(); ++i)
    pl->addVertexAt(i, AcGePoint2d(xyBulge[i].x, xyBulge[i].y), xyBulge[i].z);
  pl->setClosed(closed);
  pl->setNormal(normal);
  pl->setElevation(elevation);
  return pl;
}
