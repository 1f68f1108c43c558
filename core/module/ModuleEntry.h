#pragma once
// The module's entry points: AutoCAD's application messages and the command registration.
#include <windows.h>

#include "rxdefs.h"

// The command "QVRN_RIMTRACE" / "_RIMTRACE" / "RIMTRACE" on AutoCAD's command stack.
void RegisterCommands();
// Removes the command group again.
void UnregisterCommands();

// The token of GdiplusStartup, for GdiplusShutdown.
extern ULONG_PTR g_gdiplusToken;

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt);
