#include "DxfWriter.h"

#include <windows.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace dxf {

namespace {

std::string Utf8(const std::wstring& s) {
  if (s.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), &out[0], n, nullptr,
                      nullptr);
  return out;
}

// Before AutoCAD 2007 the file is in a code page: anything beyond ASCII is escaped.
std::string Escaped(const std::wstring& s) {
  std::string out;
  for (wchar_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\U+%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

std::string Hex(std::uint64_t h) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(h));
  return buf;
}

class Writer {
 public:
  explicit Writer(const Drawing& d) : m_d(d), m_utf8(d.version >= "AC1021") {
    std::uint64_t top = d.handseed;
    auto see = [&top](std::uint64_t h) { top = std::max(top, h + 1); };
    see(d.modelSpaceHandle);
    see(d.paperSpaceHandle);
    for (const auto& l : d.layers) see(l.handle);
    for (const auto& b : d.blocks) {
      see(b.handle);
      for (const auto& e : b.entities) SeeEntity(e, see);
    }
    for (const auto& e : d.entities) SeeEntity(e, see);
    m_next = std::max<std::uint64_t>(top, 1);
  }

  std::string Write() {
    m_model = m_d.modelSpaceHandle != 0 ? m_d.modelSpaceHandle : New();
    m_paper = m_d.paperSpaceHandle != 0 ? m_d.paperSpaceHandle : New();
    for (const auto& b : m_d.blocks) m_blockHandles.push_back(b.handle != 0 ? b.handle : New());
    m_root = New();
    m_groups = New();
    WriteTables();
    WriteBlocks();
    Group(0, "SECTION");
    Group(2, "ENTITIES");
    for (const auto& e : m_d.entities) WriteEntity(e, e.paperSpace ? m_paper : m_model);
    Group(0, "ENDSEC");
    WriteObjects();
    Group(0, "EOF");
    std::string body;
    body.swap(m_out);
    WriteHeader();
    return m_out + body;
  }

 private:
  template <class F>
  static void SeeEntity(const Entity& e, F see) {
    see(e.handle);
    if (const auto* p = std::get_if<Polyline2d>(&e.geometry)) {
      for (const auto& v : p->vertices) see(v.handle);
      see(p->seqendHandle);
    } else if (const auto* p3 = std::get_if<Polyline3d>(&e.geometry)) {
      for (const auto& v : p3->vertices) see(v.handle);
      see(p3->seqendHandle);
    }
  }

  std::uint64_t New() { return m_next++; }
  std::uint64_t Own(std::uint64_t h) { return h != 0 ? h : New(); }

  void Group(int code, const std::string& value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3d\n", code);
    m_out += buf;
    m_out += value;
    m_out += '\n';
  }
  void Str(int code, const std::wstring& value) { Group(code, m_utf8 ? Utf8(value) : Escaped(value)); }
  void Int(int code, long long value) { Group(code, std::to_string(value)); }
  void Real(int code, double value) { Group(code, FormatReal(value)); }
  void Handle(int code, std::uint64_t h) { Group(code, Hex(h)); }
  void Point(int code, const Vec3& p, bool withZ = true) {
    Real(code, p.x);
    Real(code + 10, p.y);
    if (withZ) Real(code + 20, p.z);
  }

  void WriteHeader() {
    Group(0, "SECTION");
    Group(2, "HEADER");
    Group(9, "$ACADVER");
    Group(1, m_d.version);
    Group(9, "$DWGCODEPAGE");
    Group(3, "ANSI_1252");
    Group(9, "$INSBASE");
    Point(10, Vec3{});
    if (m_d.hasExtents) {
      Group(9, "$EXTMIN");
      Point(10, m_d.extMin);
      Group(9, "$EXTMAX");
      Point(10, m_d.extMax);
    }
    Group(9, "$HANDSEED");
    Handle(5, m_next);
    Group(0, "ENDSEC");
  }

  // A table head; returns its handle for the records' owner group.
  std::uint64_t BeginTable(const char* name, int count) {
    std::uint64_t h = New();
    Group(0, "TABLE");
    Group(2, name);
    Handle(5, h);
    Handle(330, 0);
    Group(100, "AcDbSymbolTable");
    Int(70, count);
    return h;
  }
  void Record(const char* type, std::uint64_t h, std::uint64_t table, const char* subclass,
              int handleCode = 5) {
    Group(0, type);
    Handle(handleCode, h);
    Handle(330, table);
    Group(100, "AcDbSymbolTableRecord");
    Group(100, subclass);
  }

  void WriteTables() {
    Group(0, "SECTION");
    Group(2, "TABLES");

    std::uint64_t t = BeginTable("VPORT", 1);
    Record("VPORT", New(), t, "AcDbViewportTableRecord");
    Group(2, "*Active");
    Int(70, 0);
    Vec3 lo = m_d.hasExtents ? m_d.extMin : Vec3{0, 0, 0};
    Vec3 hi = m_d.hasExtents ? m_d.extMax : Vec3{100, 100, 0};
    Point(10, Vec3{0, 0, 0}, false);
    Point(11, Vec3{1, 1, 0}, false);
    Point(12, Vec3{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0}, false);
    Point(13, Vec3{0, 0, 0}, false);
    Point(14, Vec3{10, 10, 0}, false);
    Point(15, Vec3{10, 10, 0}, false);
    Point(16, Vec3{0, 0, 1});
    Point(17, Vec3{0, 0, 0});
    Real(40, std::max(hi.y - lo.y, 1.0) * 1.1);
    Real(41, 1.5);
    Real(42, 50.0);
    Group(0, "ENDTAB");

    t = BeginTable("LTYPE", 3);
    for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
      Record("LTYPE", New(), t, "AcDbLinetypeTableRecord");
      Group(2, name);
      Int(70, 0);
      Group(3, std::string(name) == "Continuous" ? "Solid line" : "");
      Int(72, 65);
      Int(73, 0);
      Real(40, 0.0);
    }
    Group(0, "ENDTAB");

    bool hasZero = std::any_of(m_d.layers.begin(), m_d.layers.end(),
                               [](const Layer& l) { return l.name == L"0"; });
    t = BeginTable("LAYER", static_cast<int>(m_d.layers.size()) + (hasZero ? 0 : 1));
    if (!hasZero) WriteLayer(Layer{L"0"}, t);
    for (const auto& l : m_d.layers) WriteLayer(l, t);
    Group(0, "ENDTAB");

    t = BeginTable("STYLE", 1);
    Record("STYLE", New(), t, "AcDbTextStyleTableRecord");
    Group(2, "Standard");
    Int(70, 0);
    Real(40, 0.0);
    Real(41, 1.0);
    Real(50, 0.0);
    Int(71, 0);
    Real(42, 2.5);
    Group(3, "txt");
    Group(4, "");
    Group(0, "ENDTAB");

    BeginTable("VIEW", 0);
    Group(0, "ENDTAB");
    BeginTable("UCS", 0);
    Group(0, "ENDTAB");

    t = BeginTable("APPID", 1);
    Record("APPID", New(), t, "AcDbRegAppTableRecord");
    Group(2, "ACAD");
    Int(70, 0);
    Group(0, "ENDTAB");

    t = BeginTable("DIMSTYLE", 1);
    Group(100, "AcDbDimStyleTable");
    Record("DIMSTYLE", New(), t, "AcDbDimStyleTableRecord", 105);
    Group(2, "Standard");
    Int(70, 0);
    Group(0, "ENDTAB");

    t = BeginTable("BLOCK_RECORD", 2 + static_cast<int>(m_d.blocks.size()));
    auto blockRecord = [&](std::uint64_t h, const std::wstring& name) {
      Record("BLOCK_RECORD", h, t, "AcDbBlockTableRecord");
      Str(2, name);
      Int(70, 0);
      Int(280, 1);
      Int(281, 0);
    };
    blockRecord(m_model, L"*Model_Space");
    blockRecord(m_paper, L"*Paper_Space");
    for (std::size_t i = 0; i < m_d.blocks.size(); ++i) blockRecord(m_blockHandles[i], m_d.blocks[i].name);
    Group(0, "ENDTAB");

    Group(0, "ENDSEC");
  }

  void WriteLayer(const Layer& l, std::uint64_t table) {
    Record("LAYER", Own(l.handle), table, "AcDbLayerTableRecord");
    Str(2, l.name);
    Int(70, (l.frozen ? 1 : 0) | (l.locked ? 4 : 0));
    Int(62, l.off ? -l.color : l.color);
    if (l.trueColor != kNoTrueColor) Int(420, l.trueColor);
    Group(6, "Continuous");
    Int(370, -3);
  }

  void BlockBegin(std::uint64_t record, const std::wstring& name, const Vec3& base, bool paper) {
    Group(0, "BLOCK");
    Handle(5, New());
    Handle(330, record);
    Group(100, "AcDbEntity");
    if (paper) Int(67, 1);
    Group(8, "0");
    Group(100, "AcDbBlockBegin");
    Str(2, name);
    Int(70, 0);
    Point(10, base);
    Str(3, name);
    Group(1, "");
  }
  void BlockEnd(std::uint64_t record, bool paper) {
    Group(0, "ENDBLK");
    Handle(5, New());
    Handle(330, record);
    Group(100, "AcDbEntity");
    if (paper) Int(67, 1);
    Group(8, "0");
    Group(100, "AcDbBlockEnd");
  }

  void WriteBlocks() {
    Group(0, "SECTION");
    Group(2, "BLOCKS");
    BlockBegin(m_model, L"*Model_Space", Vec3{}, false);
    BlockEnd(m_model, false);
    BlockBegin(m_paper, L"*Paper_Space", Vec3{}, true);
    BlockEnd(m_paper, true);
    for (std::size_t i = 0; i < m_d.blocks.size(); ++i) {
      const Block& b = m_d.blocks[i];
      BlockBegin(m_blockHandles[i], b.name, b.base, false);
      for (const auto& e : b.entities) WriteEntity(e, m_blockHandles[i]);
      BlockEnd(m_blockHandles[i], false);
    }
    Group(0, "ENDSEC");
  }

  void WriteObjects() {
    Group(0, "SECTION");
    Group(2, "OBJECTS");
    Group(0, "DICTIONARY");
    Handle(5, m_root);
    Handle(330, 0);
    Group(100, "AcDbDictionary");
    Int(281, 1);
    Group(3, "ACAD_GROUP");
    Handle(350, m_groups);
    Group(0, "DICTIONARY");
    Handle(5, m_groups);
    Handle(330, m_root);
    Group(100, "AcDbDictionary");
    Int(281, 1);
    Group(0, "ENDSEC");
  }

  // The groups of AcDbEntity; the type pair and the handle come first.
  void EntityHead(const char* type, std::uint64_t handle, std::uint64_t owner, const Entity& e) {
    Group(0, type);
    Handle(5, handle);
    Handle(330, owner);
    Group(100, "AcDbEntity");
    if (e.paperSpace) Int(67, 1);
    Str(8, e.layer);
    if (e.color != kColorByLayer) Int(62, e.color);
    if (e.trueColor != kNoTrueColor) Int(420, e.trueColor);
    if (e.lineWeight != kLineWeightByLayer) Int(370, e.lineWeight);
    if (e.linetypeScale != 1.0) Real(48, e.linetypeScale);
  }
  void Extrusion(const Entity& e) {
    if (!(e.extrusion == Vec3{0.0, 0.0, 1.0})) Point(210, e.extrusion);
  }
  void Thickness(double t) {
    if (t != 0.0) Real(39, t);
  }

  void WriteEntity(const Entity& e, std::uint64_t owner) {
    std::uint64_t h = Own(e.handle);
    std::visit([&](const auto& g) { WriteGeometry(g, e, h, owner); }, e.geometry);
  }

  void WriteGeometry(const Line& g, const Entity& e, std::uint64_t h, std::uint64_t owner) {
    EntityHead("LINE", h, owner, e);
    Group(100, "AcDbLine");
    Thickness(g.thickness);
    Point(10, g.start);
    Point(11, g.end);
    Extrusion(e);
  }
  void WriteGeometry(const Circle& g, const Entity& e, std::uint64_t h, std::uint64_t owner) {
    EntityHead("CIRCLE", h, owner, e);
    Group(100, "AcDbCircle");
    Thickness(g.thickness);
    Point(10, g.center);
    Real(40, g.radius);
    Extrusion(e);
  }
  void WriteGeometry(const Arc& g, const Entity& e, std::uint64_t h, std::uint64_t owner) {
    EntityHead("ARC", h, owner, e);
    Group(100, "AcDbCircle");
    Thickness(g.thickness);
    Point(10, g.center);
    Real(40, g.radius);
    Extrusion(e);
    Group(100, "AcDbArc");
    Real(50, g.startAngle);
    Real(51, g.endAngle);
  }
  void WriteGeometry(const Ellipse& g, const Entity& e, std::uint64_t h, std::uint64_t owner) {
    EntityHead("ELLIPSE", h, owner, e);
    Group(100, "AcDbEllipse");
    Point(10, g.center);
    Point(11, g.majorAxis);
    Point(210, e.extrusion);
    Real(40, g.ratio);
    Real(41, g.startParam);
    Real(42, g.endParam);
  }
  void WriteGeometry(const Spline& g, const Entity& e, std::uint64_t h, std::uint64_t owner) {
    EntityHead("SPLINE", h, owner, e);
    Group(100, "AcDbSpline");
    Point(210, e.extrusion);
    Int(70, g.flags);
    Int(71, g.degree);
    Int(72, static_cast<long long>(g.knots.size()));
    Int(73, static_cast<long long>(g.controlPoints.size()));
    Int(74, static_cast<long long>(g.fitPoints.size()));
    Real(42, g.knotTolerance);
    Real(43, g.controlTolerance);
    if (!g.fitPoints.empty()) Real(44, g.fitTolerance);
    if (g.hasStartTangent) Point(12, g.startTangent);
    if (g.hasEndTangent) Point(13, g.endTangent);
    for (double k : g.knots) Real(40, k);
    if (!g.weights.empty()) {
      for (double w : g.weights) Real(41, w);
    }
    for (const auto& p : g.controlPoints) Point(10, p);
    for (const auto& p : g.fitPoints) Point(11, p);
  }
  void WriteGeometry(const LwPolyline& g, const Entity& e, std::uint64_t h, std::uint64_t owner) {
    EntityHead("LWPOLYLINE", h, owner, e);
    Group(100, "AcDbPolyline");
    Int(90, static_cast<long long>(g.vertices.size()));
    Int(70, (g.closed ? 1 : 0) | (g.plinegen ? 128 : 0));
    bool constant = std::all_of(g.vertices.begin(), g.vertices.end(), [&](const LwVertex& v) {
      return v.startWidth == g.vertices[0].startWidth && v.endWidth == g.vertices[0].startWidth;
    });
    if (constant) Real(43, g.vertices.empty() ? 0.0 : g.vertices[0].startWidth);
    if (g.elevation != 0.0) Real(38, g.elevation);
    Thickness(g.thickness);
    for (const auto& v : g.vertices) {
      Real(10, v.x);
      Real(20, v.y);
      if (!constant) {
        Real(40, v.startWidth);
        Real(41, v.endWidth);
      }
      if (v.bulge != 0.0) Real(42, v.bulge);
    }
    Extrusion(e);
  }
  void WriteGeometry(const Polyline2d& g, const Entity& e, std::uint64_t h, std::uint64_t owner) {
    EntityHead("POLYLINE", h, owner, e);
    Group(100, "AcDb2dPolyline");
    Int(66, 1);
    Point(10, Vec3{0.0, 0.0, g.elevation});
    Thickness(g.thickness);
    Int(70, g.flags & (1 | 2 | 4 | 128));
    if (g.defaultStartWidth != 0.0) Real(40, g.defaultStartWidth);
    if (g.defaultEndWidth != 0.0) Real(41, g.defaultEndWidth);
    if (g.curveType != 0) Int(75, g.curveType);
    Extrusion(e);
    for (const auto& v : g.vertices) {
      EntityHead("VERTEX", Own(v.handle), owner, e);
      Group(100, "AcDbVertex");
      Group(100, "AcDb2dVertex");
      Point(10, v.position);
      if (v.startWidth != 0.0) Real(40, v.startWidth);
      if (v.endWidth != 0.0) Real(41, v.endWidth);
      if (v.bulge != 0.0) Real(42, v.bulge);
      Int(70, v.flags);
      if ((v.flags & 2) != 0) Real(50, v.tangent);
    }
    EntityHead("SEQEND", Own(g.seqendHandle), owner, e);
  }
  void WriteGeometry(const Polyline3d& g, const Entity& e, std::uint64_t h, std::uint64_t owner) {
    EntityHead("POLYLINE", h, owner, e);
    Group(100, "AcDb3dPolyline");
    Int(66, 1);
    Point(10, Vec3{});
    Int(70, (g.flags & (1 | 4)) | 8);
    if (g.curveType != 0) Int(75, g.curveType);
    for (const auto& v : g.vertices) {
      EntityHead("VERTEX", Own(v.handle), owner, e);
      Group(100, "AcDbVertex");
      Group(100, "AcDb3dPolylineVertex");
      Point(10, v.position);
      Int(70, v.flags | 32);
    }
    EntityHead("SEQEND", Own(g.seqendHandle), owner, e);
  }
  void WriteGeometry(const Text& g, const Entity& e, std::uint64_t h, std::uint64_t owner) {
    EntityHead("TEXT", h, owner, e);
    Group(100, "AcDbText");
    Point(10, g.position);
    Real(40, g.height);
    Str(1, g.text);
    if (g.rotation != 0.0) Real(50, g.rotation);
    Str(7, g.style.empty() ? std::wstring(L"Standard") : g.style);
    Extrusion(e);
    Group(100, "AcDbText");
  }
  void WriteGeometry(const Insert& g, const Entity& e, std::uint64_t h, std::uint64_t owner) {
    EntityHead("INSERT", h, owner, e);
    Group(100, "AcDbBlockReference");
    Str(2, g.block);
    Point(10, g.position);
    if (g.scale.x != 1.0) Real(41, g.scale.x);
    if (g.scale.y != 1.0) Real(42, g.scale.y);
    if (g.scale.z != 1.0) Real(43, g.scale.z);
    if (g.rotation != 0.0) Real(50, g.rotation);
    Extrusion(e);
  }

  const Drawing& m_d;
  bool m_utf8;
  std::string m_out;
  std::uint64_t m_next = 1;
  std::uint64_t m_model = 0, m_paper = 0, m_root = 0, m_groups = 0;
  std::vector<std::uint64_t> m_blockHandles;
};

}  // namespace

std::string FormatReal(double value) {
  if (value == 0.0) return "0.0";  // also -0.0
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, r.ptr);
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::string WriteDxf(const Drawing& drawing) { return Writer(drawing).Write(); }

}  // namespace dxf
