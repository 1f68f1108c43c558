// The product module itself, loaded into the host the way AutoCAD loads it and sent the
// application messages of its acrxEntryPoint.
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h
#include <objbase.h>

#include <string>
#include <thread>

#include "accmd.h"
#include "arxhost.h"
#include "rxdefs.h"

namespace {

typedef AcRx::AppRetCode (*EntryPoint)(AcRx::AppMsgCode msg, void* pkt);

std::wstring ModuleName() {
#ifdef _WIN64
  const wchar_t* proc = L"X64";
#else
  const wchar_t* proc = L"X86";
#endif
  return L"Rimtrace" + std::to_wstring(ARX_RELEASE) + proc + L".arx";
}

AcEdCommand* Lookup(const wchar_t* name, bool global) {
  AcEdCommandStack* stack = acedRegCmdsPtr();
  return stack != nullptr ? stack->lookupCmd(name, global) : nullptr;
}

class ModuleEntryTest : public testing::Test {
 protected:
  void SetUp() override { Load(); }
  void TearDown() override {
    if (module_ != nullptr) {
      if (Lookup(L"RIMTRACE", false) != nullptr) entry_(AcRx::kUnloadAppMsg, module_);
      arxHostForgetApp(module_);
      FreeLibrary(module_);
    }
  }
  void Load() {
    module_ = LoadLibraryW(ModuleName().c_str());
    ASSERT_NE(module_, nullptr) << "error " << GetLastError();
    entry_ = reinterpret_cast<EntryPoint>(
        reinterpret_cast<void*>(GetProcAddress(module_, "acrxEntryPoint")));
    ASSERT_NE(entry_, nullptr);
  }
  void Unload() {
    arxHostForgetApp(module_);
    FreeLibrary(module_);
    module_ = nullptr;
  }

  HMODULE module_ = nullptr;
  EntryPoint entry_ = nullptr;
};

TEST_F(ModuleEntryTest, InitRegistersTheCommandAndUnloadRemovesIt) {
  ASSERT_EQ(Lookup(L"RIMTRACE", false), nullptr);
  EXPECT_EQ(entry_(AcRx::kInitAppMsg, module_), AcRx::kRetOK);
  AcEdCommand* local = Lookup(L"RIMTRACE", false);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(Lookup(L"_RIMTRACE", true), local);
  EXPECT_STREQ(local->groupName(), L"QVRN_RIMTRACE");
  EXPECT_STREQ(local->globalName(), L"_RIMTRACE");
  EXPECT_STREQ(local->localName(), L"RIMTRACE");
  EXPECT_EQ(local->commandFlags(), ACRX_CMD_MODAL);
  EXPECT_EQ(local->functionCode(), -1);
  EXPECT_EQ(local->UIContext(), nullptr);
  EXPECT_EQ(local->resourceHandle(), module_);  // the handle the module entry recorded
  EXPECT_NE(local->functionAddr(), nullptr);
  EXPECT_TRUE(arxHostIsAppUnlocked(module_));
  EXPECT_TRUE(arxHostIsAppMDIAware(module_));

  EXPECT_EQ(entry_(AcRx::kUnloadAppMsg, module_), AcRx::kRetOK);
  EXPECT_EQ(Lookup(L"RIMTRACE", false), nullptr);
  EXPECT_EQ(Lookup(L"_RIMTRACE", true), nullptr);
}

TEST_F(ModuleEntryTest, LoadUnloadAndLoadAgainRegistersAgain) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(entry_(AcRx::kInitAppMsg, module_), AcRx::kRetOK);
    AcEdCommand* command = Lookup(L"RIMTRACE", false);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->resourceHandle(), module_);
    EXPECT_EQ(entry_(AcRx::kUnloadAppMsg, module_), AcRx::kRetOK);
    EXPECT_EQ(Lookup(L"RIMTRACE", false), nullptr);
    Unload();
    Load();
  }
}

// COM is started for the thread that receives kInitAppMsg, in the multithreaded model.
TEST_F(ModuleEntryTest, InitStartsMultithreadedCom) {
  HRESULT apartment = S_OK;
  std::thread host([&] {
    entry_(AcRx::kInitAppMsg, module_);
    apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(apartment)) CoUninitialize();
    entry_(AcRx::kUnloadAppMsg, module_);
  });
  host.join();
  EXPECT_EQ(apartment, RPC_E_CHANGED_MODE);
}

// Every other message returns 0 and leaves the registration as it was, before and after
// kInitAppMsg.
class ModuleEntryMessageTest : public ModuleEntryTest, public testing::WithParamInterface<int> {};

TEST_P(ModuleEntryMessageTest, OtherMessagesChangeNothing) {
  const auto msg = static_cast<AcRx::AppMsgCode>(GetParam());
  EXPECT_EQ(entry_(msg, module_), AcRx::kRetOK);
  EXPECT_EQ(Lookup(L"RIMTRACE", false), nullptr);
  ASSERT_EQ(entry_(AcRx::kInitAppMsg, module_), AcRx::kRetOK);
  AcEdCommand* before = Lookup(L"RIMTRACE", false);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(entry_(msg, module_), AcRx::kRetOK);
  EXPECT_EQ(Lookup(L"RIMTRACE", false), before);
}

INSTANTIATE_TEST_SUITE_P(Messages, ModuleEntryMessageTest,
                         testing::Values(0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 99));

}  // namespace
