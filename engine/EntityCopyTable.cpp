#include "EntityCopyTable.h"

const EntityCopy* InsertEntityCopy(EntityCopyTable& table, AcDbObjectId sourceId,
                                   AcDbEntity* entity) {
  EntityCopy copy;
  copy.sourceId = sourceId;
  copy.entity = entity;
  std::pair<EntityCopyTable::iterator, bool> result = table.insert(copy);
  return result.second ? &*result.first : nullptr;
}

void EraseEntityCopy(EntityCopyTable& table, const EntityCopy* copy) {
  if (copy == nullptr) return;
  table.erase(table.iterator_to(*copy));
}
