#pragma once
// Loads ObjectARX modules and sends them the application messages.
#include <windows.h>

#include <string>
#include <vector>

class ModuleLoader {
 public:
  ~ModuleLoader();
  // Prints what went wrong and returns false when the module does not load, has no
  // acrxEntryPoint or refuses kInitAppMsg; nothing of it stays loaded then.
  bool Load(const std::wstring& path);
  // A module that has not unlocked itself stays loaded, as in AutoCAD.
  bool Unload(const std::wstring& path);
  // Every module, last loaded first, locked or not: the host is ending.
  void UnloadAll();
  void List() const;

 private:
  struct Module {
    std::wstring path;
    HMODULE handle;
  };
  typedef int (*EntryPoint)(int msg, void* pkt);
  static EntryPoint EntryOf(HMODULE module);
  void Release(std::size_t index);
  std::vector<Module> m_modules;
};
