// Releases 17 and 18 keep the selection functions and the main window in the host program,
// so the runner compiles them in. The engine and the core, built as for a module, call
// them through import pointers; these are the pointers, set to the runner's own functions.
#include "acedads.h"

#if ARX_RELEASE <= 18

// The import pointer of a C function: "__imp_" and the function's symbol.
#if defined(_WIN64)
#define RUNNER_IMPORT_POINTER(name) "__imp_" #name
#else
#define RUNNER_IMPORT_POINTER(name) "__imp__" #name
#endif

extern "C" {
void* runnerImportSSGet __asm__(RUNNER_IMPORT_POINTER(acedSSGet)) =
    reinterpret_cast<void*>(&acedSSGet);
void* runnerImportSSFree __asm__(RUNNER_IMPORT_POINTER(acedSSFree)) =
    reinterpret_cast<void*>(&acedSSFree);
void* runnerImportSSLength __asm__(RUNNER_IMPORT_POINTER(acedSSLength)) =
    reinterpret_cast<void*>(&acedSSLength);
void* runnerImportSSName __asm__(RUNNER_IMPORT_POINTER(acedSSName)) =
    reinterpret_cast<void*>(&acedSSName);
void* runnerImportMainWnd __asm__(RUNNER_IMPORT_POINTER(adsw_acadMainWnd)) =
    reinterpret_cast<void*>(&adsw_acadMainWnd);
}

#endif
