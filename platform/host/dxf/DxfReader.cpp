#include "DxfReader.h"

#include <windows.h>

#include <cwctype>
#include <set>

#include "DxfReaderContext.h"

namespace dxf {

namespace {

std::wstring Upper(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

std::string Narrow(const std::wstring& s) {
  int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  if (n > 0) {
    WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), &out[0], n, nullptr,
                        nullptr);
  }
  return out;
}

// Pairs up to the section's ENDSEC, which is consumed.
void SkipSection(ReaderContext& ctx, bool registerHandles) {
  for (;;) {
    Pair p = ctx.tokens.Expect();
    if (p.code == 0 && IsType(p, "ENDSEC")) return;
    if (p.code == 0 && (IsType(p, "EOF") || IsType(p, "SECTION"))) {
      Damage(p.line, "section without ENDSEC");
    }
    if (registerHandles && p.code == 5) ctx.RegisterHandle(p.OwnHandle());
  }
}

void ReadHeader(ReaderContext& ctx) {
  std::string variable;
  for (;;) {
    Pair p = ctx.tokens.Expect();
    if (p.code == 0) {
      if (IsType(p, "ENDSEC")) return;
      Damage(p.line, "HEADER section without ENDSEC");
    }
    if (p.code == 9) {
      variable = std::string(TrimBlanks(p.text));
      continue;
    }
    if (variable == "$ACADVER" && p.code == 1) {
      ctx.SetVersion(std::string(TrimBlanks(p.text)));
    } else if (variable == "$HANDSEED" && p.code == 5) {
      ctx.drawing.handseed = p.OwnHandle();
    } else if (variable == "$DWGCODEPAGE" && p.code == 3) {
      ctx.SetCodePage(TrimBlanks(p.text));
    }
  }
}

// keptHandle: false when an earlier object has the layer's handle.
void ReadLayer(ReaderContext& ctx, const Object& obj, bool keptHandle) {
  Layer layer;
  bool named = false;
  long colorLine = obj.type.line;
  int color = 7;
  for (const Pair& p : obj.pairs) {
    switch (p.code) {
      case 2:
        layer.name = ctx.DecodeName(p.text);
        named = true;
        break;
      case 5:
        if (keptHandle) layer.handle = p.OwnHandle();
        break;
      case 70:
        layer.frozen = (p.integer & 1) != 0;
        layer.locked = (p.integer & 4) != 0;
        break;
      case 62:
        color = static_cast<int>(p.integer);
        colorLine = p.valueLine();
        break;
      case 420:
        if (p.integer < 0 || p.integer > 0xFFFFFFFFLL) Damage(p.valueLine(), "invalid true colour");
        layer.trueColor = static_cast<std::int32_t>(p.integer & 0xFFFFFF);
        break;
      default:
        break;
    }
  }
  if (!named || layer.name.empty()) Damage(obj.type.line, "LAYER without a name");
  // A negative colour number is a layer that is off.
  if (color < 0) {
    layer.off = true;
    color = -color;
  }
  if (color < 1 || color > 255) Damage(colorLine, "invalid layer colour " + std::to_string(color));
  layer.color = color;
  if (!ctx.layerNames.insert(Upper(layer.name)).second) {
    Damage(obj.type.line, "duplicate layer \"" + Narrow(layer.name) + "\"");
  }
  ctx.drawing.layers.push_back(layer);
}

void ReadTables(ReaderContext& ctx) {
  static const std::set<std::string> kKnownTables = {"VPORT", "LTYPE", "STYLE", "VIEW", "UCS",
                                                     "APPID", "DIMSTYLE", "BLOCK_RECORD"};
  for (;;) {
    Pair p = ctx.tokens.Expect();
    if (p.code != 0) Damage(p.line, "expected TABLE in TABLES section");
    if (IsType(p, "ENDSEC")) return;
    if (!IsType(p, "TABLE")) Damage(p.line, "expected TABLE in TABLES section");
    Object head = ctx.ReadObject(p);
    std::string name;
    for (const Pair& h : head.pairs) {
      if (h.code == 2 && name.empty()) name = std::string(TrimBlanks(h.text));
      if (h.code == 5) ctx.RegisterHandle(h.OwnHandle());
    }
    if (name.empty()) Damage(p.line, "TABLE without a name");
    bool known = name == "LAYER" || kKnownTables.count(name) != 0;
    if (!known) ++ctx.drawing.skippedTables[name];
    for (;;) {
      Pair r = ctx.tokens.Expect();
      if (r.code != 0) Damage(r.line, "expected a table record");
      if (IsType(r, "ENDTAB")) break;
      if (IsType(r, "ENDSEC") || IsType(r, "EOF") || IsType(r, "TABLE")) {
        Damage(r.line, "TABLE " + name + " without ENDTAB");
      }
      Object rec = ctx.ReadObject(r);
      bool kept = true;
      for (const Pair& h : rec.pairs) {
        // A dimension style's handle is its group 105; its group 5 is a block name in R12.
        if (IsType(r, "DIMSTYLE") ? h.code == 105 : h.code == 5) kept = ctx.RegisterHandle(h.OwnHandle()) && kept;
      }
      if (name == "LAYER" && IsType(r, "LAYER")) {
        ReadLayer(ctx, rec, kept);
      } else if (name == "BLOCK_RECORD" && IsType(r, "BLOCK_RECORD")) {
        std::wstring recName;
        std::uint64_t handle = 0;
        for (const Pair& h : rec.pairs) {
          if (h.code == 2) recName = Upper(ctx.DecodeName(h.text));
          if (h.code == 5 && kept) handle = h.OwnHandle();
        }
        if (recName == L"*MODEL_SPACE") ctx.drawing.modelSpaceHandle = handle;
        if (recName == L"*PAPER_SPACE") ctx.drawing.paperSpaceHandle = handle;
      }
    }
  }
}

void ReadBlocks(ReaderContext& ctx) {
  for (;;) {
    Pair p = ctx.tokens.Expect();
    if (p.code != 0) Damage(p.line, "expected BLOCK in BLOCKS section");
    if (IsType(p, "ENDSEC")) return;
    if (!IsType(p, "BLOCK")) Damage(p.line, "expected BLOCK in BLOCKS section");
    Object begin = ctx.ReadObject(p);
    Block block;
    int flags = 0;
    bool paper = false;
    for (const Pair& b : begin.pairs) {
      switch (b.code) {
        case 2:
          block.name = ctx.DecodeName(b.text);
          break;
        case 5:
          ctx.RegisterHandle(b.OwnHandle());
          break;
        case 330:
          // The record's handle; ambiguous when two objects came with it.
          block.handle = ctx.WasRenumbered(b.handle) ? 0 : b.handle;
          break;
        case 70:
          flags = static_cast<int>(b.integer);
          break;
        case 67:
          paper = b.integer != 0;
          break;
        case 10:
          block.base.x = b.real;
          break;
        case 20:
          block.base.y = b.real;
          break;
        case 30:
          block.base.z = b.real;
          break;
        default:
          break;
      }
    }
    (void)paper;
    if (block.name.empty()) Damage(p.line, "BLOCK without a name");
    std::vector<Entity> entities;
    ReadEntityList(ctx, entities, "ENDBLK");
    Pair end = ctx.tokens.Expect();
    if (end.code != 0 || !IsType(end, "ENDBLK")) Damage(end.line, "BLOCK without ENDBLK");
    Object endObj = ctx.ReadObject(end);
    for (const Pair& e : endObj.pairs) {
      if (e.code == 5) ctx.RegisterHandle(e.OwnHandle());
    }
    std::wstring upper = Upper(block.name);
    // Layout blocks: their entities belong to model or paper space. Other layouts than
    // the first paper space and external references are not held.
    if (upper == L"*MODEL_SPACE" || upper == L"$MODEL_SPACE") {
      for (auto& e : entities) ctx.drawing.entities.push_back(std::move(e));
      continue;
    }
    if (upper == L"*PAPER_SPACE" || upper == L"$PAPER_SPACE") {
      for (auto& e : entities) {
        e.paperSpace = true;
        ctx.drawing.entities.push_back(std::move(e));
      }
      continue;
    }
    if (upper.rfind(L"*PAPER_SPACE", 0) == 0) {
      ++ctx.drawing.skippedSections["layout block"];
      continue;
    }
    if ((flags & (4 | 8 | 16 | 32)) != 0) {
      ++ctx.drawing.skippedSections["external reference"];
      continue;
    }
    if (!ctx.blockNames.insert(upper).second) Damage(p.line, "duplicate block \"" + Narrow(block.name) + "\"");
    block.entities = std::move(entities);
    ctx.drawing.blocks.push_back(std::move(block));
  }
}

// Every insert names a block that exists, and no block inserts itself, directly or
// through others: drawing a drawing must end.
void CheckInserts(const Drawing& drawing) {
  std::map<std::wstring, const Block*> byName;
  for (const Block& b : drawing.blocks) byName[Upper(b.name)] = &b;
  auto check = [&](const Entity& e) {
    if (const Insert* ins = std::get_if<Insert>(&e.geometry)) {
      if (byName.count(Upper(ins->block)) == 0) {
        Damage(e.line, "INSERT of undefined block \"" + Narrow(ins->block) + "\"");
      }
    }
  };
  for (const Entity& e : drawing.entities) check(e);
  // Depth first without recursion: a file may nest blocks as deep as it likes.
  std::map<const Block*, int> state;  // 1 on the path, 2 done
  struct Frame {
    const Block* block;
    std::size_t next;
  };
  for (const Block& root : drawing.blocks) {
    if (state[&root] != 0) continue;
    std::vector<Frame> path{{&root, 0}};
    state[&root] = 1;
    while (!path.empty()) {
      Frame& top = path.back();
      if (top.next == top.block->entities.size()) {
        state[top.block] = 2;
        path.pop_back();
        continue;
      }
      const Entity& e = top.block->entities[top.next++];
      check(e);
      const Insert* ins = std::get_if<Insert>(&e.geometry);
      if (ins == nullptr) continue;
      const Block* target = byName[Upper(ins->block)];
      if (state[target] == 1) Damage(e.line, "block \"" + Narrow(target->name) + "\" inserts itself");
      if (state[target] == 0) {
        state[target] = 1;
        path.push_back(Frame{target, 0});
      }
    }
  }
}

}  // namespace

void Damage(long line, const std::string& what) { throw DxfError(line, what); }

bool IsType(const Pair& pair, const char* name) { return TrimBlanks(pair.text) == name; }

Object ReaderContext::ReadObject(const Pair& type) {
  Object obj;
  obj.type = type;
  Pair p;
  while (tokens.Next(p)) {
    if (p.code == 0) {
      tokens.PushBack(p);
      return obj;
    }
    obj.pairs.push_back(p);
  }
  throw DxfError(tokens.EndLine(), "unexpected end of file");
}

bool ReaderContext::RegisterHandle(std::uint64_t handle) {
  if (handle == 0 || m_handles.insert(handle).second) return true;
  m_renumbered.insert(handle);
  ++drawing.renumberedHandles;
  return false;
}

void ReaderContext::SetVersion(const std::string& version) {
  drawing.version = version;
  m_versionKnown = true;
  // From AutoCAD 2007 on, DXF text is UTF-8; before, it is in the drawing's code page.
  m_utf8 = version >= "AC1021";
}

void ReaderContext::SetCodePage(std::string_view name) {
  std::string_view n = name;
  std::size_t u = n.find('_');
  if (u == std::string_view::npos) return;
  unsigned cp = 0;
  for (char c : n.substr(u + 1)) {
    if (c < '0' || c > '9') return;
    cp = cp * 10 + static_cast<unsigned>(c - '0');
    if (cp > 65535) return;
  }
  if (cp != 0 && IsValidCodePage(cp)) m_codePage = cp;
}

std::wstring ReaderContext::DecodeName(std::string_view text) const {
  std::size_t end = text.find_last_not_of(" \t");
  return Decode(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

std::wstring ReaderContext::Decode(std::string_view text) const {
  std::wstring out;
  if (text.empty()) return out;
  int len = static_cast<int>(text.size());
  auto convert = [&](UINT cp, DWORD flags) {
    int n = MultiByteToWideChar(cp, flags, text.data(), len, nullptr, 0);
    if (n <= 0) return false;
    out.assign(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(cp, flags, text.data(), len, &out[0], n);
    return true;
  };
  // Some programs write a later version's file with its text still in the code page: what
  // is not UTF-8 is read in the code page then.
  bool done = false;
  if (m_utf8 || !m_versionKnown) done = convert(CP_UTF8, MB_ERR_INVALID_CHARS);
  if (!done) done = convert(m_codePage, 0);
  if (!done) out.assign(text.begin(), text.end());
  // \U+XXXX stands for one character in every version.
  std::wstring::size_type pos = 0;
  while ((pos = out.find(L"\\U+", pos)) != std::wstring::npos) {
    if (pos + 7 > out.size()) break;
    unsigned value = 0;
    bool hex = true;
    for (int i = 0; i < 4; ++i) {
      wchar_t c = out[pos + 3 + static_cast<std::size_t>(i)];
      unsigned d = (c >= L'0' && c <= L'9')   ? static_cast<unsigned>(c - L'0')
                   : (c >= L'a' && c <= L'f') ? static_cast<unsigned>(c - L'a' + 10)
                   : (c >= L'A' && c <= L'F') ? static_cast<unsigned>(c - L'A' + 10)
                                              : 16u;
      if (d == 16u) {
        hex = false;
        break;
      }
      value = value * 16 + d;
    }
    if (hex && value != 0) {
      out.replace(pos, 7, 1, static_cast<wchar_t>(value));
      pos += 1;
    } else {
      pos += 3;
    }
  }
  return out;
}

Drawing ReadDxf(std::string_view bytes) {
  if (bytes.substr(0, 18) == "AutoCAD Binary DXF") Damage(1, "binary DXF is not read");
  ReaderContext ctx(bytes);
  bool sawEof = false;
  Pair p;
  while (!sawEof) {
    if (!ctx.tokens.Next(p)) Damage(ctx.tokens.EndLine(), "unexpected end of file (no EOF)");
    if (p.code != 0) Damage(p.line, "expected SECTION");
    if (IsType(p, "EOF")) {
      sawEof = true;
      break;
    }
    if (!IsType(p, "SECTION")) Damage(p.line, "expected SECTION");
    Pair name = ctx.tokens.Expect();
    if (name.code != 2) Damage(name.line, "SECTION without a name");
    std::string_view n = TrimBlanks(name.text);
    if (n == "HEADER") {
      ReadHeader(ctx);
    } else if (n == "TABLES") {
      ReadTables(ctx);
    } else if (n == "BLOCKS") {
      ReadBlocks(ctx);
    } else if (n == "ENTITIES") {
      ReadEntityList(ctx, ctx.drawing.entities, "ENDSEC");
      Pair end = ctx.tokens.Expect();
      if (end.code != 0 || !IsType(end, "ENDSEC")) Damage(end.line, "ENTITIES section without ENDSEC");
    } else if (n == "CLASSES" || n == "OBJECTS") {
      SkipSection(ctx, true);
    } else if (n == "THUMBNAILIMAGE" || n == "ACDSDATA") {
      SkipSection(ctx, false);
    } else {
      ++ctx.drawing.skippedSections[std::string(n)];
      SkipSection(ctx, false);
    }
  }
  CheckInserts(ctx.drawing);
  ctx.drawing.ignoredPointers = ctx.tokens.IgnoredPointers();
  return std::move(ctx.drawing);
}

}  // namespace dxf
