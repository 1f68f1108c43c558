#pragma once
// Writes a Drawing as an ASCII DXF file with the tables, blocks and objects other
// programs expect of its version (AC1021 and later: UTF-8 text). Handles the drawing
// gives are kept; the file's own bookkeeping objects get handles from the drawing's
// handle seed up, and $HANDSEED is written past all of them.
#include <string>

#include "DxfDrawing.h"

namespace dxf {

std::string WriteDxf(const Drawing& drawing);

// The shortest text that reads back as the same double.
std::string FormatReal(double value);

}  // namespace dxf
