// The module entry and AutoCAD's application messages. Nothing here runs under the loader
// lock but the handle and the ATL module object: COM, the common controls and GDI+ are
// started when AutoCAD sends kInitAppMsg.
#include "ModuleEntry.h"

#include <objbase.h>
// after objbase.h
#include <atlbase.h>
#include <commctrl.h>

#include "CommandMain.h"
#include "GdiPlusBitmap.h"
#include "ModuleInstance.h"
#include "accmd.h"
#include "rxdlinkr.h"
#include "rxregsvc.h"

ATL::CComModule _Module;
ULONG_PTR g_gdiplusToken = 0;

namespace {

const ACHAR* const kCommandGroup = ACRX_T("QVRN_RIMTRACE");
const ACHAR* const kGlobalName = ACRX_T("_RIMTRACE");
const ACHAR* const kLocalName = ACRX_T("RIMTRACE");

// The class of AutoCAD's command stack. Releases 17 and 18 do not export its descriptor:
// it is found by name once and kept.
AcRxClass* CommandStackClass() {
#if ARX_RELEASE <= 18
  static AcRxClass* found = nullptr;
  if (found == nullptr) {
    AcRxDictionary* classes = AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY));
    if (classes != nullptr) found = AcRxClass::cast(classes->at(ACRX_T("AcEdCommandStack")));
  }
  return found;
#else
  return AcEdCommandStack::desc();
#endif
}

AcEdCommandStack* CommandStack() {
  AcRxObject* stack = acrxSysRegistry()->at(ACRX_COMMAND_DOCK);
  AcRxClass* cls = CommandStackClass();
  if (stack == nullptr || cls == nullptr || !stack->isKindOf(cls)) return nullptr;
  return static_cast<AcEdCommandStack*>(stack);
}

void InitApplication(void* pkt) {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  Gdiplus::GdiplusStartupInput gdiplus;
  Gdiplus::GdiplusStartup(&g_gdiplusToken, &gdiplus, nullptr);
  AcRxObject* linker = acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER);
  if (linker != nullptr && linker->isKindOf(AcRxDynamicLinker::desc())) {
    // Unloadable later, and content with several drawings open.
    static_cast<AcRxDynamicLinker*>(linker)->unlockApplication(pkt);
    static_cast<AcRxDynamicLinker*>(linker)->registerAppMDIAware(pkt);
  }
  RegisterCommands();
}

void UnloadApplication() {
  UnregisterCommands();
  if (g_gdiplusToken != 0) Gdiplus::GdiplusShutdown(g_gdiplusToken);
  g_gdiplusToken = 0;
}

}  // namespace

void RegisterCommands() {
  AcEdCommandStack* stack = CommandStack();
  if (stack == nullptr) return;
  stack->addCommand(kCommandGroup, kGlobalName, kLocalName, ACRX_CMD_MODAL, &CommandMain, nullptr,
                    -1, g_hInstance, nullptr);
}

void UnregisterCommands() {
  AcEdCommandStack* stack = CommandStack();
  if (stack == nullptr) return;
  stack->removeGroup(kCommandGroup);
}

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      InitApplication(pkt);
      break;
    case AcRx::kUnloadAppMsg:
      UnloadApplication();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    _Module.Init(nullptr, hInstance);
    g_hInstance = hInstance;
  } else if (reason == DLL_PROCESS_DETACH) {
    _Module.Term();
  }
  return TRUE;
}
