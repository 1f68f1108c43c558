// The selection functions over a drawing: names handed out by the host's selection
// source become the ids of the entities picked.
#include "arxhost.h"
#include "db_test_support.h"

namespace {

struct Answer {
  int result = RTNORM;
  std::vector<Adesk::IntPtr> names;
  std::wstring prompt;
};

int answerFrom(const ACHAR* prompt, std::vector<Adesk::IntPtr>& names, void* context) {
  Answer* a = static_cast<Answer*>(context);
  a->prompt = prompt != nullptr ? prompt : L"<none>";
  names = a->names;
  return a->result;
}

class DbSelection : public DrawingTest {
 protected:
  void TearDown() override {
    arxHostSetSelectionSource(nullptr, nullptr);
    EXPECT_EQ(arxHostLiveSelectionSets(), 0);
    DrawingTest::TearDown();
  }
};

TEST_F(DbSelection, PickedNamesBecomeIdsInOrder) {
  std::vector<AcDbObjectId> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(append(new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0))));
  Answer answer;
  for (int i : {2, 0, 1}) {
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, ids[static_cast<std::size_t>(i)]), Acad::eOk);
    answer.names.push_back(name[0]);
  }
  arxHostSetSelectionSource(&answerFrom, &answer);
  wchar_t prompt[] = L"Select objects:";
  const ACHAR* prompts[2] = {prompt, L""};
  ads_name ss;
  ASSERT_EQ(acedSSGet(L":$", prompts, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(answer.prompt, L"Select objects:");
  Adesk::Int32 n = 0;
  ASSERT_EQ(acedSSLength(ss, &n), RTNORM);
  ASSERT_EQ(n, 3);
  const int order[] = {2, 0, 1};
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name ent;
    ASSERT_EQ(acedSSName(ss, i, ent), RTNORM);
    AcDbObjectId id;
    ASSERT_EQ(acdbGetObjectId(id, ent), Acad::eOk);
    EXPECT_EQ(id, ids[static_cast<std::size_t>(order[i])]);
  }
  ads_name past;
  EXPECT_EQ(acedSSName(ss, 3, past), RTERROR);
  EXPECT_EQ(acedSSFree(ss), RTNORM);
  EXPECT_EQ(acedSSFree(ss), RTERROR);
}

TEST_F(DbSelection, CancelAndEmptySelectionsGiveNoSet) {
  Answer answer;
  answer.result = RTCAN;
  arxHostSetSelectionSource(&answerFrom, &answer);
  const ACHAR* prompts[2] = {L"Select objects:", L""};
  ads_name ss;
  EXPECT_EQ(acedSSGet(L":$", prompts, nullptr, nullptr, ss), RTCAN);
  answer.result = RTNORM;
  EXPECT_NE(acedSSGet(L":$", prompts, nullptr, nullptr, ss), RTNORM);  // nothing picked
}

TEST_F(DbSelection, NamesThatNameNothing) {
  AcDbObjectId id;
  ads_name name = {0, 0};
  EXPECT_EQ(acdbGetObjectId(id, name), Acad::eInvalidAdsName);
  int local = 0;
  name[0] = reinterpret_cast<Adesk::IntPtr>(&local);
  EXPECT_EQ(acdbGetObjectId(id, name), Acad::eInvalidAdsName);
  EXPECT_TRUE(id.isNull());
  // A name of a drawing that is gone names nothing either.
  AcDbDatabase* other = new AcDbDatabase();
  AcDbObjectId gone = other->layerZero();
  ASSERT_EQ(acdbGetAdsName(name, gone), Acad::eOk);
  delete other;
  EXPECT_EQ(acdbGetObjectId(id, name), Acad::eInvalidAdsName);
}

}  // namespace
