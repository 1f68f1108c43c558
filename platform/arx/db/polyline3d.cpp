// 3D polylines: straight segments through vertices in world coordinates. The picking
// leaves them out; they answer the curve queries all the same.
#include <vector>

#include "db_internal.h"
#include "dbents.h"
#include "entity_geom.h"
#include "polyexplode.h"
#include "vertexiter.h"

using arxdb::Chain;
using arxdb::Piece;

// Holds a 3D polyline as an ordered list of vertex objects and hands curve queries to a temporary
// arxdb::Chain built from their positions. No plane frame is set and no bulge or width is filled
// in, so chain points can be used directly as world points. Area and plane are computed here from
// the chain's vertices, while reversing and transforming work straight on the stored list, erased
// and control vertices included. The mutating methods ask assertWriteEnabled before they change
// the polyline. Vertices appended without a database wait for AcDbStubAccess::addVertices to
// register them.
class AcDb3dPolyline::Impl {
 public:
  std::vector<AcDb3dPolylineVertex*> vertices;  // owned
  AcDb::Poly3dType type = AcDb::k3dSimplePoly;
  bool closed = false;

  // Control vertices are skipped unless everyVertex is set, and erased ones are skipped
  // regardless. If that leaves nothing, the control vertices themselves serve as the curve; the
  // second call passes true, so it cannot recurse again.
  std::vector<AcDb3dPolylineVertex*> curveVertices(bool everyVertex) const {
    std::vector<AcDb3dPolylineVertex*> out;
    for (AcDb3dPolylineVertex* v : vertices)
      if (!v->isErased() && (everyVertex || v->vertexType() != AcDb::k3dControlVertex)) out.push_back(v);
    if (out.empty() && !everyVertex) return curveVertices(true);
    return out;
  }
  // Built afresh on each call, so the result is a snapshot that later vertex edits do not reach.
  Chain chain(bool everyVertex = false) const {
    Chain c;
    c.closed = closed;
    for (const AcDb3dPolylineVertex* v : curveVertices(everyVertex)) {
      Chain::Vertex cv;
      cv.point = v->position();
      c.vertices.push_back(cv);
    }
    return c;
  }
};

void AcDbStubAccess::chainOf(const AcDb3dPolyline* pline, Chain& chain) { chain = pline->m_impl->chain(); }

// Call it once the polyline has its own database and id, because the vertices are added under
// both. Those already in a database are passed over.
void AcDbStubAccess::addVertices(AcDb3dPolyline* pline) {
  AcDbObjectId id;
  for (AcDb3dPolylineVertex* v : pline->m_impl->vertices)
    if (v->database() == nullptr) add(pline->database(), id, v, AcDbHandle(), pline->objectId(), true);
}

ACRX_CONS_DEFINE_MEMBERS(AcDb3dPolyline, AcDbCurve, 0)

AcDb3dPolyline::AcDb3dPolyline() : m_impl(new Impl) {}

AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed)
    : m_impl(new Impl) {
  // A type outside the enum range is refused and k3dSimplePoly stays.
  setPolyType(type);
  m_impl->closed = closed;
  // Non-finite points are dropped and the neighbours on either side become joined by one segment.
  for (const AcGePoint3d& p : vertices)
    if (arxdb::isFinite(p)) m_impl->vertices.push_back(new AcDb3dPolylineVertex(p));
}

AcDb3dPolyline::~AcDb3dPolyline() {
  for (AcDb3dPolylineVertex* v : m_impl->vertices) delete v;
  delete m_impl;
}

AcDb::Poly3dType AcDb3dPolyline::polyType() const { return m_impl->type; }

Acad::ErrorStatus AcDb3dPolyline::setPolyType(AcDb::Poly3dType type) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (type < AcDb::k3dSimplePoly || type > AcDb::k3dCubicSplinePoly) return Acad::eInvalidInput;
  m_impl->type = type;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::makeClosed() {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_impl->closed = true;
  return es;
}

Acad::ErrorStatus AcDb3dPolyline::makeOpen() {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es == Acad::eOk) m_impl->closed = false;
  return es;
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDb3dPolylineVertex* vertex) {
  AcDbObjectId id;
  return appendVertex(id, vertex);
}

// On any error the caller keeps the vertex; on eOk the polyline will delete it. The id stays null
// when the polyline has no database.
Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDbObjectId& id, AcDb3dPolylineVertex* vertex) {
  id.setNull();
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (vertex == nullptr) return Acad::eNullObjectPointer;
  if (vertex->database() != nullptr) return Acad::eAlreadyInDb;
  // Needed for a polyline outside a database, whose vertices have no database to give them away. A
  // pointer listed twice would be deleted twice.
  for (const AcDb3dPolylineVertex* v : m_impl->vertices)
    if (v == vertex) return Acad::eAlreadyInDb;
  if (database() != nullptr) {
    es = AcDbStubAccess::add(database(), id, vertex, AcDbHandle(), objectId(), true);
    if (es != Acad::eOk) return es;
    AcDbStubAccess::stub(vertex)->writer = true;
  }
  // Listed only after the database has accepted it, so a failed add leaves no vertex in the list
  // that the caller still owns.
  m_impl->vertices.push_back(vertex);
  return Acad::eOk;
}

AcDbObjectIterator* AcDb3dPolyline::vertexIterator() const {
  // The range constructor converts each pointer to AcDbEntity*, since a vector of derived pointers
  // cannot be passed as a vector of base pointers. Erased vertices are included.
  return new arxdb::VertexIterator(std::vector<AcDbEntity*>(m_impl->vertices.begin(), m_impl->vertices.end()));
}

Acad::ErrorStatus AcDb3dPolyline::openVertex(AcDb3dPolylineVertex*& vertex, AcDbObjectId vertexId,
                                             AcDb::OpenMode mode, bool openErasedOne) const {
  vertex = nullptr;
  if (vertexId.isNull()) return Acad::eNullObjectId;
  // Only ids found in this polyline's own list are opened; any other non-null id gives
  // eInvalidInput, and vertex stays null.
  for (const AcDb3dPolylineVertex* v : m_impl->vertices)
    if (v->objectId() == vertexId) return acdbOpenObject(vertex, vertexId, mode, openErasedOne);
  return Acad::eInvalidInput;
}

// A polyline flagged closed but left with a single curve vertex reports false.
bool AcDb3dPolyline::isClosed() const { return m_impl->closed && m_impl->chain().vertices.size() > 1; }
bool AcDb3dPolyline::isPeriodic() const { return false; }

Acad::ErrorStatus AcDb3dPolyline::getStartParam(double& param) const {
  if (m_impl->chain().vertices.empty()) return Acad::eDegenerateGeometry;
  param = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getEndParam(double& param) const {
  Chain c = m_impl->chain();
  // An empty curve has no parameter range; param is left untouched.
  if (c.vertices.empty()) return Acad::eDegenerateGeometry;
  param = c.segmentCount();
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getStartPoint(AcGePoint3d& point) const { return m_impl->chain().startPoint(point); }
Acad::ErrorStatus AcDb3dPolyline::getEndPoint(AcGePoint3d& point) const { return m_impl->chain().endPoint(point); }

Acad::ErrorStatus AcDb3dPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
  return m_impl->chain().pointAtParam(param, point);
}

Acad::ErrorStatus AcDb3dPolyline::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  return m_impl->chain().paramAtPoint(point, param);
}

Acad::ErrorStatus AcDb3dPolyline::getDistAtParam(double param, double& dist) const {
  return m_impl->chain().distAtParam(param, dist);
}

Acad::ErrorStatus AcDb3dPolyline::getParamAtDist(double dist, double& param) const {
  return m_impl->chain().paramAtDist(dist, param);
}

Acad::ErrorStatus AcDb3dPolyline::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  return m_impl->chain().firstDeriv(param, firstDeriv);
}

Acad::ErrorStatus AcDb3dPolyline::getSecondDeriv(double param, AcGeVector3d& secDeriv) const {
  return m_impl->chain().secondDeriv(param, secDeriv);
}

Acad::ErrorStatus AcDb3dPolyline::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                                    bool extend) const {
  (void)extend;
  // Rejected before the chain is built. The extend argument has no effect, so the search covers
  // the chain as it stands.
  if (!arxdb::isFinite(givenPoint)) return Acad::eInvalidInput;
  return m_impl->chain().closestPoint(givenPoint, pointOnCurve);
}

Acad::ErrorStatus AcDb3dPolyline::getSplitCurves(const AcGeDoubleArray& params,
                                                 AcDbVoidPtrArray& curveSegments) const {
  std::vector<double> ts(params.begin(), params.end());
  std::vector<Chain> parts;
  // The split works on the curve vertices, so control vertices do not reach the pieces unless they
  // are all the polyline has. On failure curveSegments is not touched.
  Acad::ErrorStatus es = m_impl->chain().split(ts, parts);
  if (es != Acad::eOk) return es;
  for (const Chain& part : parts) {
    // Each piece starts open and k3dSimplePoly and stays so, whatever this polyline is. The caller
    // receives it as a raw pointer.
    AcDb3dPolyline* piece = new AcDb3dPolyline();
    for (const Chain::Vertex& v : part.vertices) piece->m_impl->vertices.push_back(new AcDb3dPolylineVertex(v.point));
    copyEntityPropertiesTo(piece);
    curveSegments.append(piece);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getArea(double& area) const {
  // The vector area of the closed polygon: exact for a planar one.
  Chain c = m_impl->chain();
  AcGeVector3d sum;
  for (std::size_t i = 0; i < c.vertices.size(); ++i) {
    const AcGePoint3d& a = c.vertices[i].point;
    // The modulo joins the last vertex to the first whether or not the polyline is closed. With no
    // vertices the loop does not run, so there is no division by zero.
    const AcGePoint3d& b = c.vertices[(i + 1) % c.vertices.size()].point;
    sum += a.asVector().crossProduct(b.asVector());
  }
  // For the unit square (0,0,0), (1,0,0), (1,1,0), (0,1,0) the cross products add up to (0, 0, 2),
  // giving area 1. Taking the length makes the result independent of direction.
  area = 0.5 * sum.length();
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::reverseCurve() {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // A vertex here carries no bulge or width tied to the following segment, so turning the pointer
  // list around is enough.
  std::vector<AcDb3dPolylineVertex*> reordered(m_impl->vertices.rbegin(), m_impl->vertices.rend());
  m_impl->vertices = reordered;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::transformBy(const AcGeMatrix3d& xform) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // All new positions are computed and checked before the first is stored. If the third vertex
  // came out non-finite, the first two would otherwise have moved already.
  std::vector<AcGePoint3d> moved;
  for (const AcDb3dPolylineVertex* v : m_impl->vertices) {
    AcGePoint3d p = xform * v->position();
    if (!arxdb::isFinite(p)) return Acad::eInvalidInput;
    moved.push_back(p);
  }
  for (std::size_t i = 0; i < moved.size(); ++i) AcDbStubAccess::setVertex(m_impl->vertices[i], moved[i]);
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  Chain c = m_impl->chain();
  if (c.vertices.empty()) return Acad::eDegenerateGeometry;
  // The tolerance follows the size of the curve, so the same shape is judged alike when small or
  // large.
  double tol = arxdb::relTol(arxdb::kOnCurveRelTol, c.size());
  const AcGePoint3d& p0 = c.vertices.front().point;
  // The vertex farthest from the first gives the direction, the one farthest from that
  // line the plane; then every vertex is checked against it.
  AcGePoint3d p1 = p0;
  for (const Chain::Vertex& v : c.vertices)
    if (v.point.distanceTo(p0) > p1.distanceTo(p0)) p1 = v.point;
  // All vertices coincide within tolerance, so there is no direction to work from; the Z axis is a
  // fixed choice. Returning here also keeps a zero vector from being normalised below.
  if (p1.distanceTo(p0) <= tol) {
    plane.set(p0, AcGeVector3d::kZAxis);
    planarity = AcDb::kLinear;
    return Acad::eOk;
  }
  AcGeVector3d u = (p1 - p0).normal();
  AcGePoint3d p2 = p0;
  double farthest = 0.0;
  for (const Chain::Vertex& v : c.vertices) {
    AcGeVector3d w = v.point - p0;
    // Taking away the part of w along u leaves its offset from the line, whose length is the
    // distance.
    double d = (w - u * w.dotProduct(u)).length();
    if (d > farthest) {
      farthest = d;
      p2 = v.point;
    }
  }
  // All vertices lie on one line, which many planes contain. The normal chosen is an axis
  // perpendicular to u, so the returned plane holds the line.
  if (farthest <= tol) {
    AcGeVector3d x, y;
    acgeArbitraryAxis(u, x, y);
    plane.set(p0, x);
    planarity = AcDb::kLinear;
    return Acad::eOk;
  }
  // The point p2 is off the line by more than the tolerance, so the cross product is not zero. For
  // (0,0,0), (4,0,0), (0,3,0) u is (1,0,0), p2 is (0,3,0) and n is (0,0,1); a further vertex
  // (1,1,1) would be 1 away from that plane and make the result kNonPlanar.
  AcGeVector3d n = u.crossProduct(p2 - p0).normal();
  plane.set(p0, n);
  planarity = AcDb::kPlanar;
  // A non-planar curve still returns eOk with the plane through p0, p1 and p2, so callers have to
  // look at planarity.
  for (const Chain::Vertex& v : c.vertices)
    if (std::fabs((v.point - p0).dotProduct(n)) > tol) planarity = AcDb::kNonPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getGeomExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
  Chain c = m_impl->chain();
  if (c.vertices.empty()) return Acad::eInvalidExtents;
  bool empty = true;
  for (const Piece& p : c.pieces()) p.addExtents(minPoint, maxPoint, empty);
  // A lone vertex yields no extents from pieces; its position is already in world coordinates and
  // serves as both corners.
  if (empty) minPoint = maxPoint = c.vertices.front().point;
  return Acad::eOk;
}

AcRxObject* AcDb3dPolyline::clone() const {
  AcDb3dPolyline* c = new AcDb3dPolyline();
  c->m_impl->type = m_impl->type;
  c->m_impl->closed = m_impl->closed;
  // Vertices are cloned, not shared, because each polyline deletes its own. Erased ones are left
  // behind, so the copy may hold fewer.
  for (const AcDb3dPolylineVertex* v : m_impl->vertices)
    if (!v->isErased()) c->m_impl->vertices.push_back(static_cast<AcDb3dPolylineVertex*>(v->clone()));
  copyEntityPropertiesTo(c);
  return c;
}

Acad::ErrorStatus AcDb3dPolyline::explode(AcDbVoidPtrArray& entitySet) const {
  // There is no normal stored for a 3D polyline, so the Z axis is passed in its place.
  arxdb::explodeChain(m_impl->chain(), AcGeVector3d::kZAxis, 0.0, this, entitySet);
  return Acad::eOk;
}
