// The entities of an ENTITIES section or a block: one parser per entity type over the
// object's group pairs, with the groups every entity has handled once.
#include <cmath>
#include <optional>
#include <string>

#include "DxfReaderContext.h"

namespace dxf {

namespace {

const int kMaxSplineDegree = 25;

// Calls f for every pair of the object outside 102 groups and extended data.
template <class F>
void ForEachGroup(const Object& obj, F f) {
  bool inGroup = false;
  for (const Pair& p : obj.pairs) {
    if (p.code == 102) {
      std::string_view t = TrimBlanks(p.text);
      inGroup = !t.empty() && t[0] == '{';
      continue;
    }
    if (inGroup || p.code >= 1000) continue;
    f(p);
  }
}

std::uint64_t OwnHandle(const Object& obj) {
  std::uint64_t handle = 0;
  bool found = false;
  ForEachGroup(obj, [&](const Pair& p) {
    if (p.code == 5 && !found) {
      handle = p.OwnHandle();
      found = true;
    }
  });
  return handle;
}

// One point of codes b, b+10, b+20. A y or z before its x is a damage.
class PointReader {
 public:
  explicit PointReader(int base) : m_base(base) {}
  // True when the pair belonged to this point.
  bool Take(const Pair& p, Vec3& point) {
    if (p.code == m_base) {
      point.x = p.real;
      m_hasX = true;
    } else if (p.code == m_base + 10 || p.code == m_base + 20) {
      if (!m_hasX) {
        Damage(p.line, "group " + std::to_string(p.code) + " without group " + std::to_string(m_base));
      }
      (p.code == m_base + 10 ? point.y : point.z) = p.real;
    } else {
      return false;
    }
    return true;
  }

 private:
  int m_base;
  bool m_hasX = false;
};

// A list of points of codes b, b+10, b+20: every b starts a new point.
class PointListReader {
 public:
  explicit PointListReader(int base) : m_base(base) {}
  bool Take(const Pair& p, std::vector<Vec3>& points) {
    if (p.code == m_base) {
      points.push_back(Vec3{p.real, 0.0, 0.0});
    } else if (p.code == m_base + 10 || p.code == m_base + 20) {
      if (points.empty()) {
        Damage(p.line, "group " + std::to_string(p.code) + " without group " + std::to_string(m_base));
      }
      (p.code == m_base + 10 ? points.back().y : points.back().z) = p.real;
    } else {
      return false;
    }
    return true;
  }

 private:
  int m_base;
};

int ToInt(const Pair& p, std::int64_t lo, std::int64_t hi, const char* what) {
  if (p.integer < lo || p.integer > hi) Damage(p.valueLine(), std::string("invalid ") + what);
  return static_cast<int>(p.integer);
}

// A count the file gives must be the number of items that follow it.
void CheckCount(long line, const char* type, const char* what, const std::optional<std::int64_t>& said,
                std::size_t found) {
  if (said && (*said < 0 || static_cast<std::uint64_t>(*said) != found)) {
    Damage(line, std::string(type) + " has " + std::to_string(found) + " " + what + " but says " +
                     std::to_string(*said));
  }
}

bool IsValidLineWeight(std::int64_t w) {
  static const int kWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  if (w == -1 || w == -2 || w == -3) return true;
  for (int k : kWeights) {
    if (w == k) return true;
  }
  return false;
}

// The groups every entity has. True when the pair was one of them.
class CommonReader {
 public:
  CommonReader(ReaderContext& ctx, Entity& e) : m_ctx(ctx), m_e(e) {}
  bool Take(const Pair& p) {
    switch (p.code) {
      case 5:
        if (m_e.handle == 0) m_e.handle = p.OwnHandle();
        return true;
      case 8:
        m_e.layer = m_ctx.DecodeName(p.text);
        if (m_e.layer.empty()) Damage(p.valueLine(), "empty layer name");
        return true;
      case 62:
        m_e.color = ToInt(p, 0, 256, "colour number");
        return true;
      case 420:
        if (p.integer < 0 || p.integer > 0xFFFFFFFFLL) Damage(p.valueLine(), "invalid true colour");
        m_e.trueColor = static_cast<std::int32_t>(p.integer & 0xFFFFFF);
        return true;
      case 370:
        if (!IsValidLineWeight(p.integer)) Damage(p.valueLine(), "invalid lineweight");
        m_e.lineWeight = static_cast<int>(p.integer);
        return true;
      case 48:
        if (p.real <= 0.0) Damage(p.valueLine(), "invalid linetype scale");
        m_e.linetypeScale = p.real;
        return true;
      case 67:
        m_e.paperSpace = p.integer != 0;
        return true;
      case 210:
        m_e.extrusion.x = p.real;
        return true;
      case 220:
        m_e.extrusion.y = p.real;
        return true;
      case 230:
        m_e.extrusion.z = p.real;
        return true;
      default:
        return false;
    }
  }
  // The extrusion is a direction, kept as a unit vector. Writers that mean "none" write
  // 0, 0, 0: that is the default, +Z.
  void Finish() {
    Vec3& n = m_e.extrusion;
    double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!(len > 1e-12)) {
      n = Vec3{0.0, 0.0, 1.0};
    } else if (std::fabs(len - 1.0) > 1e-15) {
      n = Vec3{n.x / len, n.y / len, n.z / len};
    }
  }

 private:
  ReaderContext& m_ctx;
  Entity& m_e;
};

void ReadLine(ReaderContext& ctx, const Object& obj, Entity& e) {
  Line g;
  CommonReader common(ctx, e);
  PointReader start(10), end(11);
  ForEachGroup(obj, [&](const Pair& p) {
    if (common.Take(p) || start.Take(p, g.start) || end.Take(p, g.end)) return;
    if (p.code == 39) g.thickness = p.real;
  });
  common.Finish();
  e.geometry = g;
}

void ReadCircleOrArc(ReaderContext& ctx, const Object& obj, Entity& e, bool arc) {
  Arc g;
  bool hasRadius = false;
  long radiusLine = obj.type.line;
  CommonReader common(ctx, e);
  PointReader center(10);
  ForEachGroup(obj, [&](const Pair& p) {
    if (common.Take(p) || center.Take(p, g.center)) return;
    switch (p.code) {
      case 40:
        g.radius = p.real;
        hasRadius = true;
        radiusLine = p.valueLine();
        break;
      case 50:
        g.startAngle = p.real;
        break;
      case 51:
        g.endAngle = p.real;
        break;
      case 39:
        g.thickness = p.real;
        break;
      default:
        break;
    }
  });
  common.Finish();
  // A radius of 0 is a degenerate curve, which the builder skips; a missing or negative
  // one is damage.
  if (!hasRadius || !(g.radius >= 0.0)) Damage(radiusLine, arc ? "ARC without a radius" : "CIRCLE without a radius");
  if (arc) {
    e.geometry = g;
  } else {
    e.geometry = Circle{g.center, g.radius, g.thickness};
  }
}

void ReadEllipse(ReaderContext& ctx, const Object& obj, Entity& e) {
  Ellipse g;
  long ratioLine = obj.type.line;
  bool hasAxis = false;
  CommonReader common(ctx, e);
  PointReader center(10), axis(11);
  ForEachGroup(obj, [&](const Pair& p) {
    if (common.Take(p) || center.Take(p, g.center)) return;
    if (axis.Take(p, g.majorAxis)) {
      hasAxis = true;
      return;
    }
    switch (p.code) {
      case 40:
        g.ratio = p.real;
        ratioLine = p.valueLine();
        break;
      case 41:
        g.startParam = p.real;
        break;
      case 42:
        g.endParam = p.real;
        break;
      default:
        break;
    }
  });
  common.Finish();
  // A zero axis or ratio is a degenerate curve, which the builder skips.
  if (!hasAxis) Damage(obj.type.line, "ELLIPSE without a major axis");
  if (!(g.ratio >= 0.0 && g.ratio <= 1.0 + 1e-9)) Damage(ratioLine, "invalid ELLIPSE axis ratio");
  e.geometry = g;
}

void ReadSpline(ReaderContext& ctx, const Object& obj, Entity& e) {
  Spline g;
  std::optional<std::int64_t> knotCount, controlCount, fitCount;
  long degreeLine = obj.type.line;
  CommonReader common(ctx, e);
  PointListReader controls(10), fits(11);
  PointReader startTangent(12), endTangent(13);
  ForEachGroup(obj, [&](const Pair& p) {
    if (common.Take(p) || controls.Take(p, g.controlPoints) || fits.Take(p, g.fitPoints)) return;
    if (startTangent.Take(p, g.startTangent)) {
      g.hasStartTangent = true;
      return;
    }
    if (endTangent.Take(p, g.endTangent)) {
      g.hasEndTangent = true;
      return;
    }
    switch (p.code) {
      case 70:
        g.flags = static_cast<int>(p.integer);
        break;
      case 71:
        g.degree = ToInt(p, 1, kMaxSplineDegree, "SPLINE degree");
        degreeLine = p.valueLine();
        break;
      case 72:
        knotCount = p.integer;
        break;
      case 73:
        controlCount = p.integer;
        break;
      case 74:
        fitCount = p.integer;
        break;
      case 42:
        g.knotTolerance = p.real;
        break;
      case 43:
        g.controlTolerance = p.real;
        break;
      case 44:
        g.fitTolerance = p.real;
        break;
      case 40:
        g.knots.push_back(p.real);
        break;
      case 41:
        if (!(p.real > 0.0)) Damage(p.valueLine(), "invalid SPLINE weight");
        g.weights.push_back(p.real);
        break;
      default:
        break;
    }
  });
  common.Finish();
  long line = obj.type.line;
  CheckCount(line, "SPLINE", "knots", knotCount, g.knots.size());
  CheckCount(line, "SPLINE", "control points", controlCount, g.controlPoints.size());
  CheckCount(line, "SPLINE", "fit points", fitCount, g.fitPoints.size());
  if (!g.weights.empty() && g.weights.size() != g.controlPoints.size()) {
    Damage(line, "SPLINE has " + std::to_string(g.weights.size()) + " weights for " +
                     std::to_string(g.controlPoints.size()) + " control points");
  }
  if (!g.controlPoints.empty()) {
    std::size_t order = static_cast<std::size_t>(g.degree) + 1;
    if (g.controlPoints.size() < order) Damage(degreeLine, "SPLINE has too few control points for its degree");
    if (g.knots.size() != g.controlPoints.size() + order) {
      Damage(line, "SPLINE has " + std::to_string(g.knots.size()) + " knots for " +
                       std::to_string(g.controlPoints.size()) + " control points of degree " +
                       std::to_string(g.degree));
    }
    for (std::size_t i = 1; i < g.knots.size(); ++i) {
      if (g.knots[i] < g.knots[i - 1]) Damage(line, "SPLINE knots decrease");
    }
  } else if (g.fitPoints.size() < 2) {
    Damage(line, "SPLINE without control points or fit points");
  }
  e.geometry = std::move(g);
}

void ReadLwPolyline(ReaderContext& ctx, const Object& obj, Entity& e) {
  LwPolyline g;
  std::optional<std::int64_t> count;
  double constantWidth = 0.0;
  bool hasConstantWidth = false;
  CommonReader common(ctx, e);
  ForEachGroup(obj, [&](const Pair& p) {
    if (common.Take(p)) return;
    auto current = [&]() -> LwVertex& {
      if (g.vertices.empty()) Damage(p.line, "group " + std::to_string(p.code) + " before the first vertex");
      return g.vertices.back();
    };
    switch (p.code) {
      case 90:
        count = p.integer;
        break;
      case 70:
        g.closed = (p.integer & 1) != 0;
        g.plinegen = (p.integer & 128) != 0;
        break;
      case 43:
        if (p.real < 0.0) Damage(p.valueLine(), "negative width");
        constantWidth = p.real;
        hasConstantWidth = true;
        break;
      case 38:
        g.elevation = p.real;
        break;
      case 39:
        g.thickness = p.real;
        break;
      case 10: {
        LwVertex v;
        v.x = p.real;
        g.vertices.push_back(v);
        break;
      }
      case 20:
        current().y = p.real;
        break;
      case 40:
        if (p.real < 0.0) Damage(p.valueLine(), "negative width");
        current().startWidth = p.real;
        break;
      case 41:
        if (p.real < 0.0) Damage(p.valueLine(), "negative width");
        current().endWidth = p.real;
        break;
      case 42:
        current().bulge = p.real;
        break;
      default:
        break;
    }
  });
  common.Finish();
  CheckCount(obj.type.line, "LWPOLYLINE", "vertices", count, g.vertices.size());
  if (g.vertices.empty()) Damage(obj.type.line, "LWPOLYLINE without vertices");
  // A constant width stands for every vertex that gives none of its own.
  if (hasConstantWidth && constantWidth > 0.0) {
    for (auto& v : g.vertices) {
      if (v.startWidth == 0.0 && v.endWidth == 0.0) v.startWidth = v.endWidth = constantWidth;
    }
  }
  e.geometry = std::move(g);
}

void ReadText(ReaderContext& ctx, const Object& obj, Entity& e) {
  Text g;
  CommonReader common(ctx, e);
  PointReader position(10), second(11);
  Vec3 unused;
  ForEachGroup(obj, [&](const Pair& p) {
    if (common.Take(p) || position.Take(p, g.position) || second.Take(p, unused)) return;
    switch (p.code) {
      case 1:
        g.text = ctx.Decode(p.text);
        break;
      case 7:
        g.style = ctx.DecodeName(p.text);
        break;
      case 40:
        if (p.real < 0.0) Damage(p.valueLine(), "negative text height");
        g.height = p.real;
        break;
      case 50:
        g.rotation = p.real;
        break;
      default:
        break;
    }
  });
  common.Finish();
  e.geometry = std::move(g);
}

// Returns whether attributes follow the insert.
bool ReadInsert(ReaderContext& ctx, const Object& obj, Entity& e) {
  Insert g;
  bool attributes = false;
  CommonReader common(ctx, e);
  PointReader position(10);
  ForEachGroup(obj, [&](const Pair& p) {
    if (common.Take(p) || position.Take(p, g.position)) return;
    switch (p.code) {
      case 2:
        g.block = ctx.DecodeName(p.text);
        break;
      case 41:
        g.scale.x = p.real;
        break;
      case 42:
        g.scale.y = p.real;
        break;
      case 43:
        g.scale.z = p.real;
        break;
      case 50:
        g.rotation = p.real;
        break;
      case 66:
        attributes = p.integer != 0;
        break;
      default:
        break;
    }
  });
  common.Finish();
  if (g.block.empty()) Damage(obj.type.line, "INSERT without a block name");
  e.geometry = std::move(g);
  return attributes;
}

Vertex ReadVertex(ReaderContext& ctx, const Object& obj) {
  Vertex v;
  Entity scratch;
  CommonReader common(ctx, scratch);
  PointReader position(10);
  ForEachGroup(obj, [&](const Pair& p) {
    if (common.Take(p) || position.Take(p, v.position)) return;
    switch (p.code) {
      case 40:
        if (p.real < 0.0) Damage(p.valueLine(), "negative width");
        v.startWidth = p.real;
        break;
      case 41:
        if (p.real < 0.0) Damage(p.valueLine(), "negative width");
        v.endWidth = p.real;
        break;
      case 42:
        v.bulge = p.real;
        break;
      case 50:
        v.tangent = p.real;
        break;
      case 70:
        v.flags = static_cast<int>(p.integer);
        break;
      default:
        break;
    }
  });
  return v;
}

// A POLYLINE and the VERTEX and SEQEND entities that follow it. False for meshes and
// polyface meshes, which the host does not hold (they are still read to their end).
bool ReadPolyline(ReaderContext& ctx, const Object& obj, Entity& e) {
  int flags = 0, curveType = 0;
  double elevation = 0.0, startWidth = 0.0, endWidth = 0.0, thickness = 0.0;
  Vec3 point;
  CommonReader common(ctx, e);
  PointReader location(10);
  ForEachGroup(obj, [&](const Pair& p) {
    if (common.Take(p) || location.Take(p, point)) return;
    switch (p.code) {
      case 70:
        flags = static_cast<int>(p.integer);
        break;
      case 75:
        curveType = static_cast<int>(p.integer);
        break;
      case 40:
        if (p.real < 0.0) Damage(p.valueLine(), "negative width");
        startWidth = p.real;
        break;
      case 41:
        if (p.real < 0.0) Damage(p.valueLine(), "negative width");
        endWidth = p.real;
        break;
      case 39:
        thickness = p.real;
        break;
      default:
        break;
    }
  });
  common.Finish();
  elevation = point.z;

  std::vector<Vertex> vertices;
  std::uint64_t seqend = 0;
  for (;;) {
    Pair p = ctx.tokens.Expect();
    if (p.code != 0) Damage(p.line, "expected VERTEX or SEQEND");
    if (!IsType(p, "VERTEX") && !IsType(p, "SEQEND")) Damage(p.line, "POLYLINE without SEQEND");
    Object sub = ctx.ReadObject(p);
    std::uint64_t handle = OwnHandle(sub);
    if (!ctx.RegisterHandle(handle)) handle = 0;
    if (IsType(p, "SEQEND")) {
      seqend = handle;
      break;
    }
    vertices.push_back(ReadVertex(ctx, sub));
    vertices.back().handle = handle;
  }
  if ((flags & (16 | 64)) != 0) return false;
  if (vertices.empty()) Damage(obj.type.line, "POLYLINE without vertices");
  if ((flags & 8) != 0) {
    Polyline3d g;
    g.flags = flags;
    g.curveType = curveType;
    g.vertices = std::move(vertices);
    g.seqendHandle = seqend;
    e.geometry = std::move(g);
  } else {
    Polyline2d g;
    g.flags = flags;
    g.curveType = curveType;
    g.elevation = elevation;
    g.defaultStartWidth = startWidth;
    g.defaultEndWidth = endWidth;
    g.thickness = thickness;
    // A vertex without widths of its own takes the polyline's default widths.
    for (auto& v : vertices) {
      if (v.startWidth == 0.0 && v.endWidth == 0.0) {
        v.startWidth = startWidth;
        v.endWidth = endWidth;
      }
    }
    g.vertices = std::move(vertices);
    g.seqendHandle = seqend;
    e.geometry = std::move(g);
  }
  return true;
}

// The ATTRIB entities after an insert, up to their SEQEND: not held, counted.
void SkipAttributes(ReaderContext& ctx) {
  for (;;) {
    Pair p = ctx.tokens.Expect();
    if (p.code != 0 || (!IsType(p, "ATTRIB") && !IsType(p, "SEQEND"))) {
      Damage(p.line, "INSERT attributes without SEQEND");
    }
    Object sub = ctx.ReadObject(p);
    ctx.RegisterHandle(OwnHandle(sub));
    if (IsType(p, "SEQEND")) return;
    ++ctx.drawing.skippedEntities["ATTRIB"];
  }
}

}  // namespace

void ReadEntityList(ReaderContext& ctx, std::vector<Entity>& out, const char* endName) {
  const bool inBlock = std::string(endName) == "ENDBLK";
  for (;;) {
    Pair p = ctx.tokens.Expect();
    if (p.code != 0) Damage(p.line, "expected an entity");
    if (IsType(p, endName)) {
      ctx.tokens.PushBack(p);
      return;
    }
    if (IsType(p, "ENDSEC") || IsType(p, "EOF") || IsType(p, "ENDBLK") || IsType(p, "SECTION") ||
        IsType(p, "BLOCK")) {
      Damage(p.line, inBlock ? "BLOCK without ENDBLK" : "ENTITIES section without ENDSEC");
    }
    if (IsType(p, "VERTEX") || IsType(p, "SEQEND")) {
      Damage(p.line, std::string(TrimBlanks(p.text)) + " outside a POLYLINE");
    }
    Object obj = ctx.ReadObject(p);
    const bool keptHandle = ctx.RegisterHandle(OwnHandle(obj));
    Entity e;
    e.line = p.line;
    std::string type(TrimBlanks(p.text));
    bool keep = true;
    if (type == "LINE") {
      ReadLine(ctx, obj, e);
    } else if (type == "CIRCLE") {
      ReadCircleOrArc(ctx, obj, e, false);
    } else if (type == "ARC") {
      ReadCircleOrArc(ctx, obj, e, true);
    } else if (type == "ELLIPSE") {
      ReadEllipse(ctx, obj, e);
    } else if (type == "SPLINE") {
      ReadSpline(ctx, obj, e);
    } else if (type == "LWPOLYLINE") {
      ReadLwPolyline(ctx, obj, e);
    } else if (type == "POLYLINE") {
      keep = ReadPolyline(ctx, obj, e);
      if (!keep) ++ctx.drawing.skippedEntities["POLYLINE (mesh)"];
    } else if (type == "TEXT") {
      ReadText(ctx, obj, e);
    } else if (type == "INSERT") {
      if (ReadInsert(ctx, obj, e)) SkipAttributes(ctx);
    } else {
      ++ctx.drawing.skippedEntities[type];
      keep = false;
    }
    if (!keptHandle) e.handle = 0;  // a new one from the database
    if (keep) out.push_back(std::move(e));
  }
}

const char* EntityTypeName(const Entity& entity) {
  static const char* const kNames[] = {"LINE",     "CIRCLE",   "ARC",      "ELLIPSE", "SPLINE",
                                       "LWPOLYLINE", "POLYLINE", "POLYLINE", "TEXT",    "INSERT"};
  return kNames[entity.geometry.index()];
}

}  // namespace dxf
