// The drawings of tests/host/dxf, one per entity kind and layer state, and one per flaw of
// the files other programs write that the host lets pass: each is read into a database and
// checked against the "expect" comments (group 999) it carries, written, read again, and
// checked again; the two databases must hold the same drawing. Names and texts in an
// expectation may hold \U+XXXX for a character, as DXF text does.
//
// The fixtures named curves_*.dxf hold ellipses and splines.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "DrawingBuilder.h"
#include "DxfFile.h"
#include "DxfReader.h"
#include "HostTestSupport.h"
#include "acutads.h"
#include "arxhost.h"
#include "dbpl.h"

using namespace hosttest;

namespace {

const double kTol = 1e-9;

struct Expectation {
  long line;
  std::vector<std::string> words;
  std::string rest;  // everything after the first three words (names with blanks)
};

std::vector<Expectation> Expectations(const std::string& text) {
  std::vector<Expectation> out;
  std::istringstream in(text);
  std::string code, value;
  long line = 0;
  while (std::getline(in, code) && std::getline(in, value)) {
    line += 2;
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (code.find("999") == std::string::npos || value.rfind("expect ", 0) != 0) continue;
    Expectation e;
    e.line = line;
    std::istringstream words(value);
    std::string w;
    while (words >> w) e.words.push_back(w);
    std::size_t pos = 0;
    for (int i = 0; i < 3 && pos != std::string::npos; ++i) {
      pos = value.find(' ', pos);
      if (pos != std::string::npos) ++pos;
    }
    e.rest = pos == std::string::npos ? std::string() : value.substr(pos);
    out.push_back(e);
  }
  return out;
}

// "\U+0414a" is "\xD0\x94a": expectations stay ASCII whatever the fixture's code page.
std::string Unescaped(const std::string& text) {
  std::wstring out;
  std::wstring in = Widen(text);
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in.compare(i, 3, L"\\U+") == 0 && i + 7 <= in.size()) {
      out += static_cast<wchar_t>(std::stoul(Narrow(in.substr(i + 3, 4)), nullptr, 16));
      i += 6;
    } else {
      out += in[i];
    }
  }
  return Narrow(out);
}

AcGePoint3d Point(const std::string& text) {
  double c[3] = {0, 0, 0};
  std::istringstream in(text);
  std::string part;
  for (int i = 0; i < 3 && std::getline(in, part, ','); ++i) c[i] = std::stod(part);
  return AcGePoint3d(c[0], c[1], c[2]);
}

void ExpectNear(const AcGePoint3d& a, const AcGePoint3d& b, const std::string& what) {
  EXPECT_LT(a.distanceTo(b), kTol) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") expected ("
                                   << b.x << ", " << b.y << ", " << b.z << ")";
}

int VertexCount(AcDbEntity* e) {
  if (auto* lw = AcDbPolyline::cast(e)) return static_cast<int>(lw->numVerts());
  AcDbObjectIterator* it = nullptr;
  if (auto* p2 = AcDb2dPolyline::cast(e)) it = p2->vertexIterator();
  if (auto* p3 = AcDb3dPolyline::cast(e)) it = p3->vertexIterator();
  if (it == nullptr) return -1;
  int n = 0;
  for (it->start(); !it->done(); it->step()) ++n;
  delete it;
  return n;
}

bool WidthsAt(AcDbEntity* e, unsigned int index, double& sw, double& ew) {
  if (auto* lw = AcDbPolyline::cast(e)) return lw->getWidthsAt(index, sw, ew) == Acad::eOk;
  auto* p2 = AcDb2dPolyline::cast(e);
  if (p2 == nullptr) return false;
  AcDbObjectIterator* it = p2->vertexIterator();
  unsigned int i = 0;
  bool found = false;
  for (it->start(); !it->done() && !found; it->step(), ++i) {
    if (i != index) continue;
    AcDb2dVertex* v = nullptr;
    if (p2->openVertex(v, it->objectId(), AcDb::kForRead) == Acad::eOk) {
      sw = v->startWidth();
      ew = v->endWidth();
      v->close();
      found = true;
    }
  }
  delete it;
  return found;
}

void CheckLayer(AcDbDatabase* db, const Expectation& x) {
  const std::string name = Unescaped(x.words[2]);
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(db->getLayerTable(table, AcDb::kForRead), Acad::eOk);
  AcDbLayerTableRecord* rec = nullptr;
  Acad::ErrorStatus es = table->getAt(Widen(name).c_str(), rec, AcDb::kForRead);
  table->close();
  ASSERT_EQ(es, Acad::eOk) << "no layer " << name;
  for (std::size_t i = 3; i < x.words.size(); ++i) {
    const std::string& w = x.words[i];
    if (w == "off" || w == "on") {
      EXPECT_EQ(rec->isOff(), w == "off") << name;
    } else if (w == "frozen" || w == "thawed") {
      EXPECT_EQ(rec->isFrozen(), w == "frozen") << name;
    } else if (w == "locked" || w == "unlocked") {
      EXPECT_EQ(rec->isLocked(), w == "locked") << name;
    } else if (w == "color" && i + 1 < x.words.size()) {
      EXPECT_EQ(rec->color().colorIndex(), std::stoi(x.words[++i])) << name;
    } else if (w == "truecolor" && i + 1 < x.words.size()) {
      unsigned rgb = std::stoul(x.words[++i], nullptr, 16);
      AcCmColor c = rec->color();
      EXPECT_TRUE(c.isByColor()) << name;
      EXPECT_EQ((c.red() << 16) | (c.green() << 8) | c.blue(), static_cast<int>(rgb)) << name;
    }
  }
  rec->close();
}

void CheckEntity(AcDbDatabase* db, const Expectation& x) {
  const std::string& ref = x.words[1];
  const std::string& what = x.words[2];
  std::string arg = x.words.size() > 3 ? x.words[3] : std::string();
  Opened e(Find(db, ref));
  ASSERT_TRUE(e) << "no entity " << ref;
  auto* curve = AcDbCurve::cast(e.get());
  std::string at = ref + " " + what;
  if (what == "class") {
    EXPECT_STREQ(Narrow(e->isA()->name()).c_str(), arg.c_str()) << ref;
  } else if (what == "start" || what == "end") {
    ASSERT_TRUE(curve != nullptr) << at;
    AcGePoint3d p;
    ASSERT_EQ(what == "start" ? curve->getStartPoint(p) : curve->getEndPoint(p), Acad::eOk) << at;
    ExpectNear(p, Point(arg), at);
  } else if (what == "point") {
    ASSERT_TRUE(curve != nullptr) << at;
    AcGePoint3d p;
    ASSERT_EQ(curve->getPointAtParam(std::stod(arg), p), Acad::eOk) << at;
    ExpectNear(p, Point(x.words.at(4)), at + " " + arg);
  } else if (what == "length") {
    ASSERT_TRUE(curve != nullptr) << at;
    double end = 0, length = 0;
    ASSERT_EQ(curve->getEndParam(end), Acad::eOk) << at;
    ASSERT_EQ(curve->getDistAtParam(end, length), Acad::eOk) << at;
    EXPECT_NEAR(length, std::stod(arg), 1e-9 * std::max(1.0, std::stod(arg))) << at;
  } else if (what == "closed") {
    ASSERT_TRUE(curve != nullptr) << at;
    EXPECT_EQ(curve->isClosed(), arg == "1") << at;
  } else if (what == "layer") {
    ACHAR* name = e->layer();
    EXPECT_EQ(Narrow(name != nullptr ? name : L""), Unescaped(x.rest)) << at;
    acutDelBuffer(name);
  } else if (what == "normal") {
    AcGeVector3d n;
    if (auto* s = AcDbSpline::cast(e.get())) n = arxHostSplineNormal(s);
    if (auto* l = AcDbLine::cast(e.get())) n = l->normal();
    if (auto* c = AcDbCircle::cast(e.get())) n = c->normal();
    if (auto* a = AcDbArc::cast(e.get())) n = a->normal();
    ExpectNear(AcGePoint3d::kOrigin + n, Point(arg), at);
  } else if (what == "plane") {
    // The normal of the plane the entity reports, either sense.
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    ASSERT_EQ(e->getPlane(plane, planarity), Acad::eOk) << at;
    EXPECT_NE(planarity, AcDb::kNonPlanar) << at;
    AcGeVector3d want = Point(arg).asVector();
    EXPECT_TRUE(plane.normal().isParallelTo(want)) << at << ": (" << plane.normal().x << ", " << plane.normal().y
                                                   << ", " << plane.normal().z << ")";
  } else if (what == "color") {
    EXPECT_EQ(e->colorIndex(), std::stoi(arg)) << at;
  } else if (what == "truecolor") {
    AcCmColor c = e->color();
    EXPECT_TRUE(c.isByColor()) << at;
    EXPECT_EQ((c.red() << 16) | (c.green() << 8) | c.blue(), static_cast<int>(std::stoul(arg, nullptr, 16))) << at;
  } else if (what == "lineweight") {
    EXPECT_EQ(static_cast<int>(e->lineWeight()), std::stoi(arg)) << at;
  } else if (what == "ltscale") {
    EXPECT_DOUBLE_EQ(e->linetypeScale(), std::stod(arg)) << at;
  } else if (what == "vertices") {
    EXPECT_EQ(VertexCount(e.get()), std::stoi(arg)) << at;
  } else if (what == "widths") {
    double sw = -1, ew = -1;
    ASSERT_TRUE(WidthsAt(e.get(), static_cast<unsigned>(std::stoi(arg)), sw, ew)) << at;
    EXPECT_NEAR(sw, std::stod(x.words.at(4)), kTol) << at << " " << arg;
    EXPECT_NEAR(ew, std::stod(x.words.at(5)), kTol) << at << " " << arg;
  } else if (what == "type") {
    auto* p2 = AcDb2dPolyline::cast(e.get());
    ASSERT_TRUE(p2 != nullptr) << at;
    EXPECT_EQ(static_cast<int>(p2->polyType()), std::stoi(arg)) << at;
  } else if (what == "position") {
    AcGePoint3d p;
    if (auto* t = AcDbText::cast(e.get())) p = t->position();
    if (auto* b = AcDbBlockReference::cast(e.get())) p = b->position();
    ExpectNear(p, Point(arg), at);
  } else if (what == "block") {
    auto* b = AcDbBlockReference::cast(e.get());
    ASSERT_TRUE(b != nullptr) << at;
    AcDbBlockTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, b->blockTableRecord(), AcDb::kForRead), Acad::eOk) << at;
    const ACHAR* name = nullptr;
    rec->getName(name);
    EXPECT_EQ(Narrow(name), arg) << at;
    rec->close();
  } else if (what == "text") {
    auto* t = AcDbText::cast(e.get());
    ASSERT_TRUE(t != nullptr) << at;
    ACHAR* s = t->textString();
    EXPECT_EQ(Narrow(s), Unescaped(x.rest)) << at;
    acutDelBuffer(s);
  } else if (what == "height") {
    auto* t = AcDbText::cast(e.get());
    ASSERT_TRUE(t != nullptr) << at;
    EXPECT_NEAR(t->height(), std::stod(arg), kTol) << at;
  } else {
    ADD_FAILURE() << "unknown expectation " << at;
  }
}

// Checks every expectation against db; the messages of its reading only on the first.
void CheckExpectations(AcDbDatabase* db, const std::vector<Expectation>& all, const std::wstring* messages) {
  for (const Expectation& x : all) {
    SCOPED_TRACE("expectation on line " + std::to_string(x.line));
    if (x.words.size() < 3) {
      ADD_FAILURE() << "short expectation";
    } else if (x.words[1] == "entities") {
      EXPECT_EQ(ModelSpace(db).size(), std::stoul(x.words[2]));
    } else if (x.words[1] == "messages" && x.words[2] == "none") {
      // The flaw loses nothing and needs no word.
      if (messages != nullptr) {
        EXPECT_EQ(Narrow(*messages), "");
      }
    } else if (x.words[1] == "message") {
      if (messages == nullptr) continue;
      std::string want;
      for (std::size_t i = 2; i < x.words.size(); ++i) want += (i > 2 ? " " : "") + x.words[i];
      EXPECT_NE(Narrow(*messages).find(want), std::string::npos) << "messages: " << Narrow(*messages);
    } else if (x.words[1] == "layer") {
      CheckLayer(db, x);
    } else {
      CheckEntity(db, x);
    }
  }
}

bool Near(double a, double b) { return std::fabs(a - b) <= kTol * std::max(1.0, std::fabs(a)); }
bool Near(const dxf::Vec3& a, const dxf::Vec3& b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }
bool NearAngle(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360.0 - d) <= 1e-7;
}

// Two exports of databases holding the same drawing: the same layers and entities, in
// order, with the same handles and (within rounding) the same geometry.
void ExpectSameDrawing(const dxf::Drawing& a, const dxf::Drawing& b) {
  ASSERT_EQ(a.layers.size(), b.layers.size());
  for (std::size_t i = 0; i < a.layers.size(); ++i) {
    EXPECT_EQ(a.layers[i].name, b.layers[i].name);
    EXPECT_EQ(a.layers[i].color, b.layers[i].color);
    EXPECT_EQ(a.layers[i].trueColor, b.layers[i].trueColor);
    EXPECT_EQ(a.layers[i].off, b.layers[i].off);
    EXPECT_EQ(a.layers[i].frozen, b.layers[i].frozen);
    EXPECT_EQ(a.layers[i].locked, b.layers[i].locked);
  }
  ASSERT_EQ(a.blocks.size(), b.blocks.size());
  ASSERT_EQ(a.entities.size(), b.entities.size());
  for (std::size_t i = 0; i < a.entities.size(); ++i) {
    const dxf::Entity& x = a.entities[i];
    const dxf::Entity& y = b.entities[i];
    SCOPED_TRACE(std::string(dxf::EntityTypeName(x)) + " #" + std::to_string(i + 1));
    EXPECT_EQ(x.handle, y.handle);
    EXPECT_EQ(x.layer, y.layer);
    EXPECT_EQ(x.color, y.color);
    EXPECT_EQ(x.trueColor, y.trueColor);
    EXPECT_EQ(x.lineWeight, y.lineWeight);
    EXPECT_TRUE(Near(x.extrusion, y.extrusion));
    ASSERT_EQ(x.geometry.index(), y.geometry.index());
    std::visit(
        [&](const auto& g) {
          using T = std::decay_t<decltype(g)>;
          const T& h = std::get<T>(y.geometry);
          if constexpr (std::is_same_v<T, dxf::Line>) {
            EXPECT_TRUE(Near(g.start, h.start) && Near(g.end, h.end));
          } else if constexpr (std::is_same_v<T, dxf::Circle>) {
            EXPECT_TRUE(Near(g.center, h.center) && Near(g.radius, h.radius));
          } else if constexpr (std::is_same_v<T, dxf::Arc>) {
            EXPECT_TRUE(Near(g.center, h.center) && Near(g.radius, h.radius));
            EXPECT_TRUE(NearAngle(g.startAngle, h.startAngle) && NearAngle(g.endAngle, h.endAngle));
          } else if constexpr (std::is_same_v<T, dxf::Ellipse>) {
            EXPECT_TRUE(Near(g.center, h.center) && Near(g.majorAxis, h.majorAxis) && Near(g.ratio, h.ratio));
            EXPECT_TRUE(Near(g.startParam, h.startParam) && Near(g.endParam, h.endParam));
          } else if constexpr (std::is_same_v<T, dxf::Spline>) {
            EXPECT_EQ(g.degree, h.degree);
            ASSERT_EQ(g.controlPoints.size(), h.controlPoints.size());
            for (std::size_t k = 0; k < g.controlPoints.size(); ++k) EXPECT_TRUE(Near(g.controlPoints[k], h.controlPoints[k]));
            ASSERT_EQ(g.knots.size(), h.knots.size());
            for (std::size_t k = 0; k < g.knots.size(); ++k) EXPECT_TRUE(Near(g.knots[k], h.knots[k]));
            ASSERT_EQ(g.fitPoints.size(), h.fitPoints.size());
            for (std::size_t k = 0; k < g.fitPoints.size(); ++k) EXPECT_TRUE(Near(g.fitPoints[k], h.fitPoints[k]));
          } else if constexpr (std::is_same_v<T, dxf::LwPolyline>) {
            EXPECT_EQ(g.closed, h.closed);
            EXPECT_TRUE(Near(g.elevation, h.elevation));
            ASSERT_EQ(g.vertices.size(), h.vertices.size());
            for (std::size_t k = 0; k < g.vertices.size(); ++k) {
              const auto &u = g.vertices[k], &v = h.vertices[k];
              EXPECT_TRUE(Near(u.x, v.x) && Near(u.y, v.y) && Near(u.bulge, v.bulge) &&
                          Near(u.startWidth, v.startWidth) && Near(u.endWidth, v.endWidth))
                  << "vertex " << k;
            }
          } else if constexpr (std::is_same_v<T, dxf::Polyline2d> || std::is_same_v<T, dxf::Polyline3d>) {
            EXPECT_EQ(g.flags, h.flags);
            ASSERT_EQ(g.vertices.size(), h.vertices.size());
            for (std::size_t k = 0; k < g.vertices.size(); ++k) {
              const auto &u = g.vertices[k], &v = h.vertices[k];
              EXPECT_TRUE(Near(u.position, v.position) && Near(u.bulge, v.bulge) && u.flags == v.flags &&
                          Near(u.startWidth, v.startWidth) && Near(u.endWidth, v.endWidth))
                  << "vertex " << k;
            }
          } else if constexpr (std::is_same_v<T, dxf::Text>) {
            EXPECT_TRUE(Near(g.position, h.position) && Near(g.height, h.height) && NearAngle(g.rotation, h.rotation));
            EXPECT_EQ(g.text, h.text);
          } else if constexpr (std::is_same_v<T, dxf::Insert>) {
            EXPECT_EQ(g.block, h.block);
            EXPECT_TRUE(Near(g.position, h.position));
          }
        },
        x.geometry);
  }
}

void RunFixture(const std::string& name) {
  long temporaries = arxLiveTemporaryEntities();
  std::string text = ReadFile(FixturePath(name));
  ASSERT_FALSE(text.empty()) << FixturePath(name);
  std::vector<Expectation> all = Expectations(text);
  ASSERT_FALSE(all.empty()) << "a fixture without expectations";
  std::wstring messages;
  std::unique_ptr<AcDbDatabase> first = Open(text, &messages);
  ASSERT_TRUE(first);
  {
    SCOPED_TRACE("as read from the fixture");
    CheckExpectations(first.get(), all, &messages);
  }
  std::string written = dxf::DxfText(first.get());
  std::wstring again;
  std::unique_ptr<AcDbDatabase> second = Open(written, &again);
  ASSERT_TRUE(second);
  EXPECT_EQ(again, L"") << "the host's own file reads without a note";
  {
    SCOPED_TRACE("as read from the host's own file");
    CheckExpectations(second.get(), all, nullptr);
  }
  ExpectSameDrawing(dxf::ExportDatabase(first.get()), dxf::ExportDatabase(second.get()));
  // The file's $HANDSEED lies past every handle of the database it came from.
  EXPECT_GE(dxf::ReadDxf(written).handseed, first->handseed().value());
  first.reset();
  second.reset();
  EXPECT_EQ(arxLiveTemporaryEntities(), temporaries);
}

class DxfFixtures : public testing::TestWithParam<std::string> {};

TEST_P(DxfFixtures, ReadWrittenAndReadAgain) { RunFixture(GetParam()); }

std::vector<std::string> Fixtures(bool curves) {
  std::vector<std::string> out;
  for (const auto& n : FixtureNames()) {
    if ((n.rfind("curves_", 0) == 0) == curves) out.push_back(n);
  }
  return out;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
  std::string s = info.param.substr(0, info.param.size() - 4);
  for (auto& c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return s;
}

INSTANTIATE_TEST_SUITE_P(Drawings, DxfFixtures, testing::ValuesIn(Fixtures(false)), TestName);

TEST(DxfFixtureSet, HoldsADrawingOfEveryKind) {
  std::vector<std::string> names = Fixtures(false);
  for (const char* n : {"lines.dxf", "circles_arcs.dxf", "lwpolylines.dxf", "polylines2d.dxf", "polyline3d.dxf",
                        "blocks_text.dxf", "layers.dxf", "skipped.dxf", "r12.dxf", "handles.dxf"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
  }
}

// One drawing for each flaw that other readers let pass and the host does too.
TEST(DxfFixtureSet, HoldsADrawingOfEveryFlawLetPass) {
  std::vector<std::string> names = FixtureNames();
  for (const char* n : {"flaw_pointer_names.dxf", "flaw_duplicate_handles.dxf", "curves_flaw_degenerate.dxf",
                        "curves_flaw_zero_normal.dxf", "flaw_comments.dxf", "flaw_no_optional_sections.dxf",
                        "flaw_no_handseed.dxf", "flaw_lowercase_handles.dxf", "flaw_no_acadver.dxf",
                        "flaw_crlf.dxf", "flaw_trailing_blanks.dxf", "flaw_no_final_newline.dxf",
                        "flaw_code_page.dxf"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
  }
}

class DxfCurveFixtures : public testing::TestWithParam<std::string> {};

TEST_P(DxfCurveFixtures, ReadWrittenAndReadAgain) { RunFixture(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Drawings, DxfCurveFixtures, testing::ValuesIn(Fixtures(true)), TestName);

}  // namespace
