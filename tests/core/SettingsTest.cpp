#include <gtest/gtest.h>

#include <cmath>
#include <windows.h>

#include <algorithm>
#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "AppContext.h"
#include "MessageBoxWatcher.h"
#include "SettingsData.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The default record as an x64 module writes it.
const unsigned char kX64Default[] = {
    0x16, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                 // signature length
    's',  'e',  'r',  'i',  'a',  'l',  'i',  'z',  'a', 't', 'i',  //
    'o',  'n',  ':',  ':',  'a',  'r',  'c',  'h',  'i', 'v', 'e',  // signature
    0x0A, 0x00,                                                     // library version
    0x04, 0x04, 0x04, 0x08,                                         // int, long, float, double
    0x01, 0x00, 0x00, 0x00,                                         // byte order
    0x00,                                                           // tracking
    0x00, 0x00, 0x00, 0x00,                                         // class version
    0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0x94, 0x3F,                 // 0.02
    0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F,                 // 0.1
    0xFF, 0xAD, 0x5B, 0x00,                                         // 0x5BADFF
};
static_assert(sizeof(kX64Default) == 65, "x64 file size");

// The same record from an x86 module: only the signature length is narrower.
const unsigned char kX86Default[] = {
    0x16, 0x00, 0x00, 0x00,                                         // signature length
    's',  'e',  'r',  'i',  'a',  'l',  'i',  'z',  'a', 't', 'i',  //
    'o',  'n',  ':',  ':',  'a',  'r',  'c',  'h',  'i', 'v', 'e',  // signature
    0x0A, 0x00,                                                     // library version
    0x04, 0x04, 0x04, 0x08,                                         // int, long, float, double
    0x01, 0x00, 0x00, 0x00,                                         // byte order
    0x00,                                                           // tracking
    0x00, 0x00, 0x00, 0x00,                                         // class version
    0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0x94, 0x3F,                 // 0.02
    0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F,                 // 0.1
    0xFF, 0xAD, 0x5B, 0x00,                                         // 0x5BADFF
};
static_assert(sizeof(kX86Default) == 61, "x86 file size");

const bool kIsX64 = sizeof(void*) == 8;

struct Layout {
  Bytes defaults;
  size_t header;  // bytes before the record's class information
  size_t Tolerance() const { return header + 5; }
  size_t Width() const { return header + 13; }
  size_t Colour() const { return header + 21; }
};

Layout X64() { return {Bytes(kX64Default, kX64Default + sizeof(kX64Default)), 40}; }
Layout X86() { return {Bytes(kX86Default, kX86Default + sizeof(kX86Default)), 36}; }
Layout Native() { return kIsX64 ? X64() : X86(); }
Layout Other() { return kIsX64 ? X86() : X64(); }

template <class T>
void Patch(Bytes& bytes, size_t offset, T value) {
  std::memcpy(&bytes[offset], &value, sizeof(value));
}

// A layout's file holding these values instead of the defaults.
Bytes FileOf(const Layout& layout, double tolerance, double width, COLORREF colour) {
  Bytes bytes = layout.defaults;
  Patch(bytes, layout.Tolerance(), tolerance);
  Patch(bytes, layout.Width(), width);
  Patch(bytes, layout.Colour(), colour);
  return bytes;
}

void ExpectRecord(const CSettingsData& r, double tolerance, double width, COLORREF colour) {
  EXPECT_EQ(r.tolerance, tolerance);
  EXPECT_EQ(r.polylineWidth, width);
  EXPECT_EQ(r.polylineColor, colour);
}

void ExpectDefaults(const CSettingsData& r) { ExpectRecord(r, 0.02, 0.1, 0x5BADFF); }

void ExpectDamagedOnce(const MessageBoxWatcher& watcher) {
  auto boxes = watcher.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Settings file is damaged!");
  EXPECT_EQ(boxes[0].caption, L"Rimtrace (Pello) Message");
}

void ExpectDamagedOnceOrNone(const MessageBoxWatcher& watcher, bool damaged) {
  if (damaged) {
    ExpectDamagedOnce(watcher);
  } else {
    EXPECT_TRUE(watcher.Boxes().empty());
  }
}

// APPDATA pointed at a folder of its own for each test; removed and restored afterwards.
class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    savedAppData_.assign(32768, L'\0');
    DWORD n = GetEnvironmentVariableW(L"APPDATA", &savedAppData_[0], 32768);
    hadAppData_ = n != 0;
    savedAppData_.resize(n);
    wchar_t tmp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, tmp);
    root_ = std::wstring(tmp) + L"rimtrace-set-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(counter_++);
    SetEnvironmentVariableW(L"APPDATA", root_.c_str());
    folder_ = root_ + L"\\Rimtrace";
    path_ = folder_ + L"\\Rimtrace.dat";
  }

  void TearDown() override {
    std::wstring from = root_ + L'\0';
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
    SetEnvironmentVariableW(L"APPDATA", hadAppData_ ? savedAppData_.c_str() : nullptr);
  }

  void WriteSettingsFile(const Bytes& bytes) {
    CreateDirectoryW(root_.c_str(), nullptr);
    CreateDirectoryW(folder_.c_str(), nullptr);
    HANDLE f = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    if (!bytes.empty())
      WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
    ASSERT_EQ(written, bytes.size());
  }

  Bytes ReadSettingsFile() const {
    Bytes bytes;
    HANDLE f = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return bytes;
    unsigned char chunk[256];
    DWORD got = 0;
    while (ReadFile(f, chunk, sizeof(chunk), &got, nullptr) && got != 0) {
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    CloseHandle(f);
    return bytes;
  }

  bool SettingsFileExists() const {
    return GetFileAttributesW(path_.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  std::wstring root_;
  std::wstring folder_;
  std::wstring path_;

 private:
  static int counter_;
  std::wstring savedAppData_;
  bool hadAppData_ = false;
};

int SettingsFileTest::counter_ = 0;

TEST_F(SettingsFileTest, WithoutAFileTheContextHasTheDefaultsAndMakesNoFile) {
  MessageBoxWatcher watcher;
  {
    CAppContext context;
    ASSERT_NE(g_pSettings, nullptr);
    EXPECT_EQ(g_pSettings, context.settingsRecord);
    ExpectDefaults(*g_pSettings);
  }
  EXPECT_EQ(g_pSettings, nullptr);
  EXPECT_FALSE(SettingsFileExists());
  EXPECT_TRUE(watcher.Boxes().empty());
}

TEST_F(SettingsFileTest, DefaultFileIsTheDumpOfThisWordSize) {
  CAppContext context;
  context.SaveSettings(CSettingsData());
  Bytes written = ReadSettingsFile();
  EXPECT_EQ(written.size(), kIsX64 ? 65u : 61u);
  EXPECT_EQ(written, Native().defaults);
}

// Our header is the library's own one with the older library version: nothing else may differ.
TEST_F(SettingsFileTest, DiffersFromTheLibrarysOwnArchiveOnlyInTheLibraryVersion) {
  std::ostringstream stream(std::ios_base::binary);
  {
    boost::archive::binary_oarchive ar(stream, 0);
    const CSettingsData record;
    ar << record;
  }
  std::string own = stream.str();
  Bytes library(own.begin(), own.end());
  size_t versionAt = sizeof(size_t) + 22;
  ASSERT_EQ(library.size(), Native().defaults.size());
  EXPECT_EQ(library[versionAt], boost::archive::BOOST_ARCHIVE_VERSION());
  library[versionAt] = 10;
  EXPECT_EQ(library, Native().defaults);
}

TEST_F(SettingsFileTest, ReadsAFileOfTheLibrarysNewerVersion) {
  std::ostringstream stream(std::ios_base::binary);
  {
    boost::archive::binary_oarchive ar(stream, 0);
    CSettingsData record;
    record.tolerance = 0.05;
    record.polylineWidth = 7.5;
    record.polylineColor = 0x00FF00;
    const CSettingsData& saved = record;
    ar << saved;
  }
  std::string own = stream.str();
  WriteSettingsFile(Bytes(own.begin(), own.end()));
  MessageBoxWatcher watcher;
  CAppContext context;
  ExpectRecord(*g_pSettings, 0.05, 7.5, 0x00FF00);
  EXPECT_TRUE(watcher.Boxes().empty());
}

TEST_F(SettingsFileTest, OtherValuesComeBackBitForBit) {
  struct {
    double tolerance;
    double width;
    COLORREF colour;
  } const cases[] = {{0.5, 3.25, 0xFF123456}, {0.1 + 0.2, -1.5, 0}, {1e-300, 0.0, 0xFFFFFFFF}};
  // A longer file from before must be replaced, not overwritten in part.
  WriteSettingsFile(Bytes(200, 0xEE));
  MessageBoxWatcher watcher;
  for (const auto& c : cases) {
    CSettingsData record;
    record.tolerance = c.tolerance;
    record.polylineWidth = c.width;
    record.polylineColor = c.colour;
    {
      CAppContext context;
      context.SaveSettings(record);
    }
    EXPECT_EQ(ReadSettingsFile(), FileOf(Native(), c.tolerance, c.width, c.colour));
    CAppContext context;
    ExpectRecord(*g_pSettings, c.tolerance, c.width, c.colour);
  }
  // Only the file from before was refused.
  ExpectDamagedOnce(watcher);
}

TEST_F(SettingsFileTest, TheOtherWordSizesFileIsDamagedAndLeftAlone) {
  // Not the defaults, so that a file read in spite of its layout would show.
  Bytes other = FileOf(Other(), 0.5, 3.25, 0x123456);
  WriteSettingsFile(other);
  MessageBoxWatcher watcher;
  {
    CAppContext context;
    ExpectDefaults(*g_pSettings);
  }
  ExpectDamagedOnce(watcher);
  EXPECT_EQ(ReadSettingsFile(), other);
}

// A value the engine cannot use counts as a damaged field: that field takes its default,
// the others keep the file's values, and the file is left as it is.
struct UnusableCase {
  const char* name;
  double tolerance;
  double width;
  bool damaged;
};

class UnusableSettingsValueTest : public SettingsFileTest,
                                  public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableSettingsValueTest, GivesTheDefaultForThatField) {
  const UnusableCase& c = GetParam();
  const Bytes file = FileOf(Native(), c.tolerance, c.width, 0x123456);
  WriteSettingsFile(file);
  MessageBoxWatcher watcher;
  {
    CAppContext context;
    const bool toleranceUsable = std::isfinite(c.tolerance) && c.tolerance >= 0;
    ExpectRecord(*g_pSettings, toleranceUsable ? c.tolerance : 0.02,
                 std::isfinite(c.width) ? c.width : 0.1, 0x123456);
  }
  ExpectDamagedOnceOrNone(watcher, c.damaged);
  EXPECT_EQ(ReadSettingsFile(), file);
}

INSTANTIATE_TEST_SUITE_P(
    Values, UnusableSettingsValueTest,
    testing::Values(UnusableCase{"NotANumberTolerance", std::nan(""), 3.25, true},
                    UnusableCase{"InfiniteTolerance", HUGE_VAL, 3.25, true},
                    UnusableCase{"NegativeTolerance", -0.01, 3.25, true},
                    UnusableCase{"NotANumberWidth", 0.5, std::nan(""), true},
                    UnusableCase{"NegativeInfiniteWidth", 0.5, -HUGE_VAL, true},
                    UnusableCase{"BothUnusableIsOneMessage", -HUGE_VAL, HUGE_VAL, true},
                    UnusableCase{"ZeroToleranceIsUsable", 0.0, 3.25, false},
                    UnusableCase{"NegativeWidthIsKept", 0.5, -2.0, false}),
    [](const testing::TestParamInfo<UnusableCase>& info) { return std::string(info.param.name); });

// A file cut short: every field read whole keeps the file's value, all others the value
// they had, never a mixture of bytes.
struct CutCase {
  const char* name;
  int afterHeader;  // bytes kept, counted from the end of the header (negative: inside it)
  int fieldsRead;
  bool damaged;
};

class CutSettingsFileTest : public SettingsFileTest, public testing::WithParamInterface<CutCase> {};

TEST_P(CutSettingsFileTest, KeepsWhatWasReadWhole) {
  const CutCase& c = GetParam();
  Layout layout = Native();
  Bytes file = FileOf(layout, 0.5, 3.25, 0x123456);
  int keep = std::max(0, static_cast<int>(layout.header) + c.afterHeader);
  file.resize(keep);
  WriteSettingsFile(file);
  MessageBoxWatcher watcher;
  {
    CAppContext context;
    ExpectRecord(*g_pSettings, c.fieldsRead >= 1 ? 0.5 : 0.02, c.fieldsRead >= 2 ? 3.25 : 0.1,
                 c.fieldsRead >= 3 ? 0x123456 : 0x5BADFF);
  }
  ExpectDamagedOnceOrNone(watcher, c.damaged);
  EXPECT_EQ(ReadSettingsFile(), file);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, CutSettingsFileTest,
    testing::Values(CutCase{"Empty", -100, 0, true}, CutCase{"InsideSignature", -20, 0, true},
                    CutCase{"InsideByteOrderCheck", -1, 0, true},
                    CutCase{"AfterHeader", 0, 0, true}, CutCase{"InsideClassInfo", 3, 0, true},
                    CutCase{"AfterClassInfo", 5, 0, true}, CutCase{"InsideTolerance", 9, 0, true},
                    CutCase{"AfterTolerance", 13, 1, true}, CutCase{"InsideWidth", 17, 1, true},
                    CutCase{"AfterWidth", 21, 2, true}, CutCase{"InsideColour", 23, 2, true},
                    CutCase{"Whole", 25, 3, false}),
    [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// One header byte changed at a time: each is a file of another kind of machine or library.
struct HeaderCase {
  const char* name;
  int offset;  // after the signature length; negative: inside the length itself
  unsigned char value;
};

class DamagedHeaderTest : public SettingsFileTest,
                          public testing::WithParamInterface<HeaderCase> {};

TEST_P(DamagedHeaderTest, IsRefusedAndTheDefaultsStay) {
  const HeaderCase& c = GetParam();
  Bytes file = FileOf(Native(), 0.5, 3.25, 0x123456);
  file[static_cast<int>(sizeof(size_t)) + c.offset] = c.value;
  WriteSettingsFile(file);
  MessageBoxWatcher watcher;
  {
    CAppContext context;
    ExpectDefaults(*g_pSettings);
  }
  ExpectDamagedOnce(watcher);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DamagedHeaderTest,
    testing::Values(HeaderCase{"SignatureLength", -static_cast<int>(sizeof(size_t)), 21},
                    HeaderCase{"HugeSignatureLength", -1, 0x40}, HeaderCase{"Signature", 0, 'S'},
                    HeaderCase{"NewerLibraryVersion", 22, 19}, HeaderCase{"SizeOfInt", 24, 8},
                    HeaderCase{"SizeOfLong", 25, 8}, HeaderCase{"SizeOfDouble", 27, 4},
                    HeaderCase{"ByteOrder", 28, 0}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, AnotherProgramHoldingTheFileOpenStopsNeitherSaveNorLoad) {
  WriteSettingsFile(Native().defaults);
  HANDLE other = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  CSettingsData record;
  record.tolerance = 0.08;
  {
    CAppContext context;
    EXPECT_NO_THROW(context.SaveSettings(record));
  }
  {
    CAppContext context;
    EXPECT_EQ(g_pSettings->tolerance, 0.08);
  }
  CloseHandle(other);
}

// Places the settings file cannot be written to, whoever runs the test.
struct UnwritableCase {
  const char* name;
  const wchar_t* tail;  // after the test's root folder; nullptr: no path at all
};

class UnwritableSettingsFileTest : public SettingsFileTest,
                                   public testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableSettingsFileTest, SaveThrowsTheArchiveException) {
  CAppContext context;
  // A plain file where a folder should be, and a folder where the file should be.
  std::wstring plain = root_ + L"\\plain";
  HANDLE f = CreateFileW(plain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  CloseHandle(f);
  CreateDirectoryW((root_ + L"\\folder").c_str(), nullptr);
  context.settingsFilePath = GetParam().tail == nullptr ? std::wstring() : root_ + GetParam().tail;
  EXPECT_THROW(context.SaveSettings(CSettingsData()), boost::archive::archive_exception);
  if (!context.settingsFilePath.empty()) {
    DWORD a = GetFileAttributesW(context.settingsFilePath.c_str());
    EXPECT_TRUE(a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY) != 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Places, UnwritableSettingsFileTest,
                         testing::Values(UnwritableCase{"MissingFolder",
                                                        L"\\missing\\Rimtrace.dat"},
                                         UnwritableCase{"FileForFolder", L"\\plain\\Rimtrace.dat"},
                                         UnwritableCase{"FolderForFile", L"\\folder"},
                                         UnwritableCase{"NoPath", nullptr}),
                         [](const testing::TestParamInfo<UnwritableCase>& info) {
                           return std::string(info.param.name);
                         });

struct ColourCase {
  COLORREF value;
  unsigned red, green, blue;
};

class AcCmColorTest : public testing::TestWithParam<ColourCase> {};

TEST_P(AcCmColorTest, TakesTheThreeLowBytes) {
  CSettingsData record;
  record.polylineColor = GetParam().value;
  AcCmColor colour = record.GetAcCmColor();
  EXPECT_TRUE(colour.isByColor());
  EXPECT_EQ(colour.red(), GetParam().red);
  EXPECT_EQ(colour.green(), GetParam().green);
  EXPECT_EQ(colour.blue(), GetParam().blue);
}

INSTANTIATE_TEST_SUITE_P(Values, AcCmColorTest,
                         testing::Values(ColourCase{0x5BADFF, 0xFF, 0xAD, 0x5B},
                                         ColourCase{0xFF123456, 0x56, 0x34, 0x12},
                                         ColourCase{0, 0, 0, 0}));

}  // namespace
