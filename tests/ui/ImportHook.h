#pragma once
// Puts a function of the test's own into one slot of a module's import table, for as long as
// the object lives: the product code linked into the test module then calls it instead of
// the system's function (for instance ShellExecuteW, so that no test opens a browser).
#include <windows.h>

#include <cstring>

class ImportHook {
 public:
  ImportHook(HMODULE module, const char* dll, const char* function, void* replacement) {
    auto* base = reinterpret_cast<BYTE*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0) return;
    HMODULE target = GetModuleHandleA(dll);
    void* real =
        target != nullptr ? reinterpret_cast<void*>(GetProcAddress(target, function)) : nullptr;
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
         imp->Name != 0 && m_slot == nullptr; ++imp) {
      if (_stricmp(reinterpret_cast<const char*>(base + imp->Name), dll) != 0) continue;
      auto* iat = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
      auto* names = imp->OriginalFirstThunk != 0
                        ? reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk)
                        : nullptr;
      for (int i = 0; iat[i].u1.Function != 0; ++i) {
        bool match;
        if (names != nullptr) {
          match = !IMAGE_SNAP_BY_ORDINAL(names[i].u1.Ordinal) &&
                  std::strcmp(reinterpret_cast<const char*>(reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(
                                                                base + names[i].u1.AddressOfData)
                                                                ->Name),
                              function) == 0;
        } else {
          match = real != nullptr && reinterpret_cast<void*>(iat[i].u1.Function) == real;
        }
        if (match) {
          m_slot = reinterpret_cast<void**>(&iat[i].u1.Function);
          break;
        }
      }
    }
    if (m_slot != nullptr) {
      m_original = Swap(replacement);
    }
  }
  ~ImportHook() {
    if (m_slot != nullptr) Swap(m_original);
  }
  ImportHook(const ImportHook&) = delete;
  ImportHook& operator=(const ImportHook&) = delete;

  bool installed() const { return m_slot != nullptr; }
  void* original() const { return m_original; }

 private:
  void* Swap(void* value) {
    DWORD old = 0;
    VirtualProtect(m_slot, sizeof(void*), PAGE_READWRITE, &old);
    void* previous = *m_slot;
    *m_slot = value;
    VirtualProtect(m_slot, sizeof(void*), old, &old);
    return previous;
  }

  void** m_slot = nullptr;
  void* m_original = nullptr;
};
