#pragma once
// Drawing files on disk: what OPEN on the command line and DXFOUT do.
#include <string>

#include "dbmain.h"

namespace dxf {

// A new database from the file, or nullptr when the file cannot be read or is damaged;
// a damaged file is refused whole. messages receives the lines for the command line
// (the damage with its line, what was skipped, what was let pass, handles that had to
// change).
AcDbDatabase* OpenDxfFile(const std::wstring& path, std::wstring& messages);

// Same for bytes already in memory (tests).
AcDbDatabase* OpenDxfBytes(const std::string& bytes, std::wstring& messages);

// Writes the database; false, with the reason in messages, when the file cannot be written.
bool SaveDxfFile(AcDbDatabase* db, const std::wstring& path, std::wstring& messages);

// The file's text for a database.
std::string DxfText(AcDbDatabase* db);

}  // namespace dxf
