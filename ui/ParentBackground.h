#pragma once
#include <windows.h>

// A pattern brush holding the pixels that the source window's own background painting
// (WM_ERASEBKGND, then WM_PRINTCLIENT) produces under the child window. A control fills its
// client rectangle from (0,0) with it, so the pattern lines up with the window under it.
// The caller owns the brush; null when the capture failed.
HBRUSH CreateParentBackgroundBrush(HWND child, HWND source);

// Deletes a cached background brush, if there is one; the handle is cleared only when the
// deletion succeeded.
void DropBackgroundBrush(HBRUSH& brush);
