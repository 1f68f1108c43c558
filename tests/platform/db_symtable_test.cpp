// Symbol tables: the block-table walk the engine makes, names, and layer states.
#include <string>

#include "db_test_support.h"

namespace {

// Exercises symbol tables and the properties of entities that refer to them. The fixture's helpers
// add blocks, erase records by id and list the names met by an iterator, so a test can change the
// table and compare the whole walk. Helpers close what they open before returning, which lets the
// next step open the same table or record in another mode. Further tests cover name lookup, layer
// states, and entity properties set by id, name or value.
class DbSymbolTables : public DrawingTest {
 protected:
  AcDbObjectId addBlock(const wchar_t* name) {
    AcDbBlockTable* blocks = nullptr;
    // EXPECT is used because this function returns a value, and the ASSERT macros only compile in
    // functions returning void.
    EXPECT_EQ(db->getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    AcDbBlockTableRecord* rec = new AcDbBlockTableRecord;
    // The name has to be set before the add, since a table refuses a record without one.
    rec->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(blocks->add(id, rec), Acad::eOk);
    // After a successful add the record belongs to the database but is still open, so it is
    // closed, not deleted.
    rec->close();
    blocks->close();
    return id;
  }
  void erase(AcDbObjectId id) {
    AcDbObject* obj = nullptr;
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
    // Erasing only marks the record: its id stays valid and a walk that includes erased records
    // still finds it.
    EXPECT_EQ(obj->erase(), Acad::eOk);
    obj->close();
  }
  // The names a forward walk sees, as the engine walks: iterator, getRecord, getName.
  std::vector<std::wstring> walk(bool skipErased = true) {
    std::vector<std::wstring> names;
    AcDbBlockTable* blocks = nullptr;
    EXPECT_EQ(db->getSymbolTable(blocks, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableIterator* it = nullptr;
    EXPECT_EQ(blocks->newIterator(it, true, skipErased), Acad::eOk);
    for (; !it->done(); it->step(true, skipErased)) {
      AcDbBlockTableRecord* rec = nullptr;
      // The last argument allows erased records to be opened. It must be the opposite of
      // skipErased, or a walk over erased records would reach them and fail to open them.
      if (it->getRecord(rec, AcDb::kForRead, !skipErased) != Acad::eOk) {
        // The placeholder makes a failed open show up in the compared list instead of silently
        // shortening it.
        names.push_back(L"<no open>");
        continue;
      }
      ACHAR* name = nullptr;
      EXPECT_EQ(rec->getName(name), Acad::eOk);
      // The string is copied here, before its buffer is freed.
      names.push_back(name);
      // This getName overload allocates the buffer for the caller; acutDelBuffer frees it and sets
      // the pointer to null.
      acutDelBuffer(name);
      EXPECT_EQ(name, nullptr);
      rec->close();
    }
    delete it;
    blocks->close();
    return names;
  }
};

TEST_F(DbSymbolTables, DefaultDrawingHasBothSpacesAndLayerZero) {
  EXPECT_EQ(walk(), (std::vector<std::wstring>{L"*Model_Space", L"*Paper_Space"}));
  AcDbLayerTableRecord* zero = nullptr;
  ASSERT_EQ(acdbOpenObject(zero, db->layerZero(), AcDb::kForRead), Acad::eOk);
  const ACHAR* name = nullptr;
  // The overload taking a const pointer allocates nothing for the caller, so there is no buffer to
  // free; the name is read while the record is still open.
  zero->getName(name);
  EXPECT_STREQ(name, L"0");
  EXPECT_FALSE(zero->isOff());
  EXPECT_FALSE(zero->isFrozen());
  EXPECT_FALSE(zero->isLocked());
  zero->close();
  EXPECT_EQ(db->currentSpaceId(), modelSpaceId());
}

TEST_F(DbSymbolTables, WalkSkipsErasedRecordsAndKeepsOrder) {
  addBlock(L"A");
  AcDbObjectId b = addBlock(L"B");
  addBlock(L"C");
  AcDbObjectId d = addBlock(L"D");
  erase(b);
  // D is the last record, so the backward walk below has to skip an erased record at its very
  // start, not only between steps.
  erase(d);
  EXPECT_EQ(walk(), (std::vector<std::wstring>{L"*Model_Space", L"*Paper_Space", L"A", L"C"}));
  // Erased records keep their places, so B still stands between A and C.
  EXPECT_EQ(walk(false), (std::vector<std::wstring>{L"*Model_Space", L"*Paper_Space", L"A", L"B", L"C", L"D"}));
  // Backwards from the end, erased ones skipped too.
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(db->getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableIterator* it = nullptr;
  // The arguments ask to start at the end and skip erased records; step must be given the same
  // pair to keep going backwards.
  blocks->newIterator(it, false, true);
  std::vector<std::wstring> back;
  for (; !it->done(); it->step(false, true)) {
    AcDbObjectId id;
    it->getRecordId(id);
    // Opening through the base record class is enough to read a name.
    AcDbSymbolTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, id, AcDb::kForRead), Acad::eOk);
    const ACHAR* name = nullptr;
    rec->getName(name);
    back.push_back(name);
    rec->close();
  }
  delete it;
  blocks->close();
  EXPECT_EQ(back, (std::vector<std::wstring>{L"C", L"A", L"*Paper_Space", L"*Model_Space"}));
}

TEST_F(DbSymbolTables, NamesAreFoundWithoutRegardToCase) {
  AcDbObjectId a = addBlock(L"Frame");
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(db->getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(blocks->getAt(L"FRAME", id), Acad::eOk);
  EXPECT_EQ(id, a);
  EXPECT_EQ(blocks->getAt(L"*model_space", id), Acad::eOk);
  EXPECT_EQ(blocks->getAt(L"nothing", id), Acad::eKeyNotFound);
  EXPECT_TRUE(blocks->has(L"frame"));
  AcDbBlockTableRecord* dup = new AcDbBlockTableRecord;
  dup->setName(L"fRaMe");
  // The name differs from "Frame" only in case, so it counts as taken.
  EXPECT_EQ(blocks->add(dup), Acad::eDuplicateKey);
  AcDbBlockTableRecord* unnamed = new AcDbBlockTableRecord;
  EXPECT_EQ(blocks->add(unnamed), Acad::eInvalidInput);
  blocks->close();
  // Both adds failed, so the table never took these records and the test still owns them.
  delete dup;
  delete unnamed;
  // An erased record's name is free again; the erased one is found only when asked.
  erase(a);
  ASSERT_EQ(db->getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(blocks->getAt(L"Frame", id), Acad::eKeyNotFound);
  // The third argument asks the lookup to include erased records.
  EXPECT_EQ(blocks->getAt(L"Frame", id, true), Acad::eOk);
  blocks->close();
  // Layer names with letters beyond ASCII compare the same way.
  AcDbObjectId cyr = addLayer(L"Слой");
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(layers->getAt(L"СЛОЙ", id), Acad::eOk);
  EXPECT_EQ(id, cyr);
  layers->close();
}

struct LayerStateCase {
  const char* name;
  bool off, frozen, locked;
};

// Joins the drawing fixture with the table's rows, so each row runs on its own fixture object.
class DbLayerStates : public DrawingTest, public ::testing::WithParamInterface<LayerStateCase> {};

TEST_P(DbLayerStates, StatesAreKeptAndReadBack) {
  const LayerStateCase& c = GetParam();
  AcDbObjectId id = addLayer(L"L");
  AcDbLayerTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, id, AcDb::kForWrite), Acad::eOk);
  rec->setIsOff(c.off);
  EXPECT_EQ(rec->setIsFrozen(c.frozen), Acad::eOk);
  rec->setIsLocked(c.locked);
  rec->close();
  // Reopening shows that the states were stored in the record and outlast the first open.
  ASSERT_EQ(acdbOpenObject(rec, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(rec->isOff(), c.off);
  EXPECT_EQ(rec->isFrozen(), c.frozen);
  EXPECT_EQ(rec->isLocked(), c.locked);
  // Open for read the states stay as they are.
  rec->setIsOff(!c.off);
  rec->setIsLocked(!c.locked);
  // Only the frozen setter reports a status; refusals by the other two can be seen only by reading
  // the states back. Each call passes the opposite value, so a change would show in any row.
  EXPECT_EQ(rec->setIsFrozen(!c.frozen), Acad::eNotOpenForWrite);
  EXPECT_EQ(rec->isOff(), c.off);
  EXPECT_EQ(rec->isFrozen(), c.frozen);
  EXPECT_EQ(rec->isLocked(), c.locked);
  rec->close();
}

INSTANTIATE_TEST_SUITE_P(Table, DbLayerStates,
                         ::testing::Values(LayerStateCase{"Usable", false, false, false},
                                           LayerStateCase{"Off", true, false, false},
                                           LayerStateCase{"Frozen", false, true, false},
                                           LayerStateCase{"Locked", false, false, true},
                                           LayerStateCase{"All", true, true, true}),
                         [](const ::testing::TestParamInfo<LayerStateCase>& info) { return info.param.name; });

TEST_F(DbSymbolTables, EntityLayersByIdAndByName) {
  AcDbObjectId walls = addLayer(L"Walls");
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  // A new entity outside a database has no layer yet.
  EXPECT_TRUE(line->layerId().isNull());
  EXPECT_EQ(line->setLayer(L"walls"), Acad::eOk);  // the working database's layer
  EXPECT_EQ(line->layerId(), walls);
  // The name comes back as the layer spells it, not as setLayer was given it, in a buffer the
  // caller must free.
  ACHAR* name = line->layer();
  EXPECT_STREQ(name, L"Walls");
  acutDelBuffer(name);
  EXPECT_EQ(line->setLayer(L"missing"), Acad::eKeyNotFound);
  EXPECT_EQ(line->setLayer(AcDbObjectId::kNull), Acad::eNullObjectId);
  // The id is valid but names a block record, so the class is checked as well as the id.
  EXPECT_EQ(line->setLayer(modelSpaceId()), Acad::eNotThatKindOfClass);
  // None of the three refused calls may disturb the layer already set.
  EXPECT_EQ(line->layerId(), walls);
  append(line);
  EXPECT_EQ(line->layerId(), walls);  // kept on append
}

TEST_F(DbSymbolTables, EntityPropertiesAndTheirChecks) {
  AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0);
  EXPECT_EQ(circle.colorIndex(), 256);  // by layer
  EXPECT_EQ(circle.lineWeight(), AcDb::kLnWtByLayer);
  EXPECT_DOUBLE_EQ(circle.linetypeScale(), 1.0);
  EXPECT_EQ(circle.setColorIndex(3), Acad::eOk);
  EXPECT_EQ(circle.colorIndex(), 3);
  // Colour indexes end at 256, and a refused value leaves the old one in place.
  EXPECT_EQ(circle.setColorIndex(300), Acad::eInvalidInput);
  EXPECT_EQ(circle.colorIndex(), 3);
  AcCmColor rgb;
  rgb.setRGB(0xFF, 0xAD, 0x5B);
  EXPECT_EQ(circle.setColor(rgb, true), Acad::eOk);
  EXPECT_EQ(circle.color().red(), 0xFF);
  EXPECT_EQ(circle.color().green(), 0xAD);
  EXPECT_EQ(circle.color().blue(), 0x5B);
  EXPECT_TRUE(circle.color().isByColor());
  EXPECT_EQ(circle.setLineWeight(AcDb::kLnWt035), Acad::eOk);
  // Only listed weights are accepted; 17 falls between 15 and 18 and is not rounded to either.
  EXPECT_EQ(circle.setLineWeight(static_cast<AcDb::LineWeight>(17)), Acad::eInvalidInput);
  EXPECT_EQ(circle.lineWeight(), AcDb::kLnWt035);
  EXPECT_EQ(circle.setLinetypeScale(2.5), Acad::eOk);
  EXPECT_EQ(circle.setLinetypeScale(0.0), Acad::eInvalidInput);
  // NaN needs its own case, because every ordered comparison with it is false and a plain "not
  // above zero" test written as <= 0 would miss it.
  EXPECT_EQ(circle.setLinetypeScale(std::nan("")), Acad::eInvalidInput);
  EXPECT_DOUBLE_EQ(circle.linetypeScale(), 2.5);
  // A null linetype id is accepted, unlike a null layer id.
  EXPECT_EQ(circle.setLinetype(AcDbObjectId::kNull), Acad::eOk);
  AcDbArc arc(AcGePoint3d(0, 0, 0), 1.0, 0.0, 1.0);
  // The circle's values all differ from a new entity's defaults, so the matches below can only
  // come from copying.
  arc.setPropertiesFrom(&circle);
  EXPECT_EQ(arc.color(), circle.color());
  EXPECT_EQ(arc.lineWeight(), AcDb::kLnWt035);
  EXPECT_DOUBLE_EQ(arc.linetypeScale(), 2.5);
}

}  // namespace
