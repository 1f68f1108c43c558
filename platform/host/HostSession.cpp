#include "HostSession.h"

#include <cwctype>
#include <sstream>

#include "DxfFile.h"
#include "MainWindow.h"
#include "PngOut.h"
#include "Scene.h"
#include "accmd.h"

namespace {

const int kDefaultPngWidth = 1024;
const int kDefaultPngHeight = 768;

std::wstring Upper(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

std::wstring Trim(const std::wstring& s) {
  std::size_t b = s.find_first_not_of(L" \t");
  if (b == std::wstring::npos) return std::wstring();
  std::size_t e = s.find_last_not_of(L" \t");
  return s.substr(b, e - b + 1);
}

// A path may stand in double quotes, for blanks inside it.
std::wstring Unquote(const std::wstring& s) {
  std::wstring t = Trim(s);
  if (t.size() >= 2 && t.front() == L'"' && t.back() == L'"') return t.substr(1, t.size() - 2);
  return t;
}

// Splits "WORD rest of the line".
void SplitFirst(const std::wstring& line, std::wstring& first, std::wstring& rest) {
  std::wstring t = Trim(line);
  std::size_t blank = t.find_first_of(L" \t");
  first = t.substr(0, blank);
  rest = blank == std::wstring::npos ? std::wstring() : Trim(t.substr(blank));
}

std::wstring BaseName(const std::wstring& path) {
  std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// "800x600" or "800,600".
bool ParseSize(const std::wstring& text, int& width, int& height) {
  std::wstring t = Upper(Trim(text));
  std::size_t sep = t.find_first_of(L"X,");
  if (sep == std::wstring::npos || sep == 0 || sep + 1 >= t.size()) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (i != sep && !std::iswdigit(t[i])) return false;
  }
  if (sep > 5 || t.size() - sep - 1 > 5) return false;
  width = std::stoi(t.substr(0, sep));
  height = std::stoi(t.substr(sep + 1));
  return true;
}

}  // namespace

HostSession::HostSession(CommandLine& input) : m_input(input) {}

HostSession::~HostSession() {
  m_modules.UnloadAll();
  SetDrawing(nullptr, std::wstring());
}

void HostSession::SetDrawing(AcDbDatabase* db, const std::wstring& name) {
  AcDbDatabase* old = m_db;
  m_db = db;
  acdbHostApplicationServices()->setWorkingDatabase(db);
  SetHostDrawing(db, name);
  delete old;
}

void HostSession::NewDrawing() { SetDrawing(new AcDbDatabase(true, false), L"Drawing1.dxf"); }

bool HostSession::OpenDrawing(const std::wstring& path) {
  std::wstring messages;
  AcDbDatabase* db = dxf::OpenDxfFile(path, messages);
  HostPrint(messages);
  if (db == nullptr) {
    NewDrawing();
    return false;
  }
  SetDrawing(db, BaseName(path));
  return true;
}

bool HostSession::Argument(const std::wstring& given, const std::wstring& prompt, std::wstring& value) {
  if (!given.empty()) {
    value = given;
    return true;
  }
  return m_input.Read(prompt, value);
}

int HostSession::Run() {
  std::wstring line;
  while (m_input.Read(L"\nCommand: ", line)) {
    if (!Execute(line)) break;
  }
  m_modules.UnloadAll();
  HostPrint(L"\n");
  return 0;
}

bool HostSession::Execute(const std::wstring& line) {
  std::wstring word, rest;
  SplitFirst(line, word, rest);
  std::wstring cmd = Upper(word);
  if (cmd.empty()) return true;
  std::wstring bare = cmd[0] == L'_' ? cmd.substr(1) : cmd;
  if (bare == L"QUIT" || bare == L"EXIT") return false;
  if (bare == L"ARX") {
    Arx(rest);
  } else if (bare == L"OPEN") {
    std::wstring path;
    if (Argument(rest, L"Enter name of drawing to open: ", path) && !Unquote(path).empty()) {
      OpenDrawing(Unquote(path));
    }
  } else if (bare == L"DXFOUT") {
    DxfOut(rest);
  } else if (bare == L"PNGOUT") {
    PngOut(rest);
  } else {
    AcEdCommandStack* stack = acedRegCmdsPtr();
    AcEdCommand* command = stack != nullptr ? stack->lookupCmd(cmd.c_str(), false) : nullptr;
    if (command == nullptr || command->functionAddr() == nullptr) {
      HostPrint(L"Unknown command \"" + word + L"\".  Press F1 for help.\n");
      return true;
    }
    // As in a script, what follows the name on its line answers the command's first prompt.
    if (!rest.empty()) m_input.Unread(rest);
    command->functionAddr()();
    RefreshHostDrawing();
  }
  return true;
}

void HostSession::Arx(const std::wstring& args) {
  std::wstring option, path;
  SplitFirst(args, option, path);
  if (option.empty() && !m_input.Read(L"Enter an option [?/Load/Unload]: ", option)) return;
  std::wstring o = Upper(Trim(option));
  if (o == L"?") {
    m_modules.List();
  } else if (o == L"L" || o == L"LOAD") {
    if (Argument(path, L"Module to load: ", path)) m_modules.Load(Unquote(path));
    RefreshHostDrawing();
  } else if (o == L"U" || o == L"UNLOAD") {
    if (Argument(path, L"Module to unload: ", path)) m_modules.Unload(Unquote(path));
    RefreshHostDrawing();
  } else if (!o.empty()) {
    HostPrint(L"Invalid option keyword.\n");
  }
}

void HostSession::DxfOut(const std::wstring& args) {
  std::wstring path;
  if (!Argument(args, L"Enter file name: ", path)) return;
  path = Unquote(path);
  if (path.empty()) return;
  std::wstring messages;
  bool ok = dxf::SaveDxfFile(m_db, path, messages);
  HostPrint(messages);
  if (ok) HostPrint(L"Drawing written to " + path + L".\n");
}

void HostSession::PngOut(const std::wstring& args) {
  int width = kDefaultPngWidth, height = kDefaultPngHeight;
  std::wstring path;
  if (!args.empty()) {
    // "PNGOUT file [WxH]" on one line.
    path = Trim(args);
    std::size_t blank = path.find_last_of(L" \t");
    if (blank != std::wstring::npos && path.back() != L'"' &&
        ParseSize(path.substr(blank + 1), width, height)) {
      path = Trim(path.substr(0, blank));
    }
  } else {
    if (!m_input.Read(L"Enter file name: ", path)) return;
    std::wstring size;
    std::wstring def = std::to_wstring(width) + L"x" + std::to_wstring(height);
    if (!m_input.Read(L"Picture size <" + def + L">: ", size)) return;
    if (!Trim(size).empty() && !ParseSize(size, width, height)) {
      HostPrint(L"Requires a size such as 800x600.\n");
      return;
    }
  }
  path = Unquote(path);
  if (path.empty()) return;
  Scene scene = BuildScene(m_db);
  std::wstring error;
  if (WriteScenePng(scene, path, width, height, error)) {
    HostPrint(L"Picture of " + std::to_wstring(width) + L"x" + std::to_wstring(height) +
              L" written to " + path + L".\n");
  } else {
    HostPrint(L"PNGOUT failed: " + error + L".\n");
  }
}
