// A database as the writer needs it: the inverse of the builder.
#include <algorithm>
#include <cwctype>

#include "DrawingBuilder.h"
#include "Ocs.h"
#include "acutads.h"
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

std::wstring NameOf(const AcDbSymbolTableRecord* rec) {
  ACHAR* name = nullptr;
  std::wstring out;
  if (rec->getName(name) == Acad::eOk && name != nullptr) {
    out = name;
    acutDelBuffer(name);
  }
  return out;
}

void ColorOf(const AcCmColor& c, int& index, std::int32_t& trueColor) {
  trueColor = kNoTrueColor;
  if (c.isByLayer()) {
    index = kColorByLayer;
  } else if (c.isByBlock()) {
    index = kColorByBlock;
  } else {
    index = c.colorIndex();
    if (c.isByColor()) {
      trueColor = (static_cast<std::int32_t>(c.red()) << 16) |
                  (static_cast<std::int32_t>(c.green()) << 8) | c.blue();
      if (index < 1 || index > 255) index = 7;
    }
  }
}

int Flags2d(AcDb::Poly2dType type, bool closed) {
  int flags = closed ? 1 : 0;
  if (type == AcDb::k2dFitCurvePoly) flags |= 2;
  if (type == AcDb::k2dQuadSplinePoly || type == AcDb::k2dCubicSplinePoly) flags |= 4;
  return flags;
}

int VertexFlags2d(AcDb::Vertex2dType type) {
  switch (type) {
    case AcDb::k2dSplineCtlVertex:
      return 16;
    case AcDb::k2dSplineFitVertex:
      return 8;
    case AcDb::k2dCurveFitVertex:
      return 1;
    default:
      return 0;
  }
}

class Exporter {
 public:
  explicit Exporter(AcDbDatabase* db) : m_db(db) {}

  Drawing Export() {
    m_d.version = ReleaseDxfVersion(ARX_RELEASE);
    m_d.handseed = m_db->handseed().value();
    ExportLayers();
    ExportBlocks();
    return std::move(m_d);
  }

 private:
  void ExportLayers() {
    AcDbLayerTable* table = nullptr;
    if (m_db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return;
    AcDbLayerTableIterator* it = nullptr;
    if (table->newIterator(it) == Acad::eOk) {
      for (it->start(); !it->done(); it->step()) {
        AcDbLayerTableRecord* rec = nullptr;
        if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk) continue;
        Layer l;
        l.name = NameOf(rec);
        ColorOf(rec->color(), l.color, l.trueColor);
        if (l.color < 1 || l.color > 255) l.color = 7;
        l.off = rec->isOff();
        l.frozen = rec->isFrozen();
        l.locked = rec->isLocked();
        l.handle = rec->objectHandle().value();
        rec->close();
        m_d.layers.push_back(l);
      }
      delete it;
    }
    table->close();
  }

  void ExportBlocks() {
    AcDbBlockTable* table = nullptr;
    if (m_db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
    AcDbBlockTableIterator* it = nullptr;
    std::vector<Entity> paper;
    if (table->newIterator(it) == Acad::eOk) {
      for (it->start(); !it->done(); it->step()) {
        AcDbBlockTableRecord* rec = nullptr;
        if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk) continue;
        std::wstring name = NameOf(rec);
        std::wstring upper = Upper(name);
        if (upper == L"*MODEL_SPACE") {
          m_d.modelSpaceHandle = rec->objectHandle().value();
          ExportEntities(rec, m_d.entities, false);
        } else if (upper == L"*PAPER_SPACE") {
          m_d.paperSpaceHandle = rec->objectHandle().value();
          ExportEntities(rec, paper, true);
        } else {
          Block b;
          b.name = name;
          b.handle = rec->objectHandle().value();
          ExportEntities(rec, b.entities, false);
          m_d.blocks.push_back(std::move(b));
        }
        rec->close();
      }
      delete it;
    }
    table->close();
    for (auto& e : paper) m_d.entities.push_back(std::move(e));
  }

  void ExportEntities(AcDbBlockTableRecord* rec, std::vector<Entity>& out, bool paper) {
    AcDbBlockTableRecordIterator* it = nullptr;
    if (rec->newIterator(it) != Acad::eOk) return;
    for (it->start(); !it->done(); it->step()) {
      AcDbEntity* ent = nullptr;
      if (it->getEntity(ent, AcDb::kForRead) != Acad::eOk) continue;
      Entity e;
      if (Convert(ent, e)) {
        e.paperSpace = paper;
        Extend(ent);
        out.push_back(std::move(e));
      } else {
        ++m_d.skippedEntities[ent->isA() != nullptr ? Narrow(ent->isA()->name()) : "?"];
      }
      ent->close();
    }
    delete it;
  }

  static std::string Narrow(const ACHAR* s) {
    std::string out;
    for (; s != nullptr && *s != 0; ++s) out += static_cast<char>(*s < 0x80 ? *s : '?');
    return out;
  }

  void Extend(const AcDbEntity* ent) {
    AcGePoint3d lo, hi;
    if (ent->getGeomExtents(lo, hi) != Acad::eOk) return;
    if (!m_d.hasExtents) {
      m_d.extMin = ToVec3(lo);
      m_d.extMax = ToVec3(hi);
      m_d.hasExtents = true;
      return;
    }
    m_d.extMin = Vec3{std::min(m_d.extMin.x, lo.x), std::min(m_d.extMin.y, lo.y), std::min(m_d.extMin.z, lo.z)};
    m_d.extMax = Vec3{std::max(m_d.extMax.x, hi.x), std::max(m_d.extMax.y, hi.y), std::max(m_d.extMax.z, hi.z)};
  }

  bool Convert(const AcDbEntity* ent, Entity& e) {
    e.handle = ent->objectHandle().value();
    ACHAR* layer = ent->layer();
    if (layer != nullptr) {
      e.layer = layer;
      acutDelBuffer(layer);
    }
    if (e.layer.empty()) e.layer = L"0";
    ColorOf(ent->color(), e.color, e.trueColor);
    e.lineWeight = static_cast<int>(ent->lineWeight());
    e.linetypeScale = ent->linetypeScale();

    if (const AcDbLine* l = AcDbLine::cast(ent)) {
      e.extrusion = ToVec3(l->normal());
      e.geometry = Line{ToVec3(l->startPoint()), ToVec3(l->endPoint()), l->thickness()};
    } else if (const AcDbCircle* c = AcDbCircle::cast(ent)) {
      e.extrusion = ToVec3(c->normal());
      e.geometry = Circle{OcsFromWcs(c->center(), c->normal()), c->radius(), c->thickness()};
    } else if (const AcDbArc* a = AcDbArc::cast(ent)) {
      e.extrusion = ToVec3(a->normal());
      e.geometry = Arc{OcsFromWcs(a->center(), a->normal()), a->radius(), Degrees(a->startAngle()),
                       Degrees(a->endAngle()), a->thickness()};
    } else if (const AcDbEllipse* el = AcDbEllipse::cast(ent)) {
      e.extrusion = ToVec3(el->normal());
      Ellipse g;
      g.center = ToVec3(el->center());
      g.majorAxis = ToVec3(el->majorAxis());
      g.ratio = el->radiusRatio();
      if (IsFullSweep(el->startAngle(), el->endAngle())) {
        g.startParam = 0.0;
        g.endParam = kTwoPi;
      } else {
        g.startParam = EllipseParamAtAngle(el->startAngle(), g.ratio);
        g.endParam = EllipseParamAtAngle(el->endAngle(), g.ratio);
        if (g.endParam <= g.startParam) g.endParam += kTwoPi;
      }
      e.geometry = g;
    } else if (const AcDbSpline* s = AcDbSpline::cast(ent)) {
      return ConvertSpline(s, e);
    } else if (const AcDbPolyline* p = AcDbPolyline::cast(ent)) {
      LwPolyline g;
      g.closed = p->closed();
      g.elevation = p->elevation();
      g.thickness = p->thickness();
      for (unsigned int i = 0; i < p->numVerts(); ++i) {
        LwVertex v;
        AcGePoint2d pt;
        p->getPointAt(i, pt);
        v.x = pt.x;
        v.y = pt.y;
        p->getBulgeAt(i, v.bulge);
        p->getWidthsAt(i, v.startWidth, v.endWidth);
        g.vertices.push_back(v);
      }
      e.extrusion = ToVec3(p->normal());
      e.geometry = std::move(g);
    } else if (const AcDb2dPolyline* p2 = AcDb2dPolyline::cast(ent)) {
      return Convert2d(p2, e);
    } else if (const AcDb3dPolyline* p3 = AcDb3dPolyline::cast(ent)) {
      return Convert3d(p3, e);
    } else if (const AcDbText* t = AcDbText::cast(ent)) {
      Text g;
      g.position = ToVec3(t->position());
      g.height = t->height();
      g.rotation = Degrees(t->rotation());
      ACHAR* text = t->textString();
      if (text != nullptr) {
        g.text = text;
        acutDelBuffer(text);
      }
      e.geometry = std::move(g);
    } else if (const AcDbBlockReference* b = AcDbBlockReference::cast(ent)) {
      Insert g;
      AcDbBlockTableRecord* rec = nullptr;
      if (acdbOpenObject(rec, b->blockTableRecord(), AcDb::kForRead) != Acad::eOk) return false;
      g.block = NameOf(rec);
      rec->close();
      g.position = ToVec3(b->position());
      e.geometry = std::move(g);
    } else {
      return false;
    }
    return true;
  }

  bool ConvertSpline(const AcDbSpline* s, Entity& e) {
    Spline g;
    int degree = 0;
    bool rational = false, closed = false, periodic = false;
    AcGePoint3dArray cps;
    AcGeDoubleArray knots, weights;
    if (s->getNurbsData(degree, rational, closed, periodic, cps, knots, weights,
                        g.controlTolerance, g.knotTolerance) != Acad::eOk) {
      return false;
    }
    g.degree = degree;
    g.flags = (closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0);
    for (int i = 0; i < cps.length(); ++i) g.controlPoints.push_back(ToVec3(cps[i]));
    for (int i = 0; i < knots.length(); ++i) g.knots.push_back(knots[i]);
    if (rational) {
      for (int i = 0; i < weights.length(); ++i) g.weights.push_back(weights[i]);
    }
    if (s->hasFitData()) {
      AcGePoint3dArray fit;
      int fitDegree = 0;
      bool tangents = false;
      AcGeVector3d st, et;
      if (s->getFitData(fit, fitDegree, g.fitTolerance, tangents, st, et) == Acad::eOk) {
        for (int i = 0; i < fit.length(); ++i) g.fitPoints.push_back(ToVec3(fit[i]));
        if (tangents && !st.isZeroLength()) {
          g.hasStartTangent = true;
          g.startTangent = ToVec3(st);
        }
        if (tangents && !et.isZeroLength()) {
          g.hasEndTangent = true;
          g.endTangent = ToVec3(et);
        }
      }
    }
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    const AcGeVector3d own = arxHostSplineNormal(s);
    if (s->getPlane(plane, planarity) == Acad::eOk && planarity == AcDb::kPlanar) {
      g.flags |= 8;
      // The plane's normal has no preferred side; face the spline's own (+Z unless the
      // file gave another), as readers assume +Z when 210 is absent.
      AcGeVector3d normal = plane.normal();
      if (normal.dotProduct(own) < 0.0) normal = -normal;
      e.extrusion = ToVec3(normal);
    } else if (planarity == AcDb::kLinear) {
      g.flags |= 16;
      e.extrusion = ToVec3(own);
    }
    e.geometry = std::move(g);
    return true;
  }


  bool Convert2d(const AcDb2dPolyline* p, Entity& e) {
    Polyline2d g;
    g.flags = Flags2d(p->polyType(), p->isClosed());
    if (p->polyType() == AcDb::k2dQuadSplinePoly) g.curveType = 5;
    if (p->polyType() == AcDb::k2dCubicSplinePoly) g.curveType = 6;
    g.elevation = p->elevation();
    g.defaultStartWidth = p->defaultStartWidth();
    g.defaultEndWidth = p->defaultEndWidth();
    e.extrusion = ToVec3(p->normal());
    AcDbObjectIterator* it = p->vertexIterator();
    if (it == nullptr) return false;
    for (it->start(); !it->done(); it->step()) {
      AcDb2dVertex* vx = nullptr;
      bool opened = false;
      AcDbObjectId id = it->objectId();
      if (!id.isNull() && p->openVertex(vx, id, AcDb::kForRead) == Acad::eOk) {
        opened = true;
      } else {
        vx = AcDb2dVertex::cast(it->entity());
      }
      if (vx == nullptr) continue;
      Vertex v;
      AcGePoint3d pos = vx->position();
      v.position = ToVec3(pos);
      v.bulge = vx->bulge();
      v.startWidth = vx->startWidth();
      v.endWidth = vx->endWidth();
      v.flags = VertexFlags2d(vx->vertexType());
      v.handle = vx->objectHandle().value();
      if (opened) vx->close();
      g.vertices.push_back(v);
    }
    delete it;
    e.geometry = std::move(g);
    return true;
  }

  bool Convert3d(const AcDb3dPolyline* p, Entity& e) {
    Polyline3d g;
    g.flags = 8 | (p->isClosed() ? 1 : 0);
    if (p->polyType() == AcDb::k3dQuadSplinePoly) {
      g.flags |= 4;
      g.curveType = 5;
    } else if (p->polyType() == AcDb::k3dCubicSplinePoly) {
      g.flags |= 4;
      g.curveType = 6;
    }
    AcDbObjectIterator* it = p->vertexIterator();
    if (it == nullptr) return false;
    for (it->start(); !it->done(); it->step()) {
      AcDbEntity* ent = it->entity();
      AcDb3dPolylineVertex* vx = AcDb3dPolylineVertex::cast(ent);
      bool opened = false;
      if (vx == nullptr && !it->objectId().isNull()) {
        if (acdbOpenObject(vx, it->objectId(), AcDb::kForRead) == Acad::eOk) opened = true;
      }
      if (vx == nullptr) continue;
      Vertex v;
      v.position = ToVec3(vx->position());
      v.flags = vx->vertexType() == AcDb::k3dControlVertex ? 16
                : vx->vertexType() == AcDb::k3dFitVertex   ? 8
                                                           : 0;
      v.handle = vx->objectHandle().value();
      if (opened) vx->close();
      g.vertices.push_back(v);
    }
    delete it;
    e.geometry = std::move(g);
    return true;
  }

  AcDbDatabase* m_db;
  Drawing m_d;
};

}  // namespace

Drawing ExportDatabase(AcDbDatabase* db) { return Exporter(db).Export(); }

}  // namespace dxf
