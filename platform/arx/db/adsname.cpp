// Entity names of the selection functions: an ads name carries the id's stub address.
#include "db_internal.h"
#include "dbxutil.h"

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName) {
  objId.setNull();
  if (objName == nullptr) return Acad::eInvalidAdsName;
  AcDbStub* stub = reinterpret_cast<AcDbStub*>(objName[0]);
  // A name that is no stub of a live database, or whose object is gone, names nothing.
  if (!arxdb::isLiveStub(stub) || stub->object == nullptr) return Acad::eInvalidAdsName;
  objId = AcDbObjectId(stub);
  return Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId) {
  objName[0] = objName[1] = 0;
  if (objId.isNull()) return Acad::eNullObjectId;
  if (!objId.isValid()) return Acad::eInvalidInput;
  objName[0] = objId.asOldId();
  return Acad::eOk;
}
