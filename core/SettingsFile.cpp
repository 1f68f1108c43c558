// The settings file: a binary archive holding one CSettingsData.
#include <share.h>
#include <windows.h>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/basic_archive.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/cstdint.hpp>
#include <boost/filesystem.hpp>
#include <cstdio>
#include <cstring>
#include <ext/stdio_filebuf.h>
#include <memory>
#include <string>

#include "AppContext.h"
#include "SettingsData.h"
#include "ShowMessage.h"

namespace {

// Boost 1.74 would write its own library version, 18. Our file has always carried the
// header of version 10, which 1.74 still reads, so the header is written and checked
// here and only the record goes through the archive.
const boost::uint16_t kFileLibraryVersion = 10;

using FilePtr = std::unique_ptr<FILE, int (*)(FILE*)>;

// Shared both ways, so that another program holding the file open does not stop us.
FilePtr OpenShared(const std::wstring& path, const wchar_t* mode) {
  return FilePtr(_wfsopen(path.c_str(), mode, _SH_DENYNO), &fclose);
}

void WriteHeader(boost::archive::binary_oarchive& ar) {
  const char* signature = boost::archive::BOOST_ARCHIVE_SIGNATURE();
  const std::size_t length = std::strlen(signature);
  ar.save_binary(&length, sizeof(length));
  ar.save_binary(signature, length);
  ar.save_binary(&kFileLibraryVersion, sizeof(kFileLibraryVersion));
  const unsigned char sizes[] = {sizeof(int), sizeof(long), sizeof(float), sizeof(double)};
  ar.save_binary(sizes, sizeof(sizes));
  const int byteOrder = 1;
  ar.save_binary(&byteOrder, sizeof(byteOrder));
}

// The checks the archive makes on its own header. False when the header is refused; a
// file that ends inside it throws the archive's stream error.
bool ReadHeader(boost::archive::binary_iarchive& ar) {
  const char* signature = boost::archive::BOOST_ARCHIVE_SIGNATURE();
  const std::size_t expected = std::strlen(signature);
  // The length is checked before any text is read: in a file of the other word size it
  // is another number, and nothing may be sized by it.
  std::size_t length = 0;
  ar.load_binary(&length, sizeof(length));
  if (length != expected) return false;
  std::string text(expected, '\0');
  ar.load_binary(&text[0], expected);
  if (text != signature) return false;

  boost::uint16_t version = 0;
  ar.load_binary(&version, sizeof(version));
  if (version > boost::archive::BOOST_ARCHIVE_VERSION()) return false;
  // The record is then read as a file of that version is laid out.
  ar.set_library_version(boost::serialization::library_version_type(version));

  const unsigned char native[] = {sizeof(int), sizeof(long), sizeof(float), sizeof(double)};
  unsigned char sizes[sizeof(native)] = {};
  ar.load_binary(sizes, sizeof(sizes));
  if (std::memcmp(sizes, native, sizeof(native)) != 0) return false;
  int byteOrder = 0;
  ar.load_binary(&byteOrder, sizeof(byteOrder));
  return byteOrder == 1;
}

}  // namespace

void CAppContext::LoadSettings(CSettingsData& record) {
  // No folder, no file: the defaults stay.
  if (settingsFilePath.empty()) return;
  bool damaged = false;
  try {
    boost::filesystem::path path(settingsFilePath);
    if (boost::filesystem::status(path).type() == boost::filesystem::file_not_found) return;
    FilePtr file = OpenShared(settingsFilePath, L"rb");
    // A file that exists but will not open reads as empty, and the archive refuses it.
    __gnu_cxx::stdio_filebuf<char> buffer(file.get(), std::ios_base::in | std::ios_base::binary);
    boost::archive::binary_iarchive ar(buffer, boost::archive::no_header);
    if (ReadHeader(ar)) {
      ar >> record;
    } else {
      damaged = true;
    }
  } catch (const boost::archive::archive_exception&) {
    damaged = true;
  } catch (...) {
    OutputDebugStringW(L"\n...Error....");
  }
  // A value the engine cannot use counts as a damaged field: its default takes its place.
  if (record.ReplaceUnusableFields()) damaged = true;
  // Shown after the file is closed; the file itself is left as it is.
  if (damaged) ShowMessage(L"Settings file is damaged!");
}

// Throws the archive's exception when the file cannot be opened or written; the callers
// catch it.
void CAppContext::SaveSettings(CSettingsData record) {
  FilePtr file = OpenShared(settingsFilePath, L"wb");
  // Unbuffered: every write reaches the file at once, so a failing one is seen by the
  // archive instead of being lost in a flush at close.
  __gnu_cxx::stdio_filebuf<char> buffer(file.get(), std::ios_base::out | std::ios_base::binary, 1);
  boost::archive::binary_oarchive ar(buffer, boost::archive::no_header);
  WriteHeader(ar);
  const CSettingsData& saved = record;
  ar << saved;
}
