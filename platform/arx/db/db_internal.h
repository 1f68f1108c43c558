#pragma once
// Internal to the database library: the object stub behind every id, and the doors
// through which the library's own files reach private state of the public classes.
#include <mutex>

#include "dbmain.h"

class AcDb2dPolyline;
class AcDb3dPolyline;
class AcDbPolyline;
class AcDb2dVertex;
class AcDb3dPolylineVertex;
namespace arxdb {
class Chain;
}

// One per database-resident object, in its database's stub arena. Ids point here, so an
// id stays comparable (and its handle readable) for the whole life of its database.
class AcDbStub {
 public:
  AcDbDatabase* database = nullptr;
  AcDbObject* object = nullptr;  // null for a handle reserved before its object arrived
  AcDbStub* owner = nullptr;
  Adesk::UInt64 handle = 0;
  Adesk::UInt16 readers = 0;
  bool writer = false;
  bool erased = false;
  // Deleted by its owner object (a polyline's vertices), not by the database.
  bool ownedByObject = false;
};

namespace arxdb {

// True when p is the address of a stub of a live database: names and ids that come
// from outside are checked with it before anything reads through them.
bool isLiveStub(const AcDbStub* p);

// Live-entity bookkeeping (entities that belong to no database).
void countTemporaryEntity(long delta);

// Compares symbol names the way the host does: without regard to case.
bool sameSymbolName(const ACHAR* a, const ACHAR* b);

// A new copy of text (new[]), freed with acutDelBuffer; null stays null.
ACHAR* copyText(const ACHAR* text);

}  // namespace arxdb

// Friend of the public database classes: the library's access to their private parts.
class AcDbStubAccess {
 public:
  static AcDbStub* stub(const AcDbObject* obj) { return obj->m_stub; }
  // Adds obj to db under handle (null: the next one) and owned by owner; the object is
  // then open for write, except one owned by another object, which is left closed.
  static Acad::ErrorStatus add(AcDbDatabase* db, AcDbObjectId& id, AcDbObject* obj, AcDbHandle handle,
                               AcDbObjectId owner, bool ownedByObject);
  // The object behind an id without opening it, for the library's own reads (layer
  // names, a polyline's vertices); null for anything that is not a live object.
  static AcDbObject* peek(AcDbObjectId id);
  // The database's lock over its object table and every object's open state.
  static std::recursive_mutex& tableMutex(AcDbDatabase* db);
  // The document lock that AcAxDocLock takes.
  static std::recursive_timed_mutex& docMutex(AcDbDatabase* db);

  // Objects owned by another object enter the database with their owner (polyline2d.cpp,
  // polyline3d.cpp).
  static void addOwnedObjects(AcDbObject* obj);
  static void addVertices(AcDb2dPolyline* pline);
  static void addVertices(AcDb3dPolyline* pline);

  // A polyline changes its own vertices whether or not they are open (vertices.cpp).
  static void setVertex(AcDb2dVertex* v, const AcGePoint3d& position, double bulge, double startWidth,
                        double endWidth);
  static void setVertex(AcDb3dPolylineVertex* v, const AcGePoint3d& position);

  // The vertex chain of each polyline class (in its own source).
  static void chainOf(const AcDbPolyline* pline, arxdb::Chain& chain);
  static void chainOf(const AcDb2dPolyline* pline, arxdb::Chain& chain);
  static void chainOf(const AcDb3dPolyline* pline, arxdb::Chain& chain);
};
