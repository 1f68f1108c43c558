// Heavy 2D polylines. The vertices are objects owned by the polyline; the curve runs
// through every vertex except the spline control vertices (those of a spline-fit
// polyline lie off the curve), in the frame of the normal at the elevation.
#include <vector>

#include "db_internal.h"
#include "dbents.h"
#include "entity_geom.h"
#include "polyexplode.h"
#include "vertexiter.h"

using arxdb::Chain;
using arxdb::Piece;

// Keeps a 2D polyline as a list of vertex objects plus polyline-wide data, and answers geometric
// queries by turning that list into a temporary arxdb::Chain that does the curve mathematics. No
// Chain is cached, so an edit to a vertex shows in the next query. Reversing and transforming run
// on a Chain that includes the control vertices, then write its values back to the vertex objects
// by index. The mutating methods ask assertWriteEnabled before changing the polyline and return
// its error unchanged. Vertices gathered before the polyline has a database are registered later
// through AcDbStubAccess::addVertices.
class AcDb2dPolyline::Impl {
 public:
  std::vector<AcDb2dVertex*> vertices;  // owned
  AcDb::Poly2dType type = AcDb::k2dSimplePoly;
  bool closed = false;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  double elevation = 0.0;
  double defStartWidth = 0.0;
  double defEndWidth = 0.0;

  // The vertices the curve passes through; all of them with everyVertex.
  std::vector<AcDb2dVertex*> curveVertices(bool everyVertex) const {
    // Erased vertices are left out in both modes, so indexes into the result need not match
    // indexes into the vertices list. The recursion below goes one level deep at most, because the
    // inner call passes true; if every vertex is erased the result is empty.
    std::vector<AcDb2dVertex*> out;
    for (AcDb2dVertex* v : vertices)
      if (!v->isErased() && (everyVertex || v->vertexType() != AcDb::k2dSplineCtlVertex)) out.push_back(v);
    // A spline polyline without its fit vertices: the control frame is all there is.
    if (out.empty() && !everyVertex) return curveVertices(true);
    return out;
  }
  // Points stay in the coordinates of the polyline's plane; the frame set from the normal is what
  // relates them to world space. With everyVertex the chain matches curveVertices(true) index for
  // index, which reverseCurve and transformBy rely on.
  Chain chain(bool everyVertex = false) const {
    Chain c;
    c.closed = closed;
    c.setPlaneFrame(normal);
    for (const AcDb2dVertex* v : curveVertices(everyVertex)) {
      Chain::Vertex cv;
      // The z stored in the vertex is ignored. The polyline's elevation places every point, so
      // setElevation moves the curve without rewriting any vertex.
      cv.point.set(v->position().x, v->position().y, elevation);
      cv.bulge = v->bulge();
      cv.startWidth = v->startWidth();
      cv.endWidth = v->endWidth();
      c.vertices.push_back(cv);
    }
    return c;
  }
};

void AcDbStubAccess::chainOf(const AcDb2dPolyline* pline, Chain& chain) { chain = pline->m_impl->chain(); }

// The polyline must already have its database and object id, since both are handed on to each
// vertex. Vertices that have a database are skipped, so a second call does not add them again.
void AcDbStubAccess::addVertices(AcDb2dPolyline* pline) {
  AcDbObjectId id;
  for (AcDb2dVertex* v : pline->m_impl->vertices)
    if (v->database() == nullptr) add(pline->database(), id, v, AcDbHandle(), pline->objectId(), true);
}

ACRX_CONS_DEFINE_MEMBERS(AcDb2dPolyline, AcDbCurve, 0)

AcDb2dPolyline::AcDb2dPolyline() : m_impl(new Impl) {}

AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation,
                               bool closed, double defStartWidth, double defEndWidth, const AcGeDoubleArray* bulges)
    : m_impl(new Impl) {
  // An out-of-range type is refused by the setter and leaves the default k2dSimplePoly. The
  // elevation has to be set before the loop, which copies it into every vertex.
  setPolyType(type);
  setElevation(elevation);
  m_impl->closed = closed;
  // A negative or non-finite width is dropped and the default of 0 stays.
  if (arxdb::isFinite(defStartWidth) && defStartWidth >= 0.0) m_impl->defStartWidth = defStartWidth;
  if (arxdb::isFinite(defEndWidth) && defEndWidth >= 0.0) m_impl->defEndWidth = defEndWidth;
  for (int i = 0; i < vertices.length(); ++i) {
    if (!arxdb::isFinite(vertices[i])) continue;
    // The bulge is looked up by input index, not by the number of vertices made, so a skipped
    // point takes its bulge with it: if point 1 of 0, 1, 2 is not finite, the second vertex still
    // gets bulge 2. A short or null array gives 0, a straight segment.
    double bulge = bulges != nullptr && i < bulges->length() ? (*bulges)[i] : 0.0;
    AcDb2dVertex* v = new AcDb2dVertex(AcGePoint3d(vertices[i].x, vertices[i].y, m_impl->elevation), bulge,
                                       m_impl->defStartWidth, m_impl->defEndWidth);
    m_impl->vertices.push_back(v);
  }
}

AcDb2dPolyline::~AcDb2dPolyline() {
  // Erased vertices are freed here too, so they must stay in the list until the polyline goes.
  for (AcDb2dVertex* v : m_impl->vertices) delete v;
  delete m_impl;
}

AcDb::Poly2dType AcDb2dPolyline::polyType() const { return m_impl->type; }

Acad::ErrorStatus AcDb2dPolyline::setPolyType(AcDb::Poly2dType type) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (type < AcDb::k2dSimplePoly || type > AcDb::k2dCubicSplinePoly) return Acad::eInvalidInput;
  m_impl->type = type;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::makeClosed() {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_impl->closed = true;
  return es;
}

Acad::ErrorStatus AcDb2dPolyline::makeOpen() {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_impl->closed = false;
  return es;
}

AcGeVector3d AcDb2dPolyline::normal() const { return m_impl->normal; }

Acad::ErrorStatus AcDb2dPolyline::setNormal(const AcGeVector3d& normal) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isUsableNormal(normal)) return Acad::eInvalidInput;
  // Stored at unit length, (0, 0, 2) as (0, 0, 1), because getPlane multiplies it by the elevation
  // to get a distance. Vertex coordinates are kept and read in the new frame, so the curve moves
  // in world space.
  m_impl->normal = normal.normal();
  return Acad::eOk;
}

double AcDb2dPolyline::elevation() const { return m_impl->elevation; }

Acad::ErrorStatus AcDb2dPolyline::setElevation(double elevation) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!arxdb::isFinite(elevation)) return Acad::eInvalidInput;
  m_impl->elevation = elevation;
  return Acad::eOk;
}

double AcDb2dPolyline::defaultStartWidth() const { return m_impl->defStartWidth; }
double AcDb2dPolyline::defaultEndWidth() const { return m_impl->defEndWidth; }

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDb2dVertex* vertex) {
  AcDbObjectId id;
  return appendVertex(id, vertex);
}

// The polyline takes ownership only on eOk; after an error the vertex still belongs to the caller.
// Without a database the call succeeds with a null id, and addVertices does the registration
// later.
Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDbObjectId& id, AcDb2dVertex* vertex) {
  id.setNull();
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (vertex == nullptr) return Acad::eNullObjectPointer;
  if (vertex->database() != nullptr) return Acad::eAlreadyInDb;
  // A vertex appended to a polyline outside a database has no database itself, so the check above
  // cannot catch it. Listing it twice would make the destructor delete it twice.
  for (const AcDb2dVertex* v : m_impl->vertices)
    if (v == vertex) return Acad::eAlreadyInDb;
  if (database() != nullptr) {
    es = AcDbStubAccess::add(database(), id, vertex, AcDbHandle(), objectId(), true);
    if (es != Acad::eOk) return es;
    AcDbStubAccess::stub(vertex)->writer = true;  // open for write, as after any append
  }
  m_impl->vertices.push_back(vertex);
  return Acad::eOk;
}

// Hands over the pointers as they are now, erased vertices included; a vertex appended later is
// not in that list.
AcDbObjectIterator* AcDb2dPolyline::vertexIterator() const {
  return new arxdb::VertexIterator(std::vector<AcDbEntity*>(m_impl->vertices.begin(), m_impl->vertices.end()));
}

Acad::ErrorStatus AcDb2dPolyline::openVertex(AcDb2dVertex*& vertex, AcDbObjectId vertexId, AcDb::OpenMode mode,
                                             bool openErasedOne) const {
  vertex = nullptr;
  if (vertexId.isNull()) return Acad::eNullObjectId;
  // Searching the list first keeps ids of foreign objects from being opened. Erased vertices are
  // found as well, and openErasedOne is passed on for them.
  for (const AcDb2dVertex* v : m_impl->vertices)
    if (v->objectId() == vertexId) return acdbOpenObject(vertex, vertexId, mode, openErasedOne);
  return Acad::eInvalidInput;  // not a vertex of this polyline
}

// The closed flag alone is not enough: with fewer than two curve vertices the answer is false even
// after makeClosed.
bool AcDb2dPolyline::isClosed() const { return m_impl->closed && m_impl->chain().vertices.size() > 1; }
bool AcDb2dPolyline::isPeriodic() const { return false; }

Acad::ErrorStatus AcDb2dPolyline::getStartParam(double& param) const {
  if (m_impl->chain().vertices.empty()) return Acad::eDegenerateGeometry;
  param = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::getEndParam(double& param) const {
  Chain c = m_impl->chain();
  if (c.vertices.empty()) return Acad::eDegenerateGeometry;
  // Parameters count segments, so the last one is the segment count, not the vertex count.
  param = c.segmentCount();
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::getStartPoint(AcGePoint3d& point) const { return m_impl->chain().startPoint(point); }
Acad::ErrorStatus AcDb2dPolyline::getEndPoint(AcGePoint3d& point) const { return m_impl->chain().endPoint(point); }

Acad::ErrorStatus AcDb2dPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
  return m_impl->chain().pointAtParam(param, point);
}

Acad::ErrorStatus AcDb2dPolyline::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  return m_impl->chain().paramAtPoint(point, param);
}

Acad::ErrorStatus AcDb2dPolyline::getDistAtParam(double param, double& dist) const {
  return m_impl->chain().distAtParam(param, dist);
}

Acad::ErrorStatus AcDb2dPolyline::getParamAtDist(double dist, double& param) const {
  return m_impl->chain().paramAtDist(dist, param);
}

Acad::ErrorStatus AcDb2dPolyline::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  return m_impl->chain().firstDeriv(param, firstDeriv);
}

Acad::ErrorStatus AcDb2dPolyline::getSecondDeriv(double param, AcGeVector3d& secDeriv) const {
  return m_impl->chain().secondDeriv(param, secDeriv);
}

Acad::ErrorStatus AcDb2dPolyline::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                                    bool extend) const {
  (void)extend;
  if (!arxdb::isFinite(givenPoint)) return Acad::eInvalidInput;
  return m_impl->chain().closestPoint(givenPoint, pointOnCurve);
}

Acad::ErrorStatus AcDb2dPolyline::getSplitCurves(const AcGeDoubleArray& params,
                                                 AcDbVoidPtrArray& curveSegments) const {
  std::vector<double> ts(params.begin(), params.end());
  std::vector<Chain> parts;
  // A failed split returns before any piece is made, leaving curveSegments as it was.
  Acad::ErrorStatus es = m_impl->chain().split(ts, parts);
  if (es != Acad::eOk) return es;
  for (const Chain& part : parts) {
    // Pieces keep the defaults of a new polyline for the rest: open and k2dSimplePoly. Their
    // vertices are new objects built from the chain, and the caller receives the pieces as raw
    // pointers.
    AcDb2dPolyline* piece = new AcDb2dPolyline();
    piece->m_impl->normal = m_impl->normal;
    piece->m_impl->elevation = m_impl->elevation;
    piece->m_impl->defStartWidth = m_impl->defStartWidth;
    piece->m_impl->defEndWidth = m_impl->defEndWidth;
    for (const Chain::Vertex& v : part.vertices)
      piece->m_impl->vertices.push_back(
          new AcDb2dVertex(AcGePoint3d(v.point.x, v.point.y, m_impl->elevation), v.bulge, v.startWidth, v.endWidth));
    copyEntityPropertiesTo(piece);
    curveSegments.append(piece);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::getArea(double& area) const {
  Chain c = m_impl->chain();
  // Closes only the local copy, so an open polyline is measured as if its ends were joined.
  c.closed = true;
  double sum = 0.0;
  for (int i = 0; i < c.segmentCount(); ++i) {
    Piece s = c.localSegment(i);
    // Shoelace term for the chord, plus the sliver between chord and arc. For vertices (0, 0) and
    // (2, 0) with bulges 1 and 0 the chords add 0 and the half circle of radius 1 adds 0.5 * (pi -
    // 0), about 1.571. The sign depends on direction, hence the fabs at the end.
    sum += 0.5 * (s.start.x * s.end.y - s.end.x * s.start.y);
    if (s.isArc()) sum += 0.5 * s.radius * s.radius * (s.sweep - std::sin(s.sweep));
  }
  area = std::fabs(sum);
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::reverseCurve() {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // A bulge and a width pair describe the segment that starts at their vertex, so reversing the
  // pointers alone would attach them to the wrong segments. The chain works out the new values;
  // positions travel with the vertex objects.
  Chain c = m_impl->chain(true);
  c.reverse();
  std::vector<AcDb2dVertex*> all = m_impl->curveVertices(true);
  std::vector<AcDb2dVertex*> reordered(all.rbegin(), all.rend());
  for (std::size_t i = 0; i < reordered.size(); ++i)
    AcDbStubAccess::setVertex(reordered[i], reordered[i]->position(), c.vertices[i].bulge, c.vertices[i].startWidth,
                              c.vertices[i].endWidth);
  // Erased vertices keep their place at the end.
  std::vector<AcDb2dVertex*> rest;
  for (AcDb2dVertex* v : m_impl->vertices)
    if (v->isErased()) rest.push_back(v);
  // Dropping them from the list would leak them, as the destructor frees only what is listed.
  reordered.insert(reordered.end(), rest.begin(), rest.end());
  m_impl->vertices = reordered;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::transformBy(const AcGeMatrix3d& xform) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  Chain c = m_impl->chain(true);
  double elevation = m_impl->elevation, widthScale = 1.0;
  // Runs on the copy and may refuse the matrix, so nothing is written to the polyline or its
  // vertices until it has succeeded.
  es = c.transformPlanar(xform, elevation, widthScale);
  if (es != Acad::eOk) return es;
  std::vector<AcDb2dVertex*> all = m_impl->curveVertices(true);
  for (std::size_t i = 0; i < all.size(); ++i)
    AcDbStubAccess::setVertex(all[i], AcGePoint3d(c.vertices[i].point.x, c.vertices[i].point.y, elevation),
                              c.vertices[i].bulge, c.vertices[i].startWidth * widthScale,
                              c.vertices[i].endWidth * widthScale);
  // Normal, elevation and vertex coordinates belong to one frame and have to change together;
  // storing only some of them would displace the curve.
  m_impl->normal = c.normal;
  m_impl->elevation = elevation;
  m_impl->defStartWidth *= widthScale;
  m_impl->defEndWidth *= widthScale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  // With normal (0, 0, 1) and elevation 5 the plane passes through (0, 0, 5).
  plane.set(AcGePoint3d::kOrigin + m_impl->normal * m_impl->elevation, m_impl->normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::getGeomExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
  Chain c = m_impl->chain();
  if (c.vertices.empty()) return Acad::eInvalidExtents;
  bool empty = true;
  for (const Piece& p : c.pieces()) p.addExtents(minPoint, maxPoint, empty);
  // No piece contributed, as with a single vertex, so the box shrinks to that point. It is
  // converted because chain points are in plane coordinates.
  if (empty) minPoint = maxPoint = c.toWorld(c.vertices.front().point);
  return Acad::eOk;
}

AcRxObject* AcDb2dPolyline::clone() const {
  AcDb2dPolyline* c = new AcDb2dPolyline();
  AcDb2dPolyline::Impl* copy = c->m_impl;
  copy->type = m_impl->type;
  copy->closed = m_impl->closed;
  copy->normal = m_impl->normal;
  copy->elevation = m_impl->elevation;
  copy->defStartWidth = m_impl->defStartWidth;
  copy->defEndWidth = m_impl->defEndWidth;
  // Deep copy: each live vertex is cloned so that both polylines own their own objects. Erased
  // ones are not carried over.
  for (const AcDb2dVertex* v : m_impl->vertices)
    if (!v->isErased()) copy->vertices.push_back(static_cast<AcDb2dVertex*>(v->clone()));
  copyEntityPropertiesTo(c);
  return c;
}

Acad::ErrorStatus AcDb2dPolyline::explode(AcDbVoidPtrArray& entitySet) const {
  arxdb::explodeChain(m_impl->chain(), m_impl->normal, 0.0, this, entitySet);
  return Acad::eOk;
}
