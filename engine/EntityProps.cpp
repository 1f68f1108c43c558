#include "EntityProps.h"

#include "ShowMessage.h"

void CaptureEntityProps(EntityProps& record, const AcRxObject* entity) {
  record.layerId = AcDbObjectId::kNull;
  record.linetypeId = AcDbObjectId::kNull;
  const AcDbEntity* source = AcDbEntity::cast(entity);
  if (source == nullptr) {
    ShowMessage(L"Error 702-11");
    return;
  }
  record.layerId = source->layerId();
  record.linetypeId = source->linetypeId();
  record.colorIndex = source->colorIndex();
  record.lineWeight = source->lineWeight();
  record.linetypeScale = source->linetypeScale();
}

void ApplyEntityProps(const EntityProps& record, AcRxObject* entity) {
  AcDbEntity* target = AcDbEntity::cast(entity);
  if (target == nullptr) return;
  target->setLayer(record.layerId, true, false);
  target->setLinetype(record.linetypeId, true);
  target->setColorIndex(record.colorIndex, true);
  target->setLinetypeScale(record.linetypeScale, true);
  target->setLineWeight(record.lineWeight, true);
}
