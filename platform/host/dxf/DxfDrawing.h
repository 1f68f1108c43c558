#pragma once
// A drawing as a DXF file holds it, between the text and the database: the reader fills
// it from the file, the builder turns it into an AcDbDatabase, the exporter fills it from
// a database and the writer turns it into text. Values stay in the file's own terms:
// points of circles, arcs, 2D polylines, texts and inserts in the entity's object
// coordinates (the arbitrary-axis frame of its extrusion), angles in degrees.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace dxf {

struct Vec3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

inline bool operator==(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Colour numbers as DXF has them: 0 by block, 256 by layer, 1 to 255 an index.
const int kColorByBlock = 0;
const int kColorByLayer = 256;
// No group 420: the colour is the index alone.
const std::int32_t kNoTrueColor = -1;
const int kLineWeightByLayer = -1;

struct Layer {
  std::wstring name;
  int color = 7;  // always positive here; "off" carries the sign of the file
  std::int32_t trueColor = kNoTrueColor;
  bool off = false;
  bool frozen = false;
  bool locked = false;
  std::uint64_t handle = 0;  // 0: none yet
};

struct Line {
  Vec3 start, end;
  double thickness = 0.0;
};

struct Circle {
  Vec3 center;  // OCS
  double radius = 0.0;
  double thickness = 0.0;
};

struct Arc {
  Vec3 center;  // OCS
  double radius = 0.0;
  double startAngle = 0.0, endAngle = 0.0;  // degrees, counter-clockwise about the extrusion
  double thickness = 0.0;
};

// In world coordinates; the extrusion is the ellipse's normal.
struct Ellipse {
  Vec3 center;
  Vec3 majorAxis;  // from the centre to the end of the major axis
  double ratio = 1.0;
  double startParam = 0.0, endParam = 6.283185307179586;
};

// In world coordinates.
struct Spline {
  int flags = 0;  // 1 closed, 2 periodic, 4 rational, 8 planar, 16 linear
  int degree = 3;
  std::vector<double> knots;
  std::vector<double> weights;  // empty: all 1
  std::vector<Vec3> controlPoints;
  std::vector<Vec3> fitPoints;
  double knotTolerance = 1e-10;
  double controlTolerance = 1e-10;
  double fitTolerance = 0.0;
  bool hasStartTangent = false, hasEndTangent = false;
  Vec3 startTangent, endTangent;
};

struct LwVertex {
  double x = 0.0, y = 0.0;
  double startWidth = 0.0, endWidth = 0.0;
  double bulge = 0.0;  // > 0 turns counter-clockwise about the extrusion
};

struct LwPolyline {
  bool closed = false;
  bool plinegen = false;
  double elevation = 0.0;
  double thickness = 0.0;
  std::vector<LwVertex> vertices;
};

// Vertex flags of the file: 1 curve-fit extra vertex, 2 tangent given, 8 spline-fit
// vertex, 16 spline frame control point, 32 3D polyline vertex.
struct Vertex {
  Vec3 position;  // OCS for 2D polylines, world for 3D ones
  double startWidth = 0.0, endWidth = 0.0;
  double bulge = 0.0;
  double tangent = 0.0;  // degrees, with flag 2
  int flags = 0;
  std::uint64_t handle = 0;
};

// Flags of the file: 1 closed, 2 curve-fit, 4 spline-fit; curveType 5 quadratic, 6 cubic.
struct Polyline2d {
  int flags = 0;
  int curveType = 0;
  double elevation = 0.0;
  double defaultStartWidth = 0.0, defaultEndWidth = 0.0;
  double thickness = 0.0;
  std::vector<Vertex> vertices;
  std::uint64_t seqendHandle = 0;
};

struct Polyline3d {
  int flags = 8;  // 8 marks a 3D polyline; 1 closed, 4 spline-fit
  int curveType = 0;
  std::vector<Vertex> vertices;
  std::uint64_t seqendHandle = 0;
};

struct Text {
  Vec3 position;  // OCS
  double height = 0.0;
  double rotation = 0.0;  // degrees
  std::wstring text;
  std::wstring style = L"Standard";
};

struct Insert {
  std::wstring block;
  Vec3 position;  // OCS
  Vec3 scale{1.0, 1.0, 1.0};
  double rotation = 0.0;  // degrees
};

using Geometry = std::variant<Line, Circle, Arc, Ellipse, Spline, LwPolyline, Polyline2d,
                              Polyline3d, Text, Insert>;

struct Entity {
  std::uint64_t handle = 0;  // 0: the file gave none
  std::wstring layer = L"0";
  int color = kColorByLayer;
  std::int32_t trueColor = kNoTrueColor;  // 0x00RRGGBB
  int lineWeight = kLineWeightByLayer;    // hundredths of a millimetre, or -1, -2, -3
  double linetypeScale = 1.0;
  bool paperSpace = false;
  Vec3 extrusion{0.0, 0.0, 1.0};
  long line = 0;  // where the entity starts in its file
  Geometry geometry;
};

// A block definition other than the model and paper space.
struct Block {
  std::wstring name;
  Vec3 base;
  std::uint64_t handle = 0;  // of its block record
  std::vector<Entity> entities;
};

struct Drawing {
  std::string version = "AC1021";  // $ACADVER
  std::uint64_t handseed = 0;      // $HANDSEED; 0 when the file gave none
  bool hasExtents = false;
  Vec3 extMin, extMax;             // $EXTMIN and $EXTMAX, written for viewers
  std::vector<Layer> layers;
  std::vector<Block> blocks;
  std::vector<Entity> entities;    // model and paper space, in file order
  std::uint64_t modelSpaceHandle = 0, paperSpaceHandle = 0;

  // What the reader did not understand and left out, by name: counted, never fatal.
  std::map<std::string, int> skippedEntities;
  std::map<std::string, int> skippedSections;
  std::map<std::string, int> skippedTables;
  // What the reader let pass as other readers do: pointers that were not handles (read as
  // none) and objects whose handle an earlier object had (they get new ones).
  int ignoredPointers = 0;
  int renumberedHandles = 0;
};

// The entity's DXF type name ("LINE", "LWPOLYLINE", ...).
const char* EntityTypeName(const Entity& entity);

}  // namespace dxf
