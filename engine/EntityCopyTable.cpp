#include "EntityCopyTable.h"

const EntityCopy* InsertEntityCopy(EntityCopyTable& table, AcDbObjectId sourceId,
                                   AcDbEntity* entity) {
  EntityCopy copy;
  copy.sourceId = sourceId;
  copy.entity = entity;
  // The table owns the entity from here on: an insert that runs out of memory must not
  // lose it. A refused insert means the table holds this very entity already.
  try {
    std::pair<EntityCopyTable::iterator, bool> result = table.insert(copy);
    return result.second ? &*result.first : nullptr;
  } catch (...) {
    delete entity;
    throw;
  }
}

void EraseEntityCopy(EntityCopyTable& table, const EntityCopy* copy) {
  if (copy == nullptr) return;
  table.erase(table.iterator_to(*copy));
}
