// A tiny ObjectARX module of the tests: binds to its release's libraries the way the
// product does and adds two commands: PROBE prints what it sees; PROBESEL selects, prints
// the handles it got and appends a line to model space under the document lock, from a
// thread of its own as the product's engine does; PROBEWIN counts what the host's main
// window shows.
#include <windows.h>

#include <string>
#include <thread>

#include "accmd.h"
#include "acedads.h"
#include "acge.h"
#include "acutads.h"
#include "axlock.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "dbxutil.h"
#include "rxdefs.h"
#include "rxdlinkr.h"

namespace {
HINSTANCE g_module = nullptr;

AcEdCommandStack* CommandStack() {
  AcRxObject* stack = acrxSysRegistry()->at(ACRX_COMMAND_DOCK);
#if ARX_RELEASE <= 18
  AcRxClass* cls = AcRxClass::cast(acrxClassDictionary->at(L"AcEdCommandStack"));
#else
  AcRxClass* cls = AcEdCommandStack::desc();
#endif
  return (stack != nullptr && cls != nullptr && stack->isKindOf(cls))
             ? static_cast<AcEdCommandStack*>(stack)
             : nullptr;
}

void Probe() {
  ads_name ss = {0, 0};
  const ACHAR* prompts[2] = {L"Select objects:", L""};
  int rc = acedSSGet(L":$", prompts, nullptr, nullptr, ss);
  Adesk::Int32 n = 0;
  if (rc == RTNORM) {
    acedSSLength(ss, &n);
    acedSSFree(ss);
  }
  AcGePoint3d a(0, 0, 0);
  AcGePoint3d b(3, 4, 0);
  double quarter = AcGeVector3d::kXAxis.angleTo(AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
  acutPrintf(L"\nprobe: release %d, %s, main window %s, distance %g, angle %.4f, selection %d (%d)\n",
             ARX_RELEASE, L"wide text", adsw_acadMainWnd() != nullptr ? L"yes" : L"no",
             a.distanceTo(b), quarter, rc, static_cast<int>(n));
}
std::wstring HandleText(AcDbObjectId id) {
  ACHAR buf[17] = {0};
  id.handle().getIntoAsciiBuffer(buf, 17);
  return buf;
}

// A red line below the drawing, as long as the selection was; its handle, or an empty text.
std::wstring AppendLine(int length) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcAxDocLock lock(db);
  if (lock.lockStatus() != Acad::eOk) return std::wstring();
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return std::wstring();
  AcDbBlockTableRecord* model = nullptr;
  Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForWrite);
  table->close();
  if (es != Acad::eOk) return std::wstring();
  auto* line = new AcDbLine(AcGePoint3d(0, -1, 0), AcGePoint3d(length, -1, 0));
  line->setColorIndex(1);
  AcDbObjectId id;
  std::wstring handle;
  if (model->appendAcDbEntity(id, line) == Acad::eOk) {
    handle = HandleText(id);
    line->close();
  } else {
    delete line;
  }
  model->close();
  return handle;
}

void ProbeSelect() {
  ads_name ss = {0, 0};
  const ACHAR* prompts[2] = {L"Select objects:", L""};
  int rc = acedSSGet(L":$", prompts, nullptr, nullptr, ss);
  Adesk::Int32 n = 0;
  std::wstring handles;
  if (rc == RTNORM) {
    acedSSLength(ss, &n);
    for (Adesk::Int32 i = 0; i < n; ++i) {
      ads_name name = {0, 0};
      AcDbObjectId id;
      if (acedSSName(ss, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk) {
        handles += L" " + HandleText(id);
      }
    }
    acedSSFree(ss);
  }
  acutPrintf(L"\nprobesel: rc %d, %d selected:%s\n", rc, static_cast<int>(n), handles.c_str());
  if (rc != RTNORM) return;
  std::wstring appended;
  std::thread worker([&] { appended = AppendLine(static_cast<int>(n)); });
  worker.join();
  acutPrintf(L"probesel: appended LINE %s\n", appended.empty() ? L"(none)" : appended.c_str());
}
// What the host's main window shows: its client area printed into a bitmap of our own.
void ProbeWindow() {
  HWND wnd = adsw_acadMainWnd();
  RECT rc = {0, 0, 0, 0};
  if (wnd == nullptr || !GetClientRect(wnd, &rc) || rc.right <= 0 || rc.bottom <= 0) {
    acutPrintf(L"\nprobewin: no window\n");
    return;
  }
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = rc.right;
  info.bmiHeader.biHeight = -rc.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, dib);
  SendMessageW(wnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  GdiFlush();
  long red = 0, lit = 0;
  const DWORD* px = static_cast<const DWORD*>(bits);
  for (long i = 0; i < static_cast<long>(rc.right) * rc.bottom; ++i) {
    DWORD c = px[i] & 0xFFFFFF;
    if (c != 0) ++lit;
    if (c == 0xFF0000) ++red;  // BGRA in memory: red is the high byte of the three
  }
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
  acutPrintf(L"\nprobewin: %ldx%ld, %ld red, %ld lit\n", static_cast<long>(rc.right),
             static_cast<long>(rc.bottom), red, lit);
}
}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_module = instance;
  return TRUE;
}

extern "C" __declspec(dllexport) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  if (msg == AcRx::kInitAppMsg) {
    AcRxObject* linker = acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER);
    if (linker != nullptr && linker->isKindOf(AcRxDynamicLinker::desc())) {
      static_cast<AcRxDynamicLinker*>(linker)->unlockApplication(pkt);
      static_cast<AcRxDynamicLinker*>(linker)->registerAppMDIAware(pkt);
    }
    if (AcEdCommandStack* stack = CommandStack()) {
      stack->addCommand(L"ARX_PROBE", L"_PROBE", L"PROBE", ACRX_CMD_MODAL, &Probe, nullptr, -1,
                        g_module);
      stack->addCommand(L"ARX_PROBE", L"_PROBESEL", L"PROBESEL", ACRX_CMD_MODAL, &ProbeSelect, nullptr,
                        -1, g_module);
      stack->addCommand(L"ARX_PROBE", L"_PROBEWIN", L"PROBEWIN", ACRX_CMD_MODAL, &ProbeWindow, nullptr,
                        -1, g_module);
    }
    acutPrintf(L"\nprobe loaded\n");
  } else if (msg == AcRx::kUnloadAppMsg) {
    if (AcEdCommandStack* stack = CommandStack()) stack->removeGroup(L"ARX_PROBE");
    acutPrintf(L"\nprobe unloaded\n");
  }
  return AcRx::kRetOK;
}
