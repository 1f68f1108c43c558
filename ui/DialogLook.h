#pragma once
// Pieces of look that the settings and About dialogs share.
#include <windows.h>

class GResource;

// The dialog's own font with its weight raised by 700; the caller owns it. Null when the
// dialog has no font or the font cannot be made.
HFONT CreateBoldDialogFont(HWND dialog);

// Makes a 32-bit premultiplied GDI bitmap of the skin's image (transparent background) and
// stores it in bitmap, deleting a different one held there. An empty skin leaves bitmap
// as it is.
void ReplaceSkinBitmap(HBITMAP& bitmap, const GResource* skin);

// The right edge of a child window, in the dialog's client coordinates.
int ChildRightEdge(HWND dialog, HWND child);

// The two background panes: g_hbrLeftPane left of splitX, g_hbrRightPane from there on,
// over the whole height of client.
void FillPanes(HDC dc, const RECT& client, int splitX);
