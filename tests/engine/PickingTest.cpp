// Picking: the selection prompt, the exact-class filter, the layer filter and its warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "arxhost.h"
#include "dbxutil.h"

namespace {

struct SelectionAnswer {
  int result = RTNORM;
  std::vector<AcDbObjectId> ids;
  std::vector<std::wstring> prompts;
};

int AnswerSelection(const ACHAR* prompt, std::vector<Adesk::IntPtr>& names, void* context) {
  SelectionAnswer* answer = static_cast<SelectionAnswer*>(context);
  answer->prompts.push_back(prompt != nullptr ? prompt : L"<none>");
  for (const AcDbObjectId& id : answer->ids) {
    ads_name name = {0, 0};
    acdbGetAdsName(name, id);
    names.push_back(name[0]);
  }
  return answer->result;
}

// A line of a class of its own, derived from AcDbLine.
AcRxClass* DerivedLineClass() {
  static AcRxClass* cls = newAcRxClass(L"RimtraceTestDerivedLine", AcDbLine::desc(), nullptr);
  return cls;
}
class DerivedLine : public AcDbLine {
 public:
  DerivedLine() : AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)) {}
  AcRxClass* isA() const override { return DerivedLineClass(); }
};

enum LayerState { kUsable, kLocked, kFrozen, kOff };

const wchar_t kHeading[] =
    L"Attention! A part of the selected objects\nplaced on the following locked layers:\n";
const wchar_t kTail[] = L"\n\nAll these objects will not be processed.";

class PickingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    arxHostSetSelectionSource(&AnswerSelection, &answer);
  }
  void TearDown() override {
    arxHostSetSelectionSource(nullptr, nullptr);
    EXPECT_EQ(arxHostLiveSelectionSets(), 0) << "a selection set was not freed";
    EngineTest::TearDown();
  }

  AcDbObjectId AddLayer(const wchar_t* name, LayerState state) {
    AcDbLayerTable* layers = nullptr;
    AcDbObjectId id;
    if (db->getLayerTable(layers, AcDb::kForWrite) != Acad::eOk) return id;
    AcDbLayerTableRecord* record = new AcDbLayerTableRecord();
    record->setName(name);
    record->setIsLocked(state == kLocked);
    record->setIsFrozen(state == kFrozen);
    record->setIsOff(state == kOff);
    layers->add(id, record);
    record->close();
    layers->close();
    return id;
  }
  AcDbObjectId Add(AcDbEntity* entity, AcDbObjectId layer = AcDbObjectId::kNull) {
    if (!layer.isNull()) entity->setLayer(layer);
    return AddToModelSpace(entity);
  }
  AcDbObjectId AddLine(AcDbObjectId layer = AcDbObjectId::kNull) {
    return Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), layer);
  }
  std::vector<AcDbObjectId> Picked() const {
    return std::vector<AcDbObjectId>(runData->pickedIds->begin(), runData->pickedIds->end());
  }
  static std::wstring Warning(const std::vector<std::wstring>& names) {
    std::wstring text = kHeading;
    for (const std::wstring& name : names) text += L"\nlayer name: \" " + name + L" \"";
    return text + kTail;
  }

  SelectionAnswer answer;
};

TEST_F(PickingTest, AsksWithTheSelectionPromptAndKeepsThePickOrder) {
  const AcDbObjectId a = AddLine();
  const AcDbObjectId b = Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
  const AcDbObjectId c = Add(new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, 1));
  answer.ids = {c, a, b};
  EXPECT_EQ(runData->PickObjects(), STATUS_DONE);
  EXPECT_EQ(answer.prompts, (std::vector<std::wstring>{L"Select objects:"}));
  EXPECT_EQ(Picked(), (std::vector<AcDbObjectId>{c, a, b}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PickingTest, ACancelledOrFailedSelectionLeavesTheListEmptyWithoutAMessage) {
  const AcDbObjectId a = AddLine();
  for (int result : {RTCAN, RTERROR, RTNONE}) {
    SCOPED_TRACE(result);
    runData->pickedIds->assign(3, a);  // an earlier pick is replaced
    answer.ids = {a};
    answer.result = result;
    runData->PickObjects();
    EXPECT_TRUE(runData->pickedIds->empty());
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PickingTest, KeepsOnlyTheSupportedClassesExactly) {
  const AcDbObjectId line = AddLine();
  const AcDbObjectId text = Add(new AcDbText(AcGePoint3d(0, 0, 0), L"note"));
  AcGePoint3dArray vertices;
  vertices.append(AcGePoint3d(0, 0, 0));
  vertices.append(AcGePoint3d(1, 0, 1));
  const AcDbObjectId poly3d = Add(new AcDb3dPolyline(AcDb::k3dSimplePoly, vertices));
  const AcDbObjectId derived = Add(new DerivedLine());
  AcDbPolyline* light = new AcDbPolyline(2);
  light->addVertexAt(0, AcGePoint2d(0, 0));
  light->addVertexAt(1, AcGePoint2d(1, 0));
  const AcDbObjectId lightweight = Add(light);
  const AcDbObjectId circle = Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
  answer.ids = {text, line, derived, poly3d, lightweight, circle};
  runData->PickObjects();
  EXPECT_EQ(Picked(), (std::vector<AcDbObjectId>{line, lightweight, circle}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PickingTest, UnusableLayersAreListedOnceEachInIdOrder) {
  const AcDbObjectId locked = AddLayer(L"Locked", kLocked);
  const AcDbObjectId frozen = AddLayer(L"Frozen", kFrozen);
  const AcDbObjectId off = AddLayer(L"Off", kOff);
  const AcDbObjectId usable = AddLayer(L"Usable", kUsable);
  const AcDbObjectId kept = AddLine(usable);
  // Picked frozen first; the warning follows the layers' ids, not the pick.
  answer.ids = {AddLine(frozen), AddLine(locked), kept, AddLine(locked), AddLine(off),
                AddLine(locked)};
  runData->PickObjects();
  EXPECT_EQ(Picked(), (std::vector<AcDbObjectId>{kept}));
  std::vector<std::pair<AcDbObjectId, std::wstring> > layers = {
      {locked, L"Locked"}, {frozen, L"Frozen"}, {off, L"Off"}};
  std::sort(layers.begin(), layers.end(),
            [](const std::pair<AcDbObjectId, std::wstring>& p,
               const std::pair<AcDbObjectId, std::wstring>& q) { return p.first < q.first; });
  std::vector<std::wstring> names;
  for (const auto& layer : layers) names.push_back(layer.second);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], Warning(names));
}

TEST_F(PickingTest, TheLayerTestComesBeforeTheClassTest) {
  const AcDbObjectId locked = AddLayer(L"Locked", kLocked);
  answer.ids = {Add(new AcDbText(AcGePoint3d(0, 0, 0), L"note"), locked), AddLine()};
  runData->PickObjects();
  EXPECT_EQ(runData->pickedIds->size(), 1u);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], Warning({L"Locked"}));
}

TEST_F(PickingTest, ALayerNameWithBlanksStandsUnchangedBetweenTheQuotes) {
  const AcDbObjectId layer = AddLayer(L"  outer  wall ", kOff);
  answer.ids = {AddLine(layer)};
  runData->PickObjects();
  EXPECT_TRUE(runData->pickedIds->empty());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], Warning({L"  outer  wall "}));
  EXPECT_NE(Messages()[0].find(L"\nlayer name: \"   outer  wall  \"\n"), std::wstring::npos);
}

TEST_F(PickingTest, ALayerThatDoesNotOpenIsReportedAndTheObjectJudgedByItsClass) {
  const AcDbObjectId layer = AddLayer(L"Gone", kLocked);
  const AcDbObjectId line = AddLine(layer);
  const AcDbObjectId text = Add(new AcDbText(AcGePoint3d(0, 0, 0), L"note"), layer);
  AcDbObject* record = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(record, layer, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(record->erase(), Acad::eOk);
  record->close();
  answer.ids = {line, text};
  runData->PickObjects();
  EXPECT_EQ(Picked(), (std::vector<AcDbObjectId>{line}));
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"PointerObject error #1138",
                                                    L"PointerObject error #1138"}));
}

TEST_F(PickingTest, AnObjectThatDoesNotOpenStaysUntested) {
  const AcDbObjectId gone = Add(new AcDbText(AcGePoint3d(0, 0, 0), L"note"));
  const AcDbObjectId line = AddLine();
  answer.ids = {gone, line};
  // Erased after the pick: the filter cannot open it.
  struct EraseOnPick {
    static int Answer(const ACHAR* prompt, std::vector<Adesk::IntPtr>& names, void* context) {
      SelectionAnswer* a = static_cast<SelectionAnswer*>(context);
      const int result = AnswerSelection(prompt, names, context);
      AcDbObject* object = nullptr;
      if (acdbOpenAcDbObject(object, a->ids.front(), AcDb::kForWrite) == Acad::eOk) {
        object->erase();
        object->close();
      }
      return result;
    }
  };
  arxHostSetSelectionSource(&EraseOnPick::Answer, &answer);
  runData->PickObjects();
  EXPECT_EQ(Picked(), (std::vector<AcDbObjectId>{gone, line}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PickingTest, TestEntityLayerJudgesOnlyEntitiesWithALayer) {
  ExcludedLayerSet excluded;
  EXPECT_FALSE(runData->TestEntityLayer(nullptr, excluded));
  AcDbLine* loose = Line(0, 0, 1, 1);  // no database, no layer id
  EXPECT_FALSE(runData->TestEntityLayer(loose, excluded));
  const AcDbObjectId locked = AddLayer(L"Locked", kLocked);
  AcDbLine* onLocked = Line(0, 0, 1, 1);
  onLocked->setLayer(locked);
  EXPECT_TRUE(runData->TestEntityLayer(onLocked, excluded));
  EXPECT_TRUE(runData->TestEntityLayer(onLocked, excluded));
  EXPECT_EQ(excluded, (ExcludedLayerSet{locked}));
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
