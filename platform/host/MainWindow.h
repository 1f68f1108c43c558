#pragma once
// The host's main window: owner of the modules' dialogs and message boxes, and a view of
// the drawing's model space zoomed to its extents.
#include <windows.h>

#include <string>

#include "dbmain.h"

HWND CreateHostMainWindow(HINSTANCE instance, int release);

// The drawing the window shows (null: none) and its name for the title.
void SetHostDrawing(AcDbDatabase* db, const std::wstring& name);

// Takes a new picture of the drawing. Main thread, while no command works on the drawing;
// while a command runs, the window's own timer notices appended objects.
void RefreshHostDrawing();
