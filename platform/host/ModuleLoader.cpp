#include "ModuleLoader.h"

#include <cwctype>

#include "CommandLine.h"
#include "arxhost.h"
#include "rxdefs.h"

namespace {

std::wstring BaseNameUpper(const std::wstring& path) {
  std::size_t slash = path.find_last_of(L"\\/");
  std::wstring name = path.substr(slash == std::wstring::npos ? 0 : slash + 1);
  for (auto& c : name) c = static_cast<wchar_t>(std::towupper(c));
  return name;
}

std::wstring SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring out = text != nullptr ? text : L"";
  if (text != nullptr) LocalFree(text);
  while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r' || out.back() == L'.')) out.pop_back();
  return out.empty() ? out : out + L", ";
}

}  // namespace

ModuleLoader::~ModuleLoader() { UnloadAll(); }

ModuleLoader::EntryPoint ModuleLoader::EntryOf(HMODULE module) {
  return reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(module, "acrxEntryPoint")));
}

bool ModuleLoader::Load(const std::wstring& path) {
  if (path.empty()) return false;
  for (const auto& m : m_modules) {
    if (BaseNameUpper(m.path) == BaseNameUpper(path)) {
      HostPrint(L"\n" + path + L" is already loaded.\n");
      return false;
    }
  }
  HMODULE module = LoadLibraryW(path.c_str());
  if (module == nullptr) {
    DWORD error = GetLastError();
    HostPrint(L"\nUnable to load " + path + L": " + SystemMessage(error) + L"error " +
              std::to_wstring(error) + L".\n");
    return false;
  }
  EntryPoint entry = EntryOf(module);
  if (entry == nullptr) {
    HostPrint(L"\n" + path + L" is not an ObjectARX module: it has no acrxEntryPoint.\n");
    FreeLibrary(module);
    return false;
  }
  m_modules.push_back({path, module});
  if (entry(AcRx::kInitAppMsg, module) == AcRx::kRetError) {
    HostPrint(L"\n" + path + L" failed to initialize and was unloaded.\n");
    m_modules.pop_back();
    arxHostForgetApp(module);
    FreeLibrary(module);
    return false;
  }
  HostPrint(L"\n" + path + L" loaded.\n");
  return true;
}

void ModuleLoader::Release(std::size_t index) {
  HMODULE module = m_modules[index].handle;
  std::wstring path = m_modules[index].path;
  m_modules.erase(m_modules.begin() + static_cast<std::ptrdiff_t>(index));
  if (EntryPoint entry = EntryOf(module)) entry(AcRx::kUnloadAppMsg, module);
  arxHostForgetApp(module);
  FreeLibrary(module);
  HostPrint(L"\n" + path + L" unloaded.\n");
}

bool ModuleLoader::Unload(const std::wstring& path) {
  for (std::size_t i = 0; i < m_modules.size(); ++i) {
    if (BaseNameUpper(m_modules[i].path) != BaseNameUpper(path)) continue;
    if (!arxHostIsAppUnlocked(m_modules[i].handle)) {
      HostPrint(L"\nUnable to unload " + path + L": the application is locked.\n");
      return false;
    }
    Release(i);
    return true;
  }
  HostPrint(L"\n" + path + L" is not loaded.\n");
  return false;
}

void ModuleLoader::UnloadAll() {
  while (!m_modules.empty()) Release(m_modules.size() - 1);
}

void ModuleLoader::List() const {
  HostPrint(L"\nLoaded ObjectARX modules:\n");
  for (const auto& m : m_modules) HostPrint(L"  " + m.path + L"\n");
}
