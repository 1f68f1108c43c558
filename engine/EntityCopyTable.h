#pragma once
// The temporary copies of one run: the copy records and the containers that hold them.
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/tag.hpp>
#include <boost/multi_index_container.hpp>
#include <cstdint>
#include <list>
#include <set>

#include "dbmain.h"

// One temporary copy and the picked object it came from; the pieces of one polyline share
// their polyline's id. The entity belongs to no database: whoever takes an element out of
// the table for good deletes its entity.
struct EntityCopy {
  AcDbObjectId sourceId;
  AcDbEntity* entity;
};

// Unsigned address order of entity pointers.
struct EntityAddressLess {
  bool operator()(const AcDbEntity* a, const AcDbEntity* b) const {
    return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
  }
};

struct ByEntity {};
struct BySourceId {};

// Unique by entity pointer; walked by source id (the host's id order, equal ids in
// insertion order). Element addresses stay valid until the element is erased. The table
// never deletes an entity itself.
typedef boost::multi_index_container<
    EntityCopy,
    boost::multi_index::indexed_by<
        boost::multi_index::ordered_unique<
            boost::multi_index::tag<ByEntity>,
            boost::multi_index::member<EntityCopy, AcDbEntity*, &EntityCopy::entity>,
            EntityAddressLess>,
        boost::multi_index::ordered_non_unique<
            boost::multi_index::tag<BySourceId>,
            boost::multi_index::member<EntityCopy, AcDbObjectId, &EntityCopy::sourceId> > > >
    EntityCopyTable;

// Null when the entity is already in the table (the table is then unchanged).
const EntityCopy* InsertEntityCopy(EntityCopyTable& table, AcDbObjectId sourceId,
                                   AcDbEntity* entity);
// Takes the element out of both indexes; its entity is not touched.
void EraseEntityCopy(EntityCopyTable& table, const EntityCopy* copy);

// Elements ordered by their entity's address; holds pointers only and owns nothing.
struct EntityCopyByEntityLess {
  bool operator()(const EntityCopy* a, const EntityCopy* b) const {
    return EntityAddressLess()(a->entity, b->entity);
  }
};
typedef std::set<const EntityCopy*, EntityCopyByEntityLess> EntityCopySet;

// Table elements in some order; owns nothing.
typedef std::list<const EntityCopy*> EntityCopyList;

// Pieces of an exploded entity, or the pieces a copy became. Whoever receives the list
// owns the pieces and the list.
typedef std::list<AcDbEntity*> EntityPieceList;

// The picked object ids, in pick order.
typedef std::list<AcDbObjectId> ObjectIdList;
