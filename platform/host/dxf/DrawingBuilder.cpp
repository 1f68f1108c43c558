#include "DrawingBuilder.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>

#include "Ocs.h"
#include "arxhost.h"
#include "dbents.h"
#include "dbpl.h"
#include "dbsymtb.h"

namespace dxf {

namespace {

std::wstring Upper(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

std::wstring HexW(std::uint64_t h) {
  wchar_t buf[24];
  swprintf(buf, 24, L"%llX", static_cast<unsigned long long>(h));
  return buf;
}

AcCmColor MakeColor(int index, std::int32_t trueColor) {
  AcCmColor c;
  if (trueColor != kNoTrueColor) {
    c.setRGB(static_cast<Adesk::UInt8>((trueColor >> 16) & 0xFF),
             static_cast<Adesk::UInt8>((trueColor >> 8) & 0xFF),
             static_cast<Adesk::UInt8>(trueColor & 0xFF));
  } else if (index == kColorByLayer) {
    c.setByLayer();
  } else if (index == kColorByBlock) {
    c.setByBlock();
  } else {
    c.setColorIndex(static_cast<Adesk::UInt16>(index));
  }
  return c;
}

AcDb::Vertex2dType VertexType2d(int flags) {
  if (flags & 16) return AcDb::k2dSplineCtlVertex;
  if (flags & 8) return AcDb::k2dSplineFitVertex;
  if (flags & 1) return AcDb::k2dCurveFitVertex;
  return AcDb::k2dVertex;
}

AcDb::Poly2dType PolyType2d(int flags, int curveType) {
  if (flags & 4) return curveType == 5 ? AcDb::k2dQuadSplinePoly : AcDb::k2dCubicSplinePoly;
  if (flags & 2) return AcDb::k2dFitCurvePoly;
  return AcDb::k2dSimplePoly;
}

AcDb::Poly3dType PolyType3d(int flags, int curveType) {
  if (flags & 4) return curveType == 5 ? AcDb::k3dQuadSplinePoly : AcDb::k3dCubicSplinePoly;
  return AcDb::k3dSimplePoly;
}

// Objects are made in the order of the file. The database gives each new object the
// next handle of its seed; an object keeps its handle from the file when the seed has not
// passed it yet (see PrepareHandle). Layers and blocks are made just before the first
// entity whose handle is above theirs, so that they take none of the entities' handles;
// an entity whose layer or block is made later gets it when that exists.
class Builder {
 public:
  Builder(const Drawing& d, BuildReport& report) : m_d(d), m_report(report) {}

  AcDbDatabase* Build() {
    m_db = new AcDbDatabase(true, false);
    try {
      Start();
      for (std::size_t b = 0; b < m_d.blocks.size(); ++b) {
        MakeBlock(b);
        for (const Entity& e : m_d.blocks[b].entities) Place(e, static_cast<int>(b) + 2, false);
      }
      for (const Entity& e : m_d.entities) Place(e, e.paperSpace ? 1 : 0, false);
      MakeObjectsBelow(~std::uint64_t(0));
      // Entities without a handle of their own take new ones after every handle of the
      // file is placed, so that they take none that a later object brings.
      for (const auto& u : m_unhandled) Place(*u.first, u.second, true);
      ApplyFixes();
      CloseRecords();
      Report();
    } catch (...) {
      CloseRecords();
      delete m_db;
      m_db = nullptr;
      throw;
    }
    return m_db;
  }

 private:
  // A layer or block of the file, waiting to be made.
  struct Waiting {
    std::uint64_t handle;
    int layer;  // index into the file's layers, or -1
    int block;  // index into the file's blocks, or -1
  };
  // What an entity gets once its layer or block exists.
  struct Fix {
    AcDbObjectId id;
    const Entity* source;
    bool layer, block;
  };

  [[noreturn]] void Refused(const Entity& e, const char* what, Acad::ErrorStatus es) {
    throw DxfError(e.line, std::string("the database refused the ") + EntityTypeName(e) + " (" +
                               what + ", status " + std::to_string(static_cast<int>(es)) + ")");
  }
  void Check(Acad::ErrorStatus es, const Entity& e, const char* what) {
    if (es != Acad::eOk) Refused(e, what, es);
  }

  // Brings the seed up to handle by reserving the handle just below it (an id without an
  // object, as for a reference read before its object). False when the seed has passed it.
  bool PrepareHandle(std::uint64_t handle) {
    std::uint64_t seed = m_db->handseed().value();
    if (handle == 0 || seed > handle) return false;
    if (seed < handle) {
      AcDbObjectId reserved;
      m_db->getAcDbObjectId(reserved, true, AcDbHandle(handle - 1));
    }
    return m_db->handseed().value() == handle;
  }

  void Start() {
    AcDbBlockTable* blocks = nullptr;
    if (m_db->getBlockTable(blocks, AcDb::kForRead) != Acad::eOk) throw DxfError(0, "the database has no block table");
    m_records.assign(m_d.blocks.size() + 2, nullptr);
    Acad::ErrorStatus es = blocks->getAt(ACDB_MODEL_SPACE, m_records[0], AcDb::kForWrite);
    if (es == Acad::eOk) es = blocks->getAt(ACDB_PAPER_SPACE, m_records[1], AcDb::kForWrite);
    blocks->close();
    if (es != Acad::eOk) throw DxfError(0, "the database has no model or paper space");
    m_blockIds.assign(m_d.blocks.size(), AcDbObjectId());

    AcDbLayerTable* table = nullptr;
    if (m_db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) throw DxfError(0, "the database has no layer table");
    // The database's own layers ("0") count as made.
    AcDbLayerTableIterator* it = nullptr;
    if (table->newIterator(it) == Acad::eOk) {
      for (it->start(); !it->done(); it->step()) {
        AcDbLayerTableRecord* rec = nullptr;
        if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk) continue;
        const ACHAR* name = nullptr;
        if (rec->getName(name) == Acad::eOk && name != nullptr) m_layers[Upper(name)] = rec->objectId();
        rec->close();
      }
      delete it;
    }
    for (std::size_t i = 0; i < m_d.layers.size(); ++i) {
      const Layer& l = m_d.layers[i];
      AcDbLayerTableRecord* rec = nullptr;
      if (table->getAt(l.name.c_str(), rec, AcDb::kForWrite) == Acad::eOk) {
        // Layer "0" is the database's own.
        SetUp(rec, l);
        m_layers[Upper(l.name)] = rec->objectId();
        rec->close();
      } else {
        m_waiting.push_back(Waiting{l.handle, static_cast<int>(i), -1});
      }
    }
    table->close();
    for (std::size_t b = 0; b < m_d.blocks.size(); ++b) {
      m_waiting.push_back(Waiting{m_d.blocks[b].handle, -1, static_cast<int>(b)});
    }
    // Handle order; those without a handle last, in the order of the file.
    std::stable_sort(m_waiting.begin(), m_waiting.end(), [](const Waiting& a, const Waiting& b) {
      return (a.handle == 0 ? ~std::uint64_t(0) : a.handle) < (b.handle == 0 ? ~std::uint64_t(0) : b.handle);
    });
  }

  static void SetUp(AcDbLayerTableRecord* rec, const Layer& l) {
    rec->setColor(MakeColor(l.color, l.trueColor));
    rec->setIsOff(l.off);
    rec->setIsFrozen(l.frozen);
    rec->setIsLocked(l.locked);
  }

  // A layer of the file, or (source null) one that only entities name, as AutoCAD makes it.
  AcDbObjectId MakeLayer(const std::wstring& name, const Layer* source) {
    AcDbLayerTable* table = nullptr;
    if (m_db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) throw DxfError(0, "the database has no layer table");
    auto* rec = new AcDbLayerTableRecord();
    rec->setName(name.c_str());
    if (source != nullptr) {
      SetUp(rec, *source);
      PrepareHandle(source->handle);
    } else {
      AcCmColor white;
      white.setColorIndex(7);
      rec->setColor(white);
    }
    AcDbObjectId id;
    Acad::ErrorStatus es = table->add(id, rec);
    table->close();
    if (es != Acad::eOk) {
      delete rec;
      throw DxfError(0, "the database refused the layer \"" + std::string(name.begin(), name.end()) + "\"");
    }
    rec->close();
    m_layers[Upper(name)] = id;
    return id;
  }

  void MakeBlock(std::size_t b) {
    if (!m_blockIds[b].isNull()) return;
    // What has a lower handle comes first, so that the block takes none of theirs.
    if (m_d.blocks[b].handle != 0) MakeObjectsBelow(m_d.blocks[b].handle);
    if (!m_blockIds[b].isNull()) return;
    AcDbBlockTable* table = nullptr;
    if (m_db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) throw DxfError(0, "the database has no block table");
    auto* rec = new AcDbBlockTableRecord();
    rec->setName(m_d.blocks[b].name.c_str());
    PrepareHandle(m_d.blocks[b].handle);
    AcDbObjectId id;
    Acad::ErrorStatus es = table->add(id, rec);
    table->close();
    if (es != Acad::eOk) {
      delete rec;
      throw DxfError(0, "the database refused a block");
    }
    m_records[b + 2] = rec;  // stays open for its entities
    m_blockIds[b] = id;
    m_blocks[Upper(m_d.blocks[b].name)] = id;
  }

  // The layers and blocks whose handles lie below the next entity's.
  void MakeObjectsBelow(std::uint64_t handle) {
    while (m_next < m_waiting.size() && (m_waiting[m_next].handle < handle || handle == ~std::uint64_t(0))) {
      const Waiting& w = m_waiting[m_next++];
      if (w.layer >= 0) {
        const Layer& l = m_d.layers[static_cast<std::size_t>(w.layer)];
        if (m_layers.count(Upper(l.name)) == 0) MakeLayer(l.name, &l);
      } else {
        MakeBlock(static_cast<std::size_t>(w.block));
      }
    }
  }

  void CloseRecords() {
    for (AcDbBlockTableRecord* r : m_records) {
      if (r != nullptr) r->close();
    }
    m_records.clear();
  }

  // owner: 0 model space, 1 paper space, 2 and up the blocks in order.
  void Place(const Entity& e, int owner, bool last) {
    if (e.handle == 0 && !last) {
      m_unhandled.emplace_back(&e, owner);
      return;
    }
    if (e.handle != 0) MakeObjectsBelow(e.handle);
    bool degenerate = false;
    std::unique_ptr<AcDbEntity> ent(Make(e, degenerate));
    if (degenerate) {
      ++m_report.degenerateSkipped;
      return;
    }
    if (!ent) {
      ++m_notHeld[EntityTypeName(e)];
      return;
    }
    Fix fix{AcDbObjectId(), &e, false, false};
    auto layer = m_layers.find(Upper(e.layer));
    if (layer != m_layers.end()) {
      Check(ent->setLayer(layer->second), e, "layer");
    } else {
      fix.layer = true;
    }
    if (auto* ins = AcDbBlockReference::cast(ent.get())) {
      auto block = m_blocks.find(Upper(std::get<Insert>(e.geometry).block));
      if (block != m_blocks.end()) {
        Check(ins->setBlockTableRecord(block->second), e, "block");
      } else {
        fix.block = true;
      }
    }
    bool kept = PrepareHandle(e.handle);
    Check(m_records[static_cast<std::size_t>(owner)]->appendAcDbEntity(fix.id, ent.get()), e, "append");
    AcDbEntity* appended = ent.release();
    std::uint64_t handle = appended->objectHandle().value();
    appended->close();
    if (fix.layer || fix.block) m_fixes.push_back(fix);
    if (e.handle != 0 && (!kept || handle != e.handle)) {
      std::string type = EntityTypeName(e);
      m_report.notes.push_back(L"Handle " + HexW(e.handle) + L" of the " + std::wstring(type.begin(), type.end()) +
                               L" on line " + std::to_wstring(e.line) + L" was taken; it is now " +
                               HexW(handle) + L".");
    }
  }

  void ApplyFixes() {
    for (const Fix& f : m_fixes) {
      const Entity& e = *f.source;
      AcDbObjectId layer = f.layer ? LayerNamedOnlyByEntities(e.layer) : AcDbObjectId();
      AcDbEntity* ent = nullptr;
      Check(acdbOpenAcDbEntity(ent, f.id, AcDb::kForWrite), e, "reopen");
      Acad::ErrorStatus es = f.layer ? ent->setLayer(layer) : Acad::eOk;
      if (es == Acad::eOk && f.block) {
        es = AcDbBlockReference::cast(ent)->setBlockTableRecord(m_blocks[Upper(std::get<Insert>(e.geometry).block)]);
      }
      ent->close();
      Check(es, e, f.layer ? "layer" : "block");
    }
  }

  AcDbObjectId LayerNamedOnlyByEntities(const std::wstring& name) {
    auto it = m_layers.find(Upper(name));
    return it != m_layers.end() ? it->second : MakeLayer(name, nullptr);
  }

  void Report() {
    for (const auto& n : m_notHeld) {
      m_report.notes.push_back(L"Skipped " + std::to_wstring(n.second) + L" " +
                               std::wstring(n.first.begin(), n.first.end()) +
                               L" entities: this host does not hold them yet.");
    }
  }

  // A new entity with its geometry and properties, not yet in the database; null for an
  // entity class the database does not hold, and for a degenerate curve (degenerate set).
  AcDbEntity* Make(const Entity& e, bool& degenerate) {
    std::unique_ptr<AcDbEntity> ent(
        std::visit([&](const auto& g) { return MakeGeometry(g, e, degenerate); }, e.geometry));
    if (!ent) return nullptr;
    Check(ent->setColor(MakeColor(e.color, e.trueColor)), e, "colour");
    Check(ent->setLineWeight(static_cast<AcDb::LineWeight>(e.lineWeight)), e, "lineweight");
    Check(ent->setLinetypeScale(e.linetypeScale), e, "linetype scale");
    return ent.release();
  }

  AcDbEntity* MakeGeometry(const Line& g, const Entity& e, bool&) {
    auto* ent = new AcDbLine(ToPoint(g.start), ToPoint(g.end));
    std::unique_ptr<AcDbEntity> guard(ent);
    Check(ent->setNormal(ToVector(e.extrusion)), e, "extrusion");
    Check(ent->setThickness(g.thickness), e, "thickness");
    return guard.release();
  }
  AcDbEntity* MakeGeometry(const Circle& g, const Entity& e, bool& degenerate) {
    degenerate = g.radius == 0.0;
    if (degenerate) return nullptr;
    AcGeVector3d n = ToVector(e.extrusion);
    auto* ent = new AcDbCircle(WcsFromOcs(g.center, n), n, g.radius);
    std::unique_ptr<AcDbEntity> guard(ent);
    Check(ent->setThickness(g.thickness), e, "thickness");
    return guard.release();
  }
  AcDbEntity* MakeGeometry(const Arc& g, const Entity& e, bool& degenerate) {
    degenerate = g.radius == 0.0;
    if (degenerate) return nullptr;
    AcGeVector3d n = ToVector(e.extrusion);
    auto* ent = new AcDbArc(WcsFromOcs(g.center, n), n, g.radius, NormalizeAngle(Radians(g.startAngle)),
                            NormalizeAngle(Radians(g.endAngle)));
    std::unique_ptr<AcDbEntity> guard(ent);
    Check(ent->setThickness(g.thickness), e, "thickness");
    return guard.release();
  }
  AcDbEntity* MakeGeometry(const Ellipse& g, const Entity& e, bool& degenerate) {
    double start = 0.0, end = kTwoPi;
    if (!IsFullSweep(g.startParam, g.endParam)) {
      start = EllipseAngleAtParam(g.startParam, g.ratio);
      end = EllipseAngleAtParam(g.endParam, g.ratio);
    }
    auto ent = std::make_unique<AcDbEllipse>();
    Acad::ErrorStatus es = ent->set(ToPoint(g.center), ToVector(e.extrusion), ToVector(g.majorAxis),
                                    std::min(g.ratio, 1.0), start, end);
    // No axis, or flatter than the database's flattest ellipse (a ratio of 1e-6).
    degenerate = es == Acad::eDegenerateGeometry || (es != Acad::eOk && g.ratio < 1e-6);
    if (degenerate) return nullptr;
    Check(es, e, "geometry");
    return ent.release();
  }
  AcDbEntity* MakeGeometry(const Spline& g, const Entity& e, bool& degenerate) {
    auto ent = std::make_unique<AcDbSpline>();
    Acad::ErrorStatus es = Acad::eDegenerateGeometry;
    if (!g.fitPoints.empty()) {
      // A fit point repeated in a row adds nothing to the curve through them.
      AcGePoint3dArray fit;
      for (const auto& p : g.fitPoints) {
        if (fit.isEmpty() || !fit.last().isEqualTo(ToPoint(p))) fit.append(ToPoint(p));
      }
      AcGeVector3d st = g.hasStartTangent ? ToVector(g.startTangent) : AcGeVector3d();
      AcGeVector3d et = g.hasEndTangent ? ToVector(g.endTangent) : AcGeVector3d();
      if (fit.length() >= 2) es = ent->setFitData(fit, g.degree, g.fitTolerance, st, et);
    } else {
      AcGePoint3dArray cps;
      AcGeDoubleArray knots, weights;
      for (const auto& p : g.controlPoints) cps.append(ToPoint(p));
      for (double k : g.knots) knots.append(k);
      bool rational = (g.flags & 4) != 0 && !g.weights.empty();
      if (rational) {
        for (double w : g.weights) weights.append(w);
      }
      es = ent->setNurbsData(g.degree, rational, (g.flags & 1) != 0, (g.flags & 2) != 0, cps, knots,
                             weights, g.controlTolerance, g.knotTolerance);
    }
    // Fit points that all coincide make no curve.
    degenerate = es == Acad::eDegenerateGeometry;
    if (degenerate) return nullptr;
    if (es != Acad::eOk || ent->isNull()) Refused(e, "spline data", es != Acad::eOk ? es : Acad::eInvalidInput);
    Check(arxHostSetSplineNormal(ent.get(), ToVector(e.extrusion)), e, "normal");
    return ent.release();
  }
  AcDbEntity* MakeGeometry(const LwPolyline& g, const Entity& e, bool&) {
    auto* ent = new AcDbPolyline(static_cast<unsigned int>(g.vertices.size()));
    std::unique_ptr<AcDbEntity> guard(ent);
    for (std::size_t i = 0; i < g.vertices.size(); ++i) {
      const LwVertex& v = g.vertices[i];
      Check(ent->addVertexAt(static_cast<unsigned int>(i), AcGePoint2d(v.x, v.y), v.bulge,
                             v.startWidth, v.endWidth),
            e, "vertex");
    }
    ent->setClosed(g.closed);
    ent->setElevation(g.elevation);
    Check(ent->setNormal(ToVector(e.extrusion)), e, "extrusion");
    Check(ent->setThickness(g.thickness), e, "thickness");
    return guard.release();
  }
  AcDbEntity* MakeGeometry(const Polyline2d& g, const Entity& e, bool&) {
    AcGePoint3dArray none;
    auto* ent = new AcDb2dPolyline(PolyType2d(g.flags, g.curveType), none, g.elevation,
                                   (g.flags & 1) != 0, g.defaultStartWidth, g.defaultEndWidth);
    std::unique_ptr<AcDbEntity> guard(ent);
    Check(ent->setNormal(ToVector(e.extrusion)), e, "extrusion");
    // Vertices go in with their polyline and take the handles right after its own, as
    // the file has them.
    for (const Vertex& v : g.vertices) {
      // The vertex keeps the z of the file; the polyline's elevation alone places it.
      auto* vx = new AcDb2dVertex(ToPoint(v.position), v.bulge,
                                  v.startWidth, v.endWidth, Radians(v.tangent));
      vx->setVertexType(VertexType2d(v.flags));
      Acad::ErrorStatus es = ent->appendVertex(vx);
      if (es != Acad::eOk) {
        delete vx;
        Refused(e, "vertex", es);
      }
    }
    return guard.release();
  }
  AcDbEntity* MakeGeometry(const Polyline3d& g, const Entity& e, bool&) {
    AcGePoint3dArray none;
    auto* ent = new AcDb3dPolyline(PolyType3d(g.flags, g.curveType), none, (g.flags & 1) != 0);
    std::unique_ptr<AcDbEntity> guard(ent);
    // A spline-fit 3D polyline is its frame; the fitted vertices are made from it.
    bool frameOnly = (g.flags & 4) != 0;
    for (const Vertex& v : g.vertices) {
      if (frameOnly && (v.flags & 16) == 0) continue;
      auto* vx = new AcDb3dPolylineVertex(ToPoint(v.position));
      Acad::ErrorStatus es = ent->appendVertex(vx);
      if (es != Acad::eOk) {
        delete vx;
        Refused(e, "vertex", es);
      }
    }
    return guard.release();
  }
  AcDbEntity* MakeGeometry(const Text& g, const Entity& e, bool&) {
    return new AcDbText(WcsFromOcs(g.position, ToVector(e.extrusion)), g.text.c_str(),
                        AcDbObjectId::kNull, g.height, Radians(g.rotation));
  }
  AcDbEntity* MakeGeometry(const Insert& g, const Entity& e, bool&) {
    auto* ent = new AcDbBlockReference();
    std::unique_ptr<AcDbEntity> guard(ent);
    Check(ent->setPosition(WcsFromOcs(g.position, ToVector(e.extrusion))), e, "position");
    return guard.release();
  }


  const Drawing& m_d;
  BuildReport& m_report;
  AcDbDatabase* m_db = nullptr;
  std::vector<AcDbBlockTableRecord*> m_records;  // model, paper, then the blocks (open for write)
  std::vector<AcDbObjectId> m_blockIds;
  std::map<std::wstring, AcDbObjectId> m_layers;
  std::map<std::wstring, AcDbObjectId> m_blocks;
  std::vector<Waiting> m_waiting;
  std::size_t m_next = 0;
  std::vector<Fix> m_fixes;
  std::vector<std::pair<const Entity*, int>> m_unhandled;
  std::map<std::string, int> m_notHeld;
};


}  // namespace

AcDbDatabase* BuildDatabase(const Drawing& drawing, BuildReport& report) {
  return Builder(drawing, report).Build();
}

const char* ReleaseDxfVersion(int release) {
  // AutoCAD 2007 (17), 2010 (18) and 2013 (19, 20) file formats.
  if (release <= 17) return "AC1021";
  if (release == 18) return "AC1024";
  return "AC1027";
}

}  // namespace dxf
