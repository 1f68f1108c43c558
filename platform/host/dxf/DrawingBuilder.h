#pragma once
// Turns a Drawing read from a file into a new database, and a database back into a
// Drawing for the writer.
#include <string>
#include <vector>

#include "DxfDrawing.h"
#include "DxfError.h"
#include "dbmain.h"

namespace dxf {

// What the database could not take as the file had it, for the command line.
struct BuildReport {
  std::vector<std::wstring> notes;
  // Curves of no extent the database cannot hold (an arc of radius 0, an ellipse without
  // an axis, a spline through coincident fit points): left out, counted.
  int degenerateSkipped = 0;
};

// A new database that the caller owns. Entities keep the handles of the file; an entity
// whose handle the new database already uses (by one of its own default objects) gets a
// new one, with a note. Throws DxfError (with the entity's line) when the database
// refuses an entity; nothing is left behind then.
AcDbDatabase* BuildDatabase(const Drawing& drawing, BuildReport& report);

// Everything the writer needs from a database: layers, blocks, model and paper space.
// Entities of classes the writer does not know are counted in skippedEntities.
Drawing ExportDatabase(AcDbDatabase* db);

// The DXF version that each release writes.
const char* ReleaseDxfVersion(int release);

}  // namespace dxf
