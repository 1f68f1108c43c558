/*
 * Checks the data object of a run: the state its constructor sets up, the lookup of a block id by
 * name, and the stop check. The fixture's two helpers read and extend the block table of the test
 * drawing, giving the ids that the lookup is compared with. The cancel flag is global, so the
 * tests set it themselves before relying on it.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "RunData.h"

namespace {

class RunDataTest : public EngineTest {
 protected:
  AcDbObjectId BlockId(const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    // A default id is null, and that is what the caller gets when the table does not open or has
    // no such name.
    AcDbObjectId id;
    if (db->getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
      table->getAt(name, id);
      table->close();
    }
    return id;
  }
  AcDbObjectId AddBlock(const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    AcDbObjectId id;
    if (db->getBlockTable(table, AcDb::kForWrite) == Acad::eOk) {
      AcDbBlockTableRecord* record = new AcDbBlockTableRecord();
      record->setName(name);
      // Once added, the record belongs to the database and must be closed, not deleted. If adding
      // fails, it still belongs to this function.
      if (table->add(id, record) == Acad::eOk) {
        record->close();
      } else {
        delete record;
      }
      table->close();
    }
    return id;
  }
};

TEST_F(RunDataTest, ConstructorStartsCleanAndPublishesItself) {
  // Raised beforehand so that the check below proves the constructor lowers it.
  g_bCancel.store(1);
  CDivData data;
  EXPECT_EQ(g_pDivData, &data);
  EXPECT_EQ(g_bCancel.load(), 0);
  EXPECT_EQ(data.resultCode, 0u);
  EXPECT_EQ(data.running.load(), 0);
  EXPECT_EQ(data.workerThread, nullptr);
  EXPECT_EQ(data.entityCopies, nullptr);
  ASSERT_NE(data.pickedIds, nullptr);
  EXPECT_TRUE(data.pickedIds->empty());
  ASSERT_NE(data.splitOriginals, nullptr);
  EXPECT_TRUE(data.splitOriginals->empty());
  EXPECT_FALSE(data.modelSpaceId.isNull());
  EXPECT_EQ(data.modelSpaceId, BlockId(ACDB_MODEL_SPACE));
  EXPECT_TRUE(data.groupPlane.normal().isEqualTo(AcGeVector3d::kZAxis));
}

TEST_F(RunDataTest, WithoutAWorkingDatabaseTheModelSpaceIdIsNull) {
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  CDivData data;
  EXPECT_TRUE(data.modelSpaceId.isNull());
  // Restored for the code that runs after this test. The check above does not abort the test, so
  // this line is reached even when it fails.
  acdbHostApplicationServices()->setWorkingDatabase(db);
}

enum Expected { kNone, kModelSpace, kPaperSpace, kPartsBlock };

struct NameCase {
  const wchar_t* wanted;
  Expected expected;
};

class FindModelSpaceIdTest : public RunDataTest, public testing::WithParamInterface<NameCase> {};

TEST_P(FindModelSpaceIdTest, ComparesNamesWithoutRegardToCase) {
  const AcDbObjectId block = AddBlock(L"Parts Block");
  ASSERT_FALSE(block.isNull());
  // Indexed by Expected, so the order here must match the enumerators: kNone selects the null id.
  const AcDbObjectId expected[] = {AcDbObjectId::kNull, BlockId(ACDB_MODEL_SPACE),
                                   BlockId(ACDB_PAPER_SPACE), block};
  EXPECT_EQ(FindModelSpaceId(db, GetParam().wanted), expected[GetParam().expected]);
}

// Names must match as a whole: "parts" is only the beginning of "Parts Block", and "Model_Space"
// lacks the asterisk, so both find nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, FindModelSpaceIdTest,
    testing::Values(NameCase{L"*Model_Space", kModelSpace}, NameCase{L"*MODEL_SPACE", kModelSpace},
                    NameCase{L"*model_space", kModelSpace}, NameCase{L"*Paper_Space", kPaperSpace},
                    NameCase{L"parts block", kPartsBlock}, NameCase{L"PARTS BLOCK", kPartsBlock},
                    NameCase{L"Model_Space", kNone}, NameCase{L"parts", kNone},
                    NameCase{L"", kNone}));

TEST_F(RunDataTest, FindModelSpaceIdWithoutADatabaseIsNull) {
  EXPECT_TRUE(FindModelSpaceId(nullptr, L"*Model_Space").isNull());
}

TEST_F(RunDataTest, TheStopCheckThrowsTheStopCodeAsAnInteger) {
  g_bCancel.store(0);
  EXPECT_NO_THROW(ThrowIfCancelled());
  g_bCancel.store(1);
  // Caught by hand because the value of the exception is checked, not only its type.
  try {
    ThrowIfCancelled();
    ADD_FAILURE() << "no stop";
  } catch (int code) {
    EXPECT_EQ(code, CANCEL_CODE);
  }
  g_bCancel.store(0);
}

}  // namespace
