// acad.exe, the stand-in AutoCAD: [DRAWING.dxf] [/b SCRIPT], or /test DLL [args] to run
// a test module's RunTests inside the host.
#include <windows.h>

#include <cwctype>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "HostSession.h"
#include "MainWindow.h"
#include "SelectionPrompt.h"
#include "arxhost.h"

namespace {

// Used for comparing switches without regard to case, so /b and /B or /test and /TEST are the
// same.
std::wstring Upper(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

int RunTestModule(const std::vector<std::wstring>& args) {
  HMODULE module = LoadLibraryW(args[0].c_str());
  if (module == nullptr) {
    HostPrint(L"Unable to load test module " + args[0] + L" (error " + std::to_wstring(GetLastError()) +
              L")\n");
    return 2;
  }
  typedef int (*RunTests)(int argc, wchar_t** argv);
  auto run = reinterpret_cast<RunTests>(reinterpret_cast<void*>(GetProcAddress(module, "RunTests")));
  if (run == nullptr) {
    HostPrint(L"Test module " + args[0] + L" has no RunTests\n");
    FreeLibrary(module);
    return 2;
  }
  // The module gets writable wchar_t pointers, so they point into copies owned here, which outlive
  // the call. As for a usual main, the list ends in a null pointer that argc does not count, and
  // argv[0] is the module's path.
  std::vector<std::wstring> copies(args);
  std::vector<wchar_t*> argv;
  for (auto& a : copies) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  int rc = run(static_cast<int>(copies.size()), argv.data());
  // Unloaded only after run has returned, because its code lies in the module.
  FreeLibrary(module);
  return rc;
}

int RunHost(const std::vector<std::wstring>& args) {
  std::wstring script, drawing;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (Upper(args[i]) == L"/B") {
      if (i + 1 >= args.size()) {
        HostPrint(L"usage: acad [DRAWING.dxf] [/b SCRIPT]\n");
        return 2;
      }
      // The argument after /b is the script whatever it looks like; the extra step of i keeps it
      // from being read as a drawing too.
      script = args[++i];
    } else if (!args[i].empty() && args[i][0] == L'/' && args[i].size() <= 3) {
      // Up to three characters count as a switch, so /x is ignored here while a longer path such
      // as /tmp/a.dxf goes on to be the drawing.
      HostPrint(L"Ignoring the unknown switch " + args[i] + L".\n");
    } else if (drawing.empty()) {
      drawing = args[i];
    } else {
      HostPrint(L"usage: acad [DRAWING.dxf] [/b SCRIPT]\n");
      return 2;
    }
  }
  CommandLine input(script);
  if (!input.ok()) {
    HostPrint(L"Cannot open script " + script + L"\n");
    return 1;
  }
  // The prompt keeps a pointer to a local. The inner block ends the session, which was built on
  // input too, and the pointer is cleared afterwards, before input goes out of scope.
  InstallSelectionPrompt(&input);
  int rc;
  {
    HostSession session(input);
    if (drawing.empty()) {
      session.NewDrawing();
    } else {
      session.OpenDrawing(drawing);
    }
    rc = session.Run();
  }
  InstallSelectionPrompt(nullptr);
  return rc;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // A module that does not load is reported on the command line, never in a system box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX);
  // The program's own name is dropped, so args[0] is the first real argument; /test is recognised
  // only there.
  std::vector<std::wstring> args(argv + 1, argv + argc);
  HWND mainWnd = CreateHostMainWindow(GetModuleHandleW(nullptr), ARX_RELEASE);
  arxHostSetMainWnd(mainWnd);

  int rc = 0;
  if (!args.empty() && Upper(args[0]) == L"/TEST") {
    if (args.size() < 2) {
      HostPrint(L"usage: acad /test MODULE [arguments]\n");
      rc = 2;
    } else {
      rc = RunTestModule(std::vector<std::wstring>(args.begin() + 1, args.end()));
    }
  } else {
    rc = RunHost(args);
  }
  // The host lets go of the window before it is destroyed, so it is not left with a dead handle.
  arxHostSetMainWnd(nullptr);
  if (mainWnd != nullptr) DestroyWindow(mainWnd);
  return rc;
}
