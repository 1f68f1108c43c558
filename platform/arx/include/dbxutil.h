#pragma once
// Entity names of the ads selection functions and object ids.
#include "acadstrc.h"
#include "adscodes.h"
#include "dbid.h"

ACDB_PORT Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName);
ACDB_PORT Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId);
