// The interactive pick, its filter by class and by layer state, and the layer warning.
#include "Picking.h"

#include <boost/format.hpp>
#include <string>
#include <vector>

#include "AppContext.h"
#include "RunData.h"
#include "ShowMessage.h"
#include "acedads.h"
#include "acutads.h"
#include "dbents.h"
#include "dbpl.h"
#include "dbsymtb.h"
#include "dbxutil.h"

namespace {

std::wstring Text(int id) { return g_pAppContext != nullptr ? g_pAppContext->GetText(id) : L""; }

// Exactly one of the classes the engine copies; derived classes are left out.
bool IsAcceptedClass(const AcDbObject* object) {
  const AcRxClass* cls = object->isA();
  return cls == AcDbLine::desc() || cls == AcDbPolyline::desc() || cls == AcDb2dPolyline::desc() ||
         cls == AcDbSpline::desc() || cls == AcDbEllipse::desc() || cls == AcDbArc::desc() ||
         cls == AcDbCircle::desc();
}

// The selection's ids in selection order; empty unless the user chose something.
void SelectObjects(ObjectIdList& ids) {
  const std::wstring prompt = Text(0);
  std::vector<ACHAR> buffer(prompt.begin(), prompt.end());
  buffer.push_back(0);
  ACHAR removal[] = L"";
  const ACHAR* prompts[2] = {buffer.data(), removal};
  ads_name set = {0, 0};
  if (acedSSGet(L":$", prompts, nullptr, nullptr, set) != RTNORM) return;
  Adesk::Int32 length = 0;
  acedSSLength(set, &length);
  for (Adesk::Int32 i = 0; i < length; ++i) {
    ads_name name = {0, 0};
    if (acedSSName(set, i, name) != RTNORM) continue;
    AcDbObjectId id;
    acdbGetObjectId(id, name);
    ids.push_back(id);
  }
  acedSSFree(set);
}

std::wstring LayerWarning(const ExcludedLayerSet& layers) {
  std::wstring text = Text(1300) + L"\n";
  for (const AcDbObjectId& id : layers) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, id, AcDb::kForRead, false) != Acad::eOk || object == nullptr)
      continue;
    if (const AcDbLayerTableRecord* layer = AcDbLayerTableRecord::cast(object)) {
      ACHAR* name = nullptr;
      if (layer->getName(name) == Acad::eOk && name != nullptr) {
        text += (boost::wformat(LAYER_WARNING_LINE) % name).str();
        acutDelBuffer(name);
      }
    }
    object->close();
  }
  return text + L"\n\n" + Text(1310);
}

}  // namespace

int CDivData::PickObjects() {
  pickedIds->clear();
  SelectObjects(*pickedIds);

  ExcludedLayerSet excluded;
  for (ObjectIdList::iterator it = pickedIds->begin(); it != pickedIds->end();) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, *it, AcDb::kForRead, false) != Acad::eOk || object == nullptr) {
      // Kept untested; the copy stage reports it.
      ++it;
      continue;
    }
    const bool keep = !TestEntityLayer(object, excluded) && IsAcceptedClass(object);
    object->close();
    if (keep) {
      ++it;
    } else {
      it = pickedIds->erase(it);
    }
  }

  if (!excluded.empty()) ShowMessage(LayerWarning(excluded));
  return STATUS_DONE;
}

bool CDivData::TestEntityLayer(const AcRxObject* entity, ExcludedLayerSet& excluded) {
  const AcDbEntity* ent = AcDbEntity::cast(entity);
  if (ent == nullptr) return false;
  const AcDbObjectId layerId = ent->layerId();
  if (layerId.isNull()) return false;
  AcDbObject* object = nullptr;
  if (acdbOpenAcDbObject(object, layerId, AcDb::kForRead, false) != Acad::eOk ||
      object == nullptr) {
    ShowMessage(L"PointerObject error #1138");
    return false;
  }
  bool unusable = false;
  if (const AcDbLayerTableRecord* layer = AcDbLayerTableRecord::cast(object)) {
    unusable = layer->isFrozen() || layer->isLocked() || layer->isOff();
  }
  object->close();
  if (unusable) excluded.insert(layerId);
  return unusable;
}
