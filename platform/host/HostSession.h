#pragma once
// One run of the host: the open drawing (the working database), the loaded modules and
// the command loop.
#include <memory>
#include <string>

#include "CommandLine.h"
#include "ModuleLoader.h"
#include "dbmain.h"

class HostSession {
 public:
  explicit HostSession(CommandLine& input);
  ~HostSession();

  // Opens a DXF drawing; a file that cannot be read or is damaged leaves a new, empty
  // drawing open instead. False then.
  bool OpenDrawing(const std::wstring& path);
  void NewDrawing();

  // Commands until QUIT or the end of input; the host's exit status.
  int Run();

 private:
  // False when the session ends.
  bool Execute(const std::wstring& line);
  void Arx(const std::wstring& args);
  void DxfOut(const std::wstring& args);
  void PngOut(const std::wstring& args);
  // The argument on the command line, or the answer to prompt; false at end of input.
  bool Argument(const std::wstring& given, const std::wstring& prompt, std::wstring& value);
  void SetDrawing(AcDbDatabase* db, const std::wstring& name);

  CommandLine& m_input;
  ModuleLoader m_modules;
  AcDbDatabase* m_db = nullptr;  // owned
};
