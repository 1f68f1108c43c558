#pragma once
// The display properties a picked object hands on to its copies.
#include "dbmain.h"

struct EntityProps {
  AcDbObjectId layerId;
  AcDbObjectId linetypeId;
  Adesk::UInt16 colorIndex = 256;
  AcDb::LineWeight lineWeight = AcDb::kLnWtByLayer;
  double linetypeScale = 1.0;
};

// Anything but an entity gets "Error 702-11" and leaves the ids null.
void CaptureEntityProps(EntityProps& record, const AcRxObject* entity);
// Sets all five on an entity, sub-entities included; anything else is left alone.
void ApplyEntityProps(const EntityProps& record, AcRxObject* entity);
