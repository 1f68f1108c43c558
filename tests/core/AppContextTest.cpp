#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "AppContext.h"
#include "FormatNumber.h"
#include "MessageBoxWatcher.h"
#include "TempAppData.h"
#include "ModuleInstance.h"
#include "ModuleVersion.h"
#include "ShowMessage.h"
#include "TestModule.h"
#include "acedads.h"

namespace {

bool IsDirectory(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

struct NumberCase {
  double value;
  const wchar_t* text;
};

class FormatNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(FormatNumberTest, CutsTheTenthDecimalAndTrailingZeros) {
  EXPECT_EQ(FormatNumber(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Examples, FormatNumberTest,
                         testing::Values(NumberCase{0.02, L"0.02"}, NumberCase{0.1, L"0.1"},
                                         NumberCase{1.0, L"1"}, NumberCase{0.0, L"0"},
                                         NumberCase{2.5, L"2.5"},
                                         NumberCase{0.12345678919, L"0.123456789"},
                                         NumberCase{-0.5, L"-0.5"},
                                         NumberCase{0.99999999996, L"1"},
                                         NumberCase{100.0, L"100"},
                                         NumberCase{1e-12, L"0"}));

TEST(AppContext, PublishesItselfAndHoldsTheTextTable) {
  TempAppData data(L"");
  {
    CAppContext context;
    EXPECT_EQ(g_pAppContext, &context);
    EXPECT_EQ(context.textTable->size(), 23u);
    EXPECT_EQ(context.GetText(0), L"Select objects:");
    EXPECT_EQ(context.GetText(1050), L"Rimtrace (Pello)");
    EXPECT_EQ(context.GetText(1300),
              L"Attention! A part of the selected objects\nplaced on the following locked layers:");
    EXPECT_EQ(context.GetText(1500), L"Closed area was not found!");
    for (int missing : {5, 1001, -1, 1501}) EXPECT_EQ(context.GetText(missing), L"") << missing;
    context.AddText(1002, L"Something else");
    EXPECT_EQ(context.GetText(1002), L"Success!");
  }
  EXPECT_EQ(g_pAppContext, nullptr);
}

TEST(AppContext, MakesThePaneBrushesAndDeletesThem) {
  TempAppData data(L"");
  HBRUSH left = nullptr;
  HBRUSH right = nullptr;
  {
    CAppContext context;
    left = g_hbrLeftPane;
    right = g_hbrRightPane;
    LOGBRUSH lb = {};
    ASSERT_EQ(GetObjectW(left, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(lb.lbColor, 0xE7E7DCu);
    ASSERT_EQ(GetObjectW(right, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(lb.lbColor, 0xDDDDD2u);
  }
  EXPECT_EQ(GetObjectType(left), 0u);
  EXPECT_EQ(GetObjectType(right), 0u);
}

TEST(AppContext, CreatesTheSettingsFolderWithMissingParents) {
  TempAppData data(L"\\a\\b");
  ASSERT_FALSE(IsDirectory(data.appData));
  CAppContext context;
  EXPECT_EQ(context.settingsFileName, L"Rimtrace.dat");
  EXPECT_EQ(context.settingsFolder, data.appData + L"\\Rimtrace");
  EXPECT_EQ(context.settingsFilePath, data.appData + L"\\Rimtrace\\Rimtrace.dat");
  EXPECT_TRUE(IsDirectory(context.settingsFolder));
}

TEST(AppContext, LeavesAnExistingFolderAlone) {
  TempAppData data(L"");
  std::wstring folder = data.appData + L"\\Rimtrace";
  CreateDirectoryW(data.appData.c_str(), nullptr);
  CreateDirectoryW(folder.c_str(), nullptr);
  std::wstring marker = folder + L"\\keep.txt";
  HANDLE f = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  CloseHandle(f);
  CAppContext context;
  EXPECT_NE(GetFileAttributesW(marker.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(AppContext, UnsetAppDataGivesTheMessageAndNoPath) {
  std::wstring saved(32768, L'\0');
  DWORD n = GetEnvironmentVariableW(L"APPDATA", &saved[0], 32768);
  saved.resize(n);
  SetEnvironmentVariableW(L"APPDATA", nullptr);
  MessageBoxWatcher watcher;
  {
    CAppContext context;
    EXPECT_EQ(context.settingsFolder, L"");
    EXPECT_EQ(context.settingsFilePath, L"");
  }
  auto boxes = watcher.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Error 447-2-2");
  if (n != 0) SetEnvironmentVariableW(L"APPDATA", saved.c_str());
}

TEST(AppContext, LongAppDataIsTakenWhole) {
  TempAppData data(L"\\" + std::wstring(280, L'x'));
  MessageBoxWatcher watcher;
  CAppContext context;
  EXPECT_EQ(context.settingsFolder, data.appData + L"\\Rimtrace");
  // Creating it may fail on a system without long paths; then there is one message and no path.
  if (context.settingsFilePath.empty()) {
    EXPECT_EQ(watcher.Boxes().size(), 1u);
  } else {
    EXPECT_EQ(context.settingsFilePath, context.settingsFolder + L"\\Rimtrace.dat");
  }
}

TEST(ShowMessage, IsAnExclamationBoxOwnedByTheMainWindow) {
  TempAppData data(L"");
  CAppContext context;
  MessageBoxWatcher watcher;
  ShowMessage(L"Error 17.001");
  auto boxes = watcher.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, L"Rimtrace (Pello) Message");
  EXPECT_EQ(boxes[0].text, L"Error 17.001");
  ASSERT_NE(adsw_acadMainWnd(), nullptr);
  EXPECT_EQ(boxes[0].owner, adsw_acadMainWnd());
}

TEST(ReadModuleVersion, ReadsTheModulesOwnVersionBlock) {
  g_hInstance = TestModuleHandle();
  std::wstring version;
  std::wstring language;
  ReadModuleVersion(version, language);
  EXPECT_EQ(version, L"1.0.0.10");
  // Windows names 0x0409 "English (United States)", Wine "English".
  EXPECT_EQ(language.rfind(L"English", 0), 0u) << language;
}

TEST(ReadModuleVersion, AppendsToWhatTheCallerHolds) {
  g_hInstance = TestModuleHandle();
  std::wstring version = L"v";
  std::wstring language;
  ReadModuleVersion(version, language);
  EXPECT_EQ(version, L"v1.0.0.10");
}

}  // namespace
