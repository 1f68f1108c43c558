#pragma once
// AutoCAD colour index to RGB, as the drawing window and PNGOUT show colours on their
// black background.
#include <windows.h>

#include "dbcolor.h"

// 1 to 255; anything else gives white (7).
COLORREF AciToRgb(int index);

// An entity's colour as shown: by layer takes the layer's, by block the insert's.
COLORREF ResolveColor(const AcCmColor& color, COLORREF layerColor, COLORREF blockColor);
