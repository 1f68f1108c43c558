#pragma once
// Reads an ASCII DXF file into a Drawing. The whole file is checked before anything is
// used: the first damage (a bad group code or value, a truncation, a wrong count, a
// missing section end) throws DxfError with its line, and the caller then discards the
// drawing. Sections, tables and entities the host does not hold are skipped and counted
// in the Drawing; so are the flaws that lose nothing the host holds (a pointer that is
// not a handle, a handle that an earlier object has).
#include <string_view>

#include "DxfDrawing.h"
#include "DxfError.h"

namespace dxf {

// Throws DxfError.
Drawing ReadDxf(std::string_view bytes);

}  // namespace dxf
