#include "EntityCopyTable.h"

const EntityCopy* InsertEntityCopy(EntityCopyTable& table, AcDbObjectId sourceId,
                                   AcDbEntity* entity) {
  EntityCopy copy;
  copy.sourceId = sourceId;
  copy.entity = entity;
  // The table owns the entity from here on: an insert that runs out of memory must not
  // lose it. A refused insert means the table holds this very entity already.
  try {
    // Copies are made mostly in address order: hinted at the end, such an insert takes no
    // search. The table is the same either way.
    const std::size_t before = table.size();
    const EntityCopyTable::iterator at = table.insert(table.end(), copy);
    return table.size() != before ? &*at : nullptr;
  } catch (...) {
    delete entity;
    throw;
  }
}

void EraseEntityCopy(EntityCopyTable& table, const EntityCopy* copy) {
  if (copy == nullptr) return;
  table.erase(table.iterator_to(*copy));
}
