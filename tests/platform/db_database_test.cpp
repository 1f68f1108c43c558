// The drawing database: ids and handles, opening and closing, erasing, the working
// database and the count of temporary entities.
#include <atomic>
#include <chrono>
#include <thread>

#include "db_test_support.h"

namespace {

// Adds nothing to DrawingTest. It only gives these tests their own group name while db, append and
// modelSpaceId come from the base fixture.
class DbDatabase : public DrawingTest {};

TEST_F(DbDatabase, IdsFollowCreationOrderAndCarryHandles) {
  std::vector<AcDbObjectId> ids;
  // append hands each line to the drawing and returns its id, so the vector holds ids in the order
  // the lines were made.
  for (int i = 0; i < 50; ++i) ids.push_back(append(new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0))));
  // Comparing each id with its left neighbour is enough. Strictly rising neighbours mean that the
  // whole run is ordered and free of duplicates.
  for (std::size_t i = 1; i < ids.size(); ++i) {
    EXPECT_TRUE(ids[i - 1] < ids[i]) << i;  // the host's id order is creation order here
    EXPECT_TRUE(ids[i - 1].handle() < ids[i].handle()) << i;
  }
  for (const AcDbObjectId& id : ids) {
    EXPECT_TRUE(id.isValid());
    EXPECT_EQ(id.database(), db);
    AcDbObjectId found;
    // The second argument, false, makes this a pure lookup. A handle taken from an id must lead
    // back to that same id.
    ASSERT_EQ(db->getAcDbObjectId(found, false, id.handle()), Acad::eOk);
    EXPECT_EQ(found, id);
  }
  AcDbObjectId none;
  // Because creation is not asked for, an unused handle is reported as unknown instead of being
  // reserved. ObjectsAddedUnderGivenHandles passes true and gets the other behaviour.
  EXPECT_EQ(db->getAcDbObjectId(none, false, AcDbHandle(Adesk::UInt64(0xFFFFFF))), Acad::eUnknownHandle);
  EXPECT_TRUE(AcDbObjectId::kNull.isNull());
  EXPECT_FALSE(AcDbObjectId::kNull.isValid());
  EXPECT_TRUE(AcDbObjectId::kNull < ids.front());
}

// Parsing ignores case and printing uses capitals without leading zeros, so "a2b" comes back as
// "A2B". Text that does not fit is rejected whole and gives 0: "12G" does not become 0x12, and
// seventeen digits do not fit into 64 bits.
TEST(DbHandle, HexTextRoundTrip) {
  struct Case {
    const wchar_t* text;
    Adesk::UInt64 value;
    const wchar_t* printed;
  } cases[] = {{L"0", 0, L"0"}, {L"1F", 0x1F, L"1F"}, {L"a2b", 0xA2B, L"A2B"},
               {L"FFFFFFFFFFFFFFFF", ~Adesk::UInt64(0), L"FFFFFFFFFFFFFFFF"},
               {L"12G", 0, L"0"}, {L"11112222333344445", 0, L"0"}};
  for (const Case& c : cases) {
    AcDbHandle h(c.text);
    EXPECT_EQ(h.value(), c.value) << c.text;
    // Sixteen hex digits are the most a 64-bit value needs, and the seventeenth place is for the
    // terminator. The all-F case fills it completely.
    wchar_t buffer[17];
    h.getIntoAsciiBuffer(buffer);
    EXPECT_STREQ(buffer, c.printed) << c.text;
  }
}

// One row of the open table: expected is the answer to the second open while the first one is
// still in force. The name becomes the suffix of the test's name.
struct OpenCase {
  const char* name;
  AcDb::OpenMode first;
  AcDb::OpenMode second;
  Acad::ErrorStatus expected;
};

class DbOpenModes : public DrawingTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(DbOpenModes, SecondOpenAnswersByTheFirst) {
  const OpenCase& c = GetParam();
  AcDbObjectId id = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbObject* a = nullptr;
  AcDbObject* b = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(a, id, c.first), Acad::eOk);
  EXPECT_EQ(acdbOpenAcDbObject(b, id, c.second), c.expected);
  if (c.expected == Acad::eOk) {
    // Two readers share one object, so both pointers are equal. Each successful open still needs
    // its own close, which is why b is closed here and a further down.
    EXPECT_EQ(b, a);
    b->close();
  } else {
    EXPECT_EQ(b, nullptr);
  }
  EXPECT_EQ(a->close(), Acad::eOk);
  // Once closed, any open succeeds again.
  ASSERT_EQ(acdbOpenAcDbObject(b, id, AcDb::kForWrite), Acad::eOk);
  b->close();
}

INSTANTIATE_TEST_SUITE_P(Table, DbOpenModes,
                         ::testing::Values(OpenCase{"ReadRead", AcDb::kForRead, AcDb::kForRead, Acad::eOk},
                                           OpenCase{"ReadWrite", AcDb::kForRead, AcDb::kForWrite, Acad::eWasOpenForRead},
                                           OpenCase{"WriteRead", AcDb::kForWrite, AcDb::kForRead, Acad::eWasOpenForWrite},
                                           OpenCase{"WriteWrite", AcDb::kForWrite, AcDb::kForWrite,
                                                    Acad::eWasOpenForWrite}),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

// A refused setter must both report eNotOpenForWrite and leave the value alone, so the statuses
// are checked first and the untouched values after them.
TEST_F(DbDatabase, ReadOpenObjectRefusesEveryChange) {
  AcDbObjectId id = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(line->isReadEnabled());
  EXPECT_FALSE(line->isWriteEnabled());
  EXPECT_EQ(line->setStartPoint(AcGePoint3d(5, 5, 5)), Acad::eNotOpenForWrite);
  EXPECT_EQ(line->setNormal(AcGeVector3d(1, 0, 0)), Acad::eNotOpenForWrite);
  EXPECT_EQ(line->setColorIndex(3), Acad::eNotOpenForWrite);
  EXPECT_EQ(line->setLineWeight(AcDb::kLnWt050), Acad::eNotOpenForWrite);
  EXPECT_EQ(line->transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0))), Acad::eNotOpenForWrite);
  EXPECT_EQ(line->erase(), Acad::eNotOpenForWrite);
  EXPECT_TRUE(geNear(line->startPoint(), AcGePoint3d(0, 0, 0)));
  EXPECT_TRUE(geNear(line->normal(), AcGeVector3d::kZAxis));
  EXPECT_EQ(line->colorIndex(), 256);
  EXPECT_FALSE(line->isErased());
  // Upgraded, the same object takes the change.
  ASSERT_EQ(line->upgradeOpen(), Acad::eOk);
  EXPECT_TRUE(line->isWriteEnabled());
  EXPECT_EQ(line->setStartPoint(AcGePoint3d(5, 5, 5)), Acad::eOk);
  EXPECT_EQ(line->downgradeOpen(), Acad::eOk);
  // After the downgrade the object is a reader again. The reopen below must therefore show (5, 5,
  // 5) and not (6, 6, 6).
  EXPECT_EQ(line->setStartPoint(AcGePoint3d(6, 6, 6)), Acad::eNotOpenForWrite);
  EXPECT_EQ(line->close(), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(geNear(line->startPoint(), AcGePoint3d(5, 5, 5)));
  line->close();
}

TEST_F(DbDatabase, UpgradeNeedsTheOnlyReader) {
  AcDbObjectId id = append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0));
  AcDbObject* a = nullptr;
  AcDbObject* b = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(a, id, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenAcDbObject(b, id, AcDb::kForRead), Acad::eOk);
  EXPECT_NE(a->upgradeOpen(), Acad::eOk);
  EXPECT_FALSE(a->isWriteEnabled());
  // Both pointers name the same object, so this close removes one of its two readers. The one that
  // is left may then upgrade.
  b->close();
  EXPECT_EQ(a->upgradeOpen(), Acad::eOk);
  // A second upgrade of an object already open for write is answered with a status of its own, not
  // with eOk.
  EXPECT_EQ(a->upgradeOpen(), Acad::eWasOpenForWrite);
  a->close();
  EXPECT_EQ(a->close(), Acad::eNotOpenForRead);  // closing twice is reported, not counted
}

// Erasing marks the object but keeps its id usable. A plain open answers eWasErased, while passing
// true as the last argument opens it anyway so that the erase can be undone.
TEST_F(DbDatabase, ErasedObjectsOpenOnlyWhenAsked) {
  AcDbObjectId id = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(obj->erase(), Acad::eOk);
  EXPECT_TRUE(obj->isErased());
  obj->close();
  EXPECT_TRUE(id.isErased());
  EXPECT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eWasErased);
  EXPECT_EQ(obj, nullptr);
  ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite, true), Acad::eOk);
  EXPECT_EQ(obj->erase(false), Acad::eOk);  // brought back
  obj->close();
  // This open omits the flag for erased objects, so its success shows that erase(false) really
  // cleared the mark.
  ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eOk);
  obj->close();
}

TEST_F(DbDatabase, BadIdsOpenNothing) {
  // The pointer starts out as something other than null. Otherwise the null check after the failed
  // open could not show that the call had reset it.
  AcDbObject* obj = reinterpret_cast<AcDbObject*>(1);
  EXPECT_EQ(acdbOpenAcDbObject(obj, AcDbObjectId::kNull, AcDb::kForRead), Acad::eNullObjectId);
  EXPECT_EQ(obj, nullptr);
  int notAStub = 0;
  AcDbObjectId bogus;
  // An id that is not null but holds the address of an ordinary int. The open has to refuse it,
  // and isValid and database must answer without taking the int for an object's record.
  bogus.setFromOldId(reinterpret_cast<Adesk::IntPtr>(&notAStub));
  EXPECT_NE(acdbOpenAcDbObject(obj, bogus, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(bogus.isValid());
  EXPECT_EQ(bogus.database(), nullptr);
  // The wrong class through the typed open.
  AcDbObjectId lineId = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbCircle* circle = nullptr;
  EXPECT_EQ(acdbOpenObject(circle, lineId, AcDb::kForRead), Acad::eNotThatKindOfClass);
  AcDbObject* again = nullptr;
  // Opening for write fails while a reader is left, as the ReadWrite row shows. Success here means
  // that the typed open did not leave the line open after finding the wrong class.
  ASSERT_EQ(acdbOpenAcDbObject(again, lineId, AcDb::kForWrite), Acad::eOk);  // the failed open closed it
  again->close();
  AcDbEntity* ent = nullptr;
  EXPECT_EQ(acdbOpenAcDbEntity(ent, db->layerZero(), AcDb::kForRead), Acad::eNotAnEntity);
}

TEST_F(DbDatabase, TemporaryEntitiesAreCountedUntilAppended) {
  // The counts below are compared with this starting value, so temporary entities that already
  // exist do not disturb the test.
  long start = arxLiveTemporaryEntities();
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbPolyline* pl = makePolyline({{0, 0, 0}, {1, 0, 0}}, false);
  EXPECT_EQ(arxLiveTemporaryEntities(), start + 2);
  EXPECT_TRUE(line->isWriteEnabled());  // a temporary object may always be changed
  EXPECT_EQ(line->database(), nullptr);
  EXPECT_TRUE(line->objectId().isNull());
  // Appending passes the line to the database, so it leaves the count and must not be deleted
  // here. The polyline is never appended, so the test has to delete it.
  append(line);
  EXPECT_EQ(arxLiveTemporaryEntities(), start + 1);
  EXPECT_FALSE(line->objectId().isNull());
  delete pl;
  EXPECT_EQ(arxLiveTemporaryEntities(), start);
}

TEST_F(DbDatabase, AppendedEntityIsOpenForWriteUntilClosed) {
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbObjectId id;
  ASSERT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
  EXPECT_EQ(space->appendAcDbEntity(line), Acad::eAlreadyInDb);
  EXPECT_EQ(space->appendAcDbEntity(nullptr), Acad::eNullEntityPointer);
  // Closing the record does not close the line that was appended through it. The line stays open
  // for write until its own close below, and until then other opens are refused.
  space->close();
  EXPECT_TRUE(line->isWriteEnabled());
  EXPECT_EQ(line->ownerId(), modelSpaceId());
  EXPECT_EQ(line->blockId(), modelSpaceId());
  EXPECT_EQ(line->layerId(), db->layerZero());  // no layer given: the current one
  AcDbObject* other = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(other, id, AcDb::kForRead), Acad::eWasOpenForWrite);
  line->close();
  EXPECT_FALSE(line->isWriteEnabled());
  // A record open only for read refuses the append and leaves the entity temporary.
  ASSERT_EQ(acdbOpenObject(space, modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbLine* second = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0));
  EXPECT_EQ(space->appendAcDbEntity(second), Acad::eNotOpenForWrite);
  EXPECT_EQ(second->database(), nullptr);
  space->close();
  // A refused append does not take ownership, so the entity still belongs to the caller.
  delete second;
}

TEST_F(DbDatabase, WorkingDatabaseIsClearedWithItsDatabase) {
  AcDbDatabase* other = new AcDbDatabase();
  acdbHostApplicationServices()->setWorkingDatabase(other);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), other);
  // Deleting the database while it is the working one must reset the working pointer, or later
  // callers would be handed a freed object.
  delete other;
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), nullptr);
  // Puts the fixture's database back as the working one, since the deletion above left none.
  acdbHostApplicationServices()->setWorkingDatabase(db);
}

TEST_F(DbDatabase, ObjectsAddedUnderGivenHandles) {
  // With false the database starts without its standard tables, so the block table id is null and
  // getBlockTable fails until a table is added.
  AcDbDatabase bare(false);
  EXPECT_TRUE(bare.blockTableId().isNull());
  AcDbBlockTable* table = nullptr;
  EXPECT_NE(bare.getBlockTable(table, AcDb::kForRead), Acad::eOk);
  AcDbObjectId forward;
  // With true an unused handle gets an id at once, before any object exists. References can so
  // point forward to objects that are added later.
  ASSERT_EQ(bare.getAcDbObjectId(forward, true, AcDbHandle(Adesk::UInt64(0x40))), Acad::eOk);
  EXPECT_FALSE(forward.isValid());  // reserved, no object yet
  AcDbObjectId id;
  AcDbBlockTable* blocks = new AcDbBlockTable;
  // The object takes over the id reserved for handle 0x40. Copies of the id made earlier, such as
  // forward, become valid without being changed.
  ASSERT_EQ(bare.addAcDbObject(id, blocks, AcDbHandle(Adesk::UInt64(0x40))), Acad::eOk);
  EXPECT_EQ(id, forward);
  EXPECT_TRUE(forward.isValid());
  EXPECT_EQ(bare.blockTableId(), id);
  AcDbBlockTable* second = new AcDbBlockTable;
  EXPECT_EQ(bare.addAcDbObject(id, second, AcDbHandle(Adesk::UInt64(0x40))), Acad::eDuplicateKey);
  // The handle was taken, so the database did not accept this table and the caller must free it.
  delete second;
  // The next handle to be given out has to lie above 0x40, or an object added later could collide
  // with the one placed by hand.
  EXPECT_GT(bare.handseed().value(), Adesk::UInt64(0x40));
  blocks->close();
}

TEST_F(DbDatabase, DocumentLockStatuses) {
  {
    AcAxDocLock lock(db);
    EXPECT_EQ(lock.lockStatus(), Acad::eOk);
    AcAxDocLock again(db);  // the holder may take it again
    EXPECT_EQ(again.lockStatus(), Acad::eOk);
  }
  // Both locks above ended with their block. An object id is enough to name the database to be
  // locked.
  AcAxDocLock byId(modelSpaceId());
  EXPECT_EQ(byId.lockStatus(), Acad::eOk);
  // The cast selects the constructor that takes a database pointer. A null database is reported
  // through lockStatus.
  AcAxDocLock none(static_cast<AcDbDatabase*>(nullptr));
  EXPECT_EQ(none.lockStatus(), Acad::eNoDatabase);
  // A lock built without arguments uses the working database, so with none set it has nothing to
  // lock. The fixture's database is put back afterwards.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  AcAxDocLock noWorking;
  EXPECT_EQ(noWorking.lockStatus(), Acad::eNoDatabase);
  acdbHostApplicationServices()->setWorkingDatabase(db);
}

TEST_F(DbDatabase, DocumentLockKeepsOtherThreadsWaiting) {
  // The starting value -1 means that the worker has not stored a status yet.
  std::atomic<int> got(-1);
  // Held through a pointer so that it can be released in the middle of the test, while the worker
  // is waiting.
  std::unique_ptr<AcAxDocLock> held(new AcAxDocLock(db));
  ASSERT_EQ(held->lockStatus(), Acad::eOk);
  std::thread worker([&] {
    AcAxDocLock lock(db);
    got = lock.lockStatus();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  // A plain expectation and not an ASSERT: returning here with the thread not yet joined would end
  // the whole program.
  EXPECT_EQ(got.load(), -1);  // still waiting for the holder
  // The lock has to go before the join. The other way round the worker would wait for the lock and
  // this thread for the worker, without end.
  held.reset();
  worker.join();
  EXPECT_EQ(got.load(), Acad::eOk);
}

}  // namespace
