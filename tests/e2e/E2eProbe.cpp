// A small ObjectARX module of the end-to-end tests, loaded before the plug-in. When the
// host's environment names a file in RIMTRACE_E2E_PID_FILE, it writes the host's process id
// there at load, so that the UI driver looks at that process's windows only; a folder in
// RIMTRACE_E2E_APPDATA becomes the process's APPDATA (Wine sets its own), so the plug-in's
// settings file is the test's. Its command
// E2ECHECK prints what a finished command must leave behind: the live temporary entities
// (entities of no database) and the threads of the host process.
#include <windows.h>
// after windows.h
#include <tlhelp32.h>

#include <cstdio>

#include "accmd.h"
#include "acutads.h"
#include "dbmain.h"
#include "rxdefs.h"
#include "rxdlinkr.h"

namespace {

const ACHAR* const kGroup = ACRX_T("RIMTRACE_E2E_PROBE");

AcEdCommandStack* CommandStack() {
  AcRxObject* stack = acrxSysRegistry()->at(ACRX_COMMAND_DOCK);
#if ARX_RELEASE <= 18
  AcRxDictionary* classes = AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY));
  AcRxClass* cls =
      classes != nullptr ? AcRxClass::cast(classes->at(ACRX_T("AcEdCommandStack"))) : nullptr;
#else
  AcRxClass* cls = AcEdCommandStack::desc();
#endif
  return stack != nullptr && cls != nullptr && stack->isKindOf(cls)
             ? static_cast<AcEdCommandStack*>(stack)
             : nullptr;
}

int ThreadsOfThisProcess() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int n = 0;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++n;
    entry.dwSize = sizeof(entry);
  }
  CloseHandle(snapshot);
  return n;
}

void Check() {
  acutPrintf(L"\ne2e: temporary entities %ld, threads %d\n", arxLiveTemporaryEntities(),
             ThreadsOfThisProcess());
}

void SetAppData() {
  wchar_t folder[MAX_PATH] = {};
  DWORD n = GetEnvironmentVariableW(L"RIMTRACE_E2E_APPDATA", folder, MAX_PATH);
  if (n != 0 && n < MAX_PATH) SetEnvironmentVariableW(L"APPDATA", folder);
}

void WriteProcessId() {
  wchar_t path[MAX_PATH] = {};
  DWORD n = GetEnvironmentVariableW(L"RIMTRACE_E2E_PID_FILE", path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  FILE* file = _wfopen(path, L"w");
  if (file == nullptr) return;
  fprintf(file, "%lu\n", static_cast<unsigned long>(GetCurrentProcessId()));
  fclose(file);
}

}  // namespace

extern "C" __declspec(dllexport) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  if (msg == AcRx::kInitAppMsg) {
    AcRxObject* linker = acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER);
    if (linker != nullptr && linker->isKindOf(AcRxDynamicLinker::desc())) {
      static_cast<AcRxDynamicLinker*>(linker)->unlockApplication(pkt);
    }
    if (AcEdCommandStack* stack = CommandStack()) {
      stack->addCommand(kGroup, ACRX_T("E2ECHECK"), ACRX_T("E2ECHECK"), ACRX_CMD_MODAL, &Check);
    }
    SetAppData();
    WriteProcessId();
  } else if (msg == AcRx::kUnloadAppMsg) {
    if (AcEdCommandStack* stack = CommandStack()) stack->removeGroup(kGroup);
  }
  return AcRx::kRetOK;
}
