// Selection answers read from the command line, applied to a drawing with entities on
// layers in every state, and windows that a bounding box would get wrong.
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "Selection.h"
#include "adscodes.h"

using namespace hosttest;

namespace {

std::string Pairs(std::initializer_list<std::pair<int, const char*>> pairs) {
  std::string out;
  for (const auto& p : pairs) out += std::to_string(p.first) + "\n" + p.second + "\n";
  return out;
}

// 2A..2F and 30, 31: see each line's comment.
std::string Drawing() {
  auto line = [](const char* h, const char* layer, const char* x1, const char* y1, const char* x2, const char* y2) {
    return Pairs({{0, "LINE"}, {5, h}, {8, layer}, {10, x1}, {20, y1}, {11, x2}, {21, y2}});
  };
  return Pairs({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"},
                {0, "LAYER"}, {2, "Off"}, {70, "0"}, {62, "-1"},
                {0, "LAYER"}, {2, "Frozen"}, {70, "1"}, {62, "2"},
                {0, "LAYER"}, {2, "Locked"}, {70, "4"}, {62, "3"},
                {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) +
         line("2A", "0", "0", "0", "4", "0") +                                              // inside the big window
         Pairs({{0, "CIRCLE"}, {5, "2B"}, {8, "0"}, {10, "5"}, {20, "5"}, {40, "1"}}) +  // spans x 4..6
         Pairs({{0, "LWPOLYLINE"}, {5, "2C"}, {8, "0"}, {90, "3"}, {10, "20"}, {20, "0"}, {10, "30"}, {20, "0"},
                {10, "30"}, {20, "10"}}) +
         line("2D", "Off", "0", "1", "1", "1") +     // shown by nothing but ALL and H
         line("2E", "Frozen", "0", "2", "1", "2") +  // by H alone
         line("2F", "Locked", "0", "3", "1", "3") +  // a locked layer is shown
         Pairs({{0, "ARC"}, {5, "30"}, {8, "0"}, {10, "50"}, {20, "50"}, {40, "10"}, {50, "0"}, {51, "90"}}) +
         Pairs({{0, "TEXT"}, {5, "31"}, {8, "0"}, {10, "100"}, {20, "100"}, {40, "1"}, {1, "label"}}) +
         Pairs({{0, "ENDSEC"}, {0, "EOF"}});
}

struct SelectionCase {
  const char* name;
  std::vector<std::string> answers;
  int rc;
  std::vector<std::string> handles;
  const char* output;  // a part of what the dialogue printed
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

const SelectionCase kCases[] = {
    {"All", {"ALL", ""}, RTNORM, {"2A", "2B", "2C", "2D", "2F", "30", "31"}, "7 found"},
    {"AllInLowerCaseWithUnderscore", {"_all", ""}, RTNORM, {"2A", "2B", "2C", "2D", "2F", "30", "31"}, "7 found"},
    {"Window", {"W -1,-1 10,10", ""}, RTNORM, {"2A", "2B", "2F"}, "3 found"},
    {"WindowAskingForItsCorners", {"W", "10,10", "-1,-1", ""}, RTNORM, {"2A", "2B", "2F"}, "Specify opposite corner:"},
    {"WindowThatCutsTheCircle", {"WINDOW 5.5,4 7,6", ""}, RTERROR, {}, "0 found"},
    {"CrossingThatCutsTheCircle", {"C 5.5,4 7,6", ""}, RTNORM, {"2B"}, "1 found"},
    {"CrossingThroughAPolylineSegment", {"CROSSING 25,-1 26,1", ""}, RTNORM, {"2C"}, "1 found"},
    {"CrossingInsideTheArcsBoxButOffTheArc", {"C 51,51 52,52", ""}, RTERROR, {}, "0 found"},
    {"CrossingOverTheArc", {"C 59,52 61,54", ""}, RTNORM, {"30"}, "1 found"},
    {"WindowAroundAText", {"W 99,99 101,101", ""}, RTNORM, {"31"}, "1 found"},
    {"HandlesInTheirOrder", {"H 2F 2a", ""}, RTNORM, {"2F", "2A"}, "2 found"},
    {"HandleOnAFrozenLayer", {"H 2E", ""}, RTNORM, {"2E"}, "1 found"},
    {"UnknownHandle", {"H FFFF", ""}, RTERROR, {}, "No entity with handle FFFF"},
    {"HandleWithoutHandles", {"H", "H 2B", ""}, RTNORM, {"2B"}, "*Invalid selection*"},
    {"Last", {"L", ""}, RTNORM, {"31"}, "1 found"},
    {"AddingWithADuplicate", {"H 2A", "W -1,-1 10,10", ""}, RTNORM, {"2A", "2B", "2F"}, "3 found (1 duplicate), 3 total"},
    {"EmptyFirstAnswer", {""}, RTERROR, {}, ""},
    {"CancelAfterPicking", {"ALL", "*CANCEL*"}, RTCAN, {}, "*Cancel*"},
    {"CancelAtACorner", {"C", "*cancel*"}, RTCAN, {}, "Specify first corner:"},
    {"EndOfInput", {"ALL"}, RTCAN, {}, "7 found"},
    {"UnknownAnswer", {"FOO", "H 2A", ""}, RTNORM, {"2A"}, "*Invalid selection*"},
    {"CornerThatIsNoPoint", {"W 1,2 x,y", ""}, RTERROR, {}, "Expects two corners"},
};

class SelectionAnswers : public testing::TestWithParam<SelectionCase> {
 protected:
  static void SetUpTestSuite() { s_db = Open(Drawing()).release(); }
  static void TearDownTestSuite() {
    delete s_db;
    s_db = nullptr;
  }
  static AcDbDatabase* s_db;
};
AcDbDatabase* SelectionAnswers::s_db = nullptr;

TEST_P(SelectionAnswers, ChooseWhatTheAnswersSay) {
  const SelectionCase& c = GetParam();
  ASSERT_NE(s_db, nullptr);
  std::size_t next = 0;
  std::vector<std::wstring> prompts;
  std::wstring printed;
  SelectionDialogue dialogue(
      s_db,
      [&](const std::wstring& prompt, std::wstring& line) {
        prompts.push_back(prompt);
        printed += prompt;
        if (next >= c.answers.size()) return false;
        line = Widen(c.answers[next++]);
        printed += line + L"\n";
        return true;
      },
      [&](const std::wstring& text) { printed += text; });
  std::vector<AcDbObjectId> chosen;
  int rc = dialogue.Run(L"Select objects:", chosen);
  EXPECT_EQ(rc, c.rc) << Narrow(printed);
  std::vector<std::string> handles;
  for (const auto& id : chosen) handles.push_back(HandleOf(id));
  EXPECT_EQ(handles, c.handles) << Narrow(printed);
  EXPECT_NE(Narrow(printed).find(c.output), std::string::npos) << Narrow(printed);
  ASSERT_FALSE(prompts.empty());
  EXPECT_EQ(prompts[0], L"Select objects: ");
  EXPECT_EQ(next, c.answers.size()) << "every answer is read, and no more";
}

INSTANTIATE_TEST_SUITE_P(Answers, SelectionAnswers, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

TEST(SelectionPoint, ParsesTwoOrThreeCoordinates) {
  double x = 0, y = 0;
  EXPECT_TRUE(ParseSelectionPoint(L"1.5,-2", x, y));
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(y, -2.0);
  EXPECT_TRUE(ParseSelectionPoint(L"3,4,5", x, y));
  EXPECT_EQ(x, 3.0);
  for (const wchar_t* bad : {L"", L"1", L"1,", L",2", L"a,b", L"1,2,3,4", L"nan,1", L"1e999,0"}) {
    EXPECT_FALSE(ParseSelectionPoint(bad, x, y)) << Narrow(bad);
  }
}

}  // namespace
