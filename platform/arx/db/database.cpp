// The drawing database: its stub arena, handles, tables, and the working database.
#include <windows.h>

#include <algorithm>
#include <map>
#include <new>
#include <vector>

#include "db_internal.h"
#include "dbents.h"
#include "dbsymtb.h"

namespace {

// Stubs of one database lie in one reserved address range, committed as it fills, so
// their addresses (the ids' order) grow with the order in which objects were added.
#ifdef _WIN64
const std::size_t kArenaReserve = std::size_t(256) << 20;
#else
const std::size_t kArenaReserve = std::size_t(32) << 20;
#endif
const std::size_t kArenaMinReserve = std::size_t(1) << 20;
const std::size_t kCommitStep = std::size_t(64) << 10;

class StubArena {
 public:
  bool reserve() {
    for (std::size_t size = kArenaReserve; size >= kArenaMinReserve; size /= 2) {
      void* p = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_READWRITE);
      if (p != nullptr) {
        m_base = static_cast<char*>(p);
        m_reserved = size;
        return true;
      }
    }
    return false;
  }
  void release() {
    if (m_base != nullptr) VirtualFree(m_base, 0, MEM_RELEASE);
    m_base = nullptr;
    m_reserved = m_committed = m_used = 0;
  }
  // Null when the range is full.
  AcDbStub* allocate();
  bool holds(const AcDbStub* p) const {
    const char* c = reinterpret_cast<const char*>(p);
    if (m_base == nullptr || c < m_base || c >= m_base + m_used) return false;
    return static_cast<std::size_t>(c - m_base) % sizeof(AcDbStub) == 0;
  }
  std::size_t count() const { return m_used / sizeof(AcDbStub); }
  AcDbStub* at(std::size_t i) const { return reinterpret_cast<AcDbStub*>(m_base + i * sizeof(AcDbStub)); }

 private:
  char* m_base = nullptr;
  std::size_t m_reserved = 0;
  std::size_t m_committed = 0;
  std::size_t m_used = 0;
};

// Every live arena, so that an id or a name from outside can be checked before use.
std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}
std::vector<StubArena*>& registry() {
  static std::vector<StubArena*> arenas;
  return arenas;
}

AcDbStub* StubArena::allocate() {
  std::lock_guard<std::mutex> guard(registryMutex());
  std::size_t need = m_used + sizeof(AcDbStub);
  if (need > m_reserved) return nullptr;
  if (need > m_committed) {
    std::size_t grow = std::min(m_reserved - m_committed, std::max(kCommitStep, need - m_committed));
    if (VirtualAlloc(m_base + m_committed, grow, MEM_COMMIT, PAGE_READWRITE) == nullptr) return nullptr;
    m_committed += grow;
  }
  AcDbStub* stub = new (m_base + m_used) AcDbStub();
  m_used = need;
  return stub;
}

AcDbHostApplicationServices g_services;

}  // namespace

class AcDbDatabase::Impl {
 public:
  StubArena arena;
  std::map<Adesk::UInt64, AcDbStub*> handles;
  Adesk::UInt64 handseed = 1;
  AcDbObjectId blockTable, layerTable, clayer, modelSpace, paperSpace;
  std::recursive_mutex table;
  std::recursive_timed_mutex docLock;
};

bool arxdb::isLiveStub(const AcDbStub* p) {
  if (p == nullptr) return false;
  std::lock_guard<std::mutex> guard(registryMutex());
  for (const StubArena* a : registry())
    if (a->holds(p)) return true;
  return false;
}

ACRX_CONS_DEFINE_MEMBERS(AcDbDatabase, AcRxObject, 0)

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool noDocument) : m_impl(new Impl) {
  (void)noDocument;
  if (!m_impl->arena.reserve()) return;  // every add then fails with eOutOfMemory
  {
    std::lock_guard<std::mutex> guard(registryMutex());
    registry().push_back(&m_impl->arena);
  }
  if (!buildDefaultDrawing) return;

  AcDbObjectId id;
  AcDbBlockTable* blocks = new AcDbBlockTable;
  if (addAcDbObject(id, blocks) != Acad::eOk) {
    delete blocks;
    return;
  }
  AcDbLayerTable* layers = new AcDbLayerTable;
  if (addAcDbObject(id, layers) != Acad::eOk) {
    delete layers;
    blocks->close();
    return;
  }
  AcDbLayerTableRecord* zero = new AcDbLayerTableRecord;
  zero->setName(ACRX_T("0"));
  if (layers->add(id, zero) == Acad::eOk) {
    m_impl->clayer = id;
    zero->close();
  } else {
    delete zero;
  }
  const ACHAR* spaces[] = {ACDB_MODEL_SPACE, ACDB_PAPER_SPACE};
  for (const ACHAR* name : spaces) {
    AcDbBlockTableRecord* record = new AcDbBlockTableRecord;
    record->setName(name);
    if (blocks->add(id, record) == Acad::eOk) {
      record->close();
    } else {
      delete record;
    }
  }
  layers->close();
  blocks->close();
}

AcDbDatabase::~AcDbDatabase() {
  if (g_services.workingDatabase() == this) g_services.setWorkingDatabase(nullptr);
  StubArena& arena = m_impl->arena;
  // Objects owned by other objects go with their owners.
  for (std::size_t i = 0; i < arena.count(); ++i) {
    AcDbStub* s = arena.at(i);
    if (s->object != nullptr && !s->ownedByObject) {
      delete s->object;  // its destructor clears the stub
    }
  }
  {
    std::lock_guard<std::mutex> guard(registryMutex());
    auto& arenas = registry();
    arenas.erase(std::remove(arenas.begin(), arenas.end(), &arena), arenas.end());
  }
  arena.release();
  delete m_impl;
}

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) {
  table = nullptr;
  if (m_impl->blockTable.isNull()) return Acad::eNullObjectId;
  return acdbOpenObject(table, m_impl->blockTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode) {
  table = nullptr;
  if (m_impl->layerTable.isNull()) return Acad::eNullObjectId;
  return acdbOpenObject(table, m_impl->layerTable, mode);
}

AcDbObjectId AcDbDatabase::blockTableId() const { return m_impl->blockTable; }
AcDbObjectId AcDbDatabase::layerTableId() const { return m_impl->layerTable; }

AcDbObjectId AcDbDatabase::layerZero() const {
  AcDbLayerTable* layers = AcDbLayerTable::cast(AcDbStubAccess::peek(m_impl->layerTable));
  AcDbObjectId id;
  if (layers != nullptr) layers->getAt(ACRX_T("0"), id);
  return id;
}

AcDbObjectId AcDbDatabase::clayer() const {
  if (m_impl->clayer.isValid() && !m_impl->clayer.isErased()) return m_impl->clayer;
  return layerZero();
}

Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId layerId) {
  if (layerId.database() != this || AcDbLayerTableRecord::cast(AcDbStubAccess::peek(layerId)) == nullptr)
    return Acad::eInvalidInput;
  m_impl->clayer = layerId;
  return Acad::eOk;
}

AcDbObjectId AcDbDatabase::currentSpaceId() const {
  if (m_impl->modelSpace.isValid()) return m_impl->modelSpace;
  AcDbBlockTable* blocks = AcDbBlockTable::cast(AcDbStubAccess::peek(m_impl->blockTable));
  AcDbObjectId id;
  if (blocks != nullptr && blocks->getAt(ACDB_MODEL_SPACE, id) == Acad::eOk) m_impl->modelSpace = id;
  return id;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* obj) {
  return AcDbStubAccess::add(this, id, obj, AcDbHandle(), AcDbObjectId::kNull, false);
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* obj, AcDbHandle handle) {
  return AcDbStubAccess::add(this, id, obj, handle, AcDbObjectId::kNull, false);
}

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                                const AcDbHandle& handle, Adesk::UInt32 reserved) {
  (void)reserved;
  id.setNull();
  if (handle.isNull()) return Acad::eInvalidInput;
  std::lock_guard<std::recursive_mutex> guard(m_impl->table);
  auto it = m_impl->handles.find(handle.value());
  if (it != m_impl->handles.end()) {
    id = it->second;
    return Acad::eOk;
  }
  if (!createIfNotFound) return Acad::eUnknownHandle;
  // A reference read before its object: the stub waits for the object under this handle.
  AcDbStub* s = m_impl->arena.allocate();
  if (s == nullptr) return Acad::eOutOfMemory;
  s->database = this;
  s->handle = handle.value();
  m_impl->handles[handle.value()] = s;
  if (handle.value() >= m_impl->handseed) m_impl->handseed = handle.value() + 1;
  id = s;
  return Acad::eOk;
}

AcDbHandle AcDbDatabase::handseed() const { return AcDbHandle(m_impl->handseed); }

Adesk::UInt32 AcDbDatabase::approxNumObjects() const {
  return static_cast<Adesk::UInt32>(m_impl->arena.count());
}

std::recursive_mutex& AcDbStubAccess::tableMutex(AcDbDatabase* db) { return db->m_impl->table; }
std::recursive_timed_mutex& AcDbStubAccess::docMutex(AcDbDatabase* db) { return db->m_impl->docLock; }

Acad::ErrorStatus AcDbStubAccess::add(AcDbDatabase* db, AcDbObjectId& id, AcDbObject* obj, AcDbHandle handle,
                                      AcDbObjectId owner, bool ownedByObject) {
  if (db == nullptr) return Acad::eNoDatabase;
  if (obj == nullptr) return Acad::eNullObjectPointer;
  if (obj->m_stub != nullptr) return Acad::eAlreadyInDb;
  AcDbDatabase::Impl& d = *db->m_impl;
  std::lock_guard<std::recursive_mutex> guard(d.table);
  AcDbStub* s = nullptr;
  Adesk::UInt64 h = handle.value();
  if (h != 0) {
    auto it = d.handles.find(h);
    if (it != d.handles.end()) {
      if (it->second->object != nullptr) return Acad::eDuplicateKey;
      s = it->second;
    }
  } else {
    h = d.handseed;
  }
  if (s == nullptr) {
    s = d.arena.allocate();
    if (s == nullptr) return Acad::eOutOfMemory;
    s->database = db;
    s->handle = h;
    d.handles[h] = s;
  }
  if (h >= d.handseed) d.handseed = h + 1;
  s->object = obj;
  s->owner = owner;
  s->ownedByObject = ownedByObject;
  s->erased = false;
  s->readers = 0;
  s->writer = !ownedByObject;
  obj->m_stub = s;
  if (obj->isKindOf(AcDbEntity::desc())) arxdb::countTemporaryEntity(-1);

  // The first tables added become the drawing's tables.
  if (d.blockTable.isNull() && obj->isA() == AcDbBlockTable::desc()) d.blockTable = s;
  if (d.layerTable.isNull() && obj->isA() == AcDbLayerTable::desc()) d.layerTable = s;
  addOwnedObjects(obj);
  id = s;
  return Acad::eOk;
}

AcDbObject* AcDbStubAccess::peek(AcDbObjectId id) {
  AcDbStub* s = id;
  return arxdb::isLiveStub(s) ? s->object : nullptr;
}

void AcDbStubAccess::addOwnedObjects(AcDbObject* obj) {
  if (AcDb2dPolyline* p2 = AcDb2dPolyline::cast(obj)) addVertices(p2);
  if (AcDb3dPolyline* p3 = AcDb3dPolyline::cast(obj)) addVertices(p3);
}

AcDbHostApplicationServices::~AcDbHostApplicationServices() = default;
AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const { return m_working; }
void AcDbHostApplicationServices::setWorkingDatabase(AcDbDatabase* db) { m_working = db; }

AcDbHostApplicationServices* acdbHostApplicationServices() { return &g_services; }
