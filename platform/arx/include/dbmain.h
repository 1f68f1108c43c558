#pragma once
// Databases, objects and entities.
#include "acadstrc.h"
#include "acarray.h"
#include "acge.h"
#include "dbcolor.h"
#include "dbid.h"
#include "rxobject.h"

class AcDbDatabase;
class AcDbBlockTable;
class AcDbLayerTable;
class AcDbSymbolTable;
class AcGePlane;

typedef AcArray<void*> AcDbVoidPtrArray;
typedef AcArray<AcDbObjectId> AcDbObjectIdArray;

namespace AcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };
enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };
enum Planarity { kNonPlanar = 0, kPlanar = 1, kLinear = 2 };
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
enum LineWeight {
  kLnWt000 = 0, kLnWt005 = 5, kLnWt009 = 9, kLnWt013 = 13, kLnWt015 = 15, kLnWt018 = 18,
  kLnWt020 = 20, kLnWt025 = 25, kLnWt030 = 30, kLnWt035 = 35, kLnWt040 = 40, kLnWt050 = 50,
  kLnWt053 = 53, kLnWt060 = 60, kLnWt070 = 70, kLnWt080 = 80, kLnWt090 = 90, kLnWt100 = 100,
  kLnWt106 = 106, kLnWt120 = 120, kLnWt140 = 140, kLnWt158 = 158, kLnWt200 = 200,
  kLnWt211 = 211, kLnWtByLayer = -1, kLnWtByBlock = -2, kLnWtByLwDefault = -3
};
}  // namespace AcDb

namespace Adesk {
typedef Adesk::IntPtr GsMarker;
}

// A persistent object. Objects made with new belong to no database until appended; a
// database-resident object is opened with acdbOpenAcDbObject and closed with close().
class ACDB_PORT AcDbObject : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbObject);
  ~AcDbObject() override;
  AcDbObject(const AcDbObject&) = delete;
  AcDbObject& operator=(const AcDbObject&) = delete;

  AcDbObjectId objectId() const;
  AcDbObjectId ownerId() const;
  AcDbHandle objectHandle() const;
  void getAcDbHandle(AcDbHandle& handle) const;
  AcDbDatabase* database() const;

  // Ends this opening; a temporary object (no database) is not deleted by close.
  Acad::ErrorStatus close();
  Acad::ErrorStatus upgradeOpen();
  Acad::ErrorStatus downgradeOpen();
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  bool isNotifyEnabled() const;
  bool isErased() const;
  bool isNewObject() const;
  // Erasing needs a write open; erase(false) brings the object back.
  Acad::ErrorStatus erase(bool erasing = true);
  // Status for a change: eOk when the object may be changed (temporary, or open for write).
  Acad::ErrorStatus assertWriteEnabled() const;
  Acad::ErrorStatus assertReadEnabled() const;

  AcRxObject* clone() const override;

 protected:
  AcDbObject();

 private:
  friend class AcDbStubAccess;
  AcDbStub* m_stub;
};

class ACDB_PORT AcDbEntity : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbEntity);
  ~AcDbEntity() override;

  AcDbObjectId blockId() const;

  AcCmColor color() const;
  virtual Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
  Adesk::UInt16 colorIndex() const;
  virtual Acad::ErrorStatus setColorIndex(Adesk::UInt16 color, bool doSubents = true);

  // The layer's name as a copy the caller frees with acutDelBuffer.
  ACHAR* layer() const;
  AcDbObjectId layerId() const;
  virtual Acad::ErrorStatus setLayer(const ACHAR* newVal, bool doSubents = true,
                                     bool allowHiddenLayer = false);
  virtual Acad::ErrorStatus setLayer(AcDbObjectId newVal, bool doSubents = true,
                                     bool allowHiddenLayer = false);

  AcDbObjectId linetypeId() const;
  virtual Acad::ErrorStatus setLinetype(AcDbObjectId newVal, bool doSubents = true);
  double linetypeScale() const;
  virtual Acad::ErrorStatus setLinetypeScale(double newval, bool doSubents = true);
  AcDb::LineWeight lineWeight() const;
  virtual Acad::ErrorStatus setLineWeight(AcDb::LineWeight newVal, bool doSubents = true);

  // Copies colour, layer, linetype, linetype scale and lineweight from another entity.
  void setPropertiesFrom(const AcDbEntity* other, bool doSubents = true);

  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
  // Appends new temporary entities that the caller owns.
  virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;
  // Appends every point where the two entities meet.
  virtual Acad::ErrorStatus intersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                          AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker = 0,
                                          Adesk::GsMarker otherGsMarker = 0) const;
  virtual Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const;
  // Extents in world coordinates, for drawing and zooming.
  virtual Acad::ErrorStatus getGeomExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const;

 protected:
  AcDbEntity();
  // Copies the common entity properties into a clone.
  void copyEntityPropertiesTo(AcDbEntity* other) const;

 private:
  AcCmColor m_color;
  AcDbObjectId m_layerId;
  AcDbObjectId m_linetypeId;
  double m_linetypeScale;
  AcDb::LineWeight m_lineWeight;
};

// Database functions have C++ names in every release.
ACDB_PORT Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                               bool openErased = false);
ACDB_PORT Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& ent, AcDbObjectId id, AcDb::OpenMode mode,
                                               bool openErased = false);

template <class T>
inline Acad::ErrorStatus acdbOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                        bool openErased = false) {
  AcDbObject* p = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbObject(p, id, mode, openErased);
  if (es != Acad::eOk) {
    obj = nullptr;
    return es;
  }
  obj = T::cast(p);
  if (obj == nullptr) {
    p->close();
    return Acad::eNotThatKindOfClass;
  }
  return Acad::eOk;
}

// A drawing: its objects by id and handle, the block and layer tables.
class ACDB_PORT AcDbDatabase : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDatabase);
  // With default objects: the block records "*Model_Space" and "*Paper_Space" and the
  // layer "0".
  explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
  ~AcDbDatabase() override;

  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& table, AcDb::OpenMode mode) {
    return getBlockTable(table, mode);
  }
  Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& table, AcDb::OpenMode mode) {
    return getLayerTable(table, mode);
  }
  AcDbObjectId blockTableId() const;
  AcDbObjectId layerTableId() const;
  AcDbObjectId layerZero() const;
  // The layer new entities get when appended without one.
  AcDbObjectId clayer() const;
  Acad::ErrorStatus setClayer(AcDbObjectId layerId);
  AcDbObjectId currentSpaceId() const;

  // Adds a new object (owned by the database from then on) and opens it for write.
  Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* obj);
  // Adds a new object under a given handle (drawings read from files keep theirs).
  Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* obj, AcDbHandle handle);
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound, const AcDbHandle& handle,
                                    Adesk::UInt32 reserved = 0);
  // The next handle to give out ($HANDSEED).
  AcDbHandle handseed() const;
  Adesk::UInt32 approxNumObjects() const;

 private:
  class Impl;
  Impl* m_impl;
  friend class AcDbStubAccess;
};

class ACDB_PORT AcDbHostApplicationServices {
 public:
  virtual ~AcDbHostApplicationServices();
  virtual AcDbDatabase* workingDatabase() const;
  virtual void setWorkingDatabase(AcDbDatabase* db);

 private:
  AcDbDatabase* m_working = nullptr;
};

ACDB_PORT AcDbHostApplicationServices* acdbHostApplicationServices();

// The stand-in's count of live entities that belong to no database: tests show with it
// that a run leaves no temporary entity behind.
ACDB_PORT long arxLiveTemporaryEntities();
