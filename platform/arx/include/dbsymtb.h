/*
 * Keeps a drawing's named blocks and layers in tables and walks through them. A table holds the
 * ids of its records, so a lookup yields an id, and the record is then opened for reading or
 * writing; some overloads do both in one call. Shared storage, lookup and iteration live in base
 * classes, and the block and layer classes add typed access. A block record in turn holds the ids
 * of its entities and has an iterator of its own. Whatever is opened here must be closed again by
 * the caller.
 */
#pragma once
// Symbol tables: the block table and the layer table, with their records and iterators.
#include "dbmain.h"

class AcDbSymbolTableRecord;
class AcDbBlockTableRecord;
class AcDbLayerTableRecord;
class AcDbBlockTableIterator;
class AcDbLayerTableIterator;
class AcDbBlockTableRecordIterator;

class ACDB_PORT AcDbSymbolTableRecord : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSymbolTableRecord);
  ~AcDbSymbolTableRecord() override;
  // A copy of the name; the caller frees it with acutDelBuffer.
  Acad::ErrorStatus getName(ACHAR*& pName) const;
  // The constness of the argument selects this overload. Its result must not be freed, unlike the
  // copy from the other one.
  Acad::ErrorStatus getName(const ACHAR*& pName) const;
  Acad::ErrorStatus setName(const ACHAR* pName);

 protected:
  AcDbSymbolTableRecord();

 private:
  ACHAR* m_name;
};

class ACDB_PORT AcDbSymbolTable : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSymbolTable);
  ~AcDbSymbolTable() override;
  bool has(const ACHAR* name) const;
  bool has(AcDbObjectId id) const;

 protected:
  AcDbSymbolTable();
  // Records in the order they were added; names compared without regard to case.
  Acad::ErrorStatus getRecordId(const ACHAR* name, AcDbObjectId& id, bool getErased = false) const;
  // Accepts any kind of record, so it stays protected; the public add() of each derived table
  // admits just its own record type.
  Acad::ErrorStatus addRecord(AcDbObjectId& id, AcDbSymbolTableRecord* record);
  const AcDbObjectIdArray& recordIds() const;

 private:
  AcDbObjectIdArray* m_records;
  friend class AcDbSymbolTableIteratorBase;
};

// Walks the records of a table; erased records are skipped unless asked for.
class ACDB_PORT AcDbSymbolTableIteratorBase {
 public:
  virtual ~AcDbSymbolTableIteratorBase();
  // Pass false for atBeginning to start at the last record, then go on with step(false). The
  // iterator has no field for skipDeleted, so a walk that includes erased records must pass false
  // here and again at every step.
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
  void step(bool forward = true, bool skipDeleted = true);

 protected:
  AcDbSymbolTableIteratorBase(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted);
  // Reaching an erased record and opening it are separate choices: a walk that does not skip
  // erased records also needs openErasedRec set to open them.
  Acad::ErrorStatus openRecord(AcDbObject*& record, AcDb::OpenMode mode, bool openErasedRec) const;

 private:
  void skip(bool forward, bool skipDeleted);
  // The ids come from the table passed to the constructor and no link to it is kept, so records
  // added during a walk are not visited.
  AcDbObjectIdArray m_ids;
  // Signed, which leaves room for a position before index 0 when stepping backwards.
  int m_pos;
};

class ACDB_PORT AcDbBlockTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBlockTableRecord);
  AcDbBlockTableRecord();
  ~AcDbBlockTableRecord() override;
  // Hands the entity to the drawing: from then on the database owns it. The entity
  // stays open for write until the caller closes it.
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
  // The iterator is handed over as a raw pointer, and the caller deletes it after the walk.
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;
  // Entity ids in the order they were appended (erased ones included).
  const AcDbObjectIdArray& entityIds() const;

 private:
  // Erased entities keep their place here, so the array's length is not the number of live
  // entities.
  AcDbObjectIdArray* m_entities;
};

class ACDB_PORT AcDbBlockTableRecordIterator {
 public:
  ~AcDbBlockTableRecordIterator();
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getEntityId(AcDbObjectId& id) const;
  // Opens the entity, which the caller must close; getEntityId opens nothing.
  Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode, bool openErased = false) const;

 private:
  friend class AcDbBlockTableRecord;
  // Takes the ids rather than the block record, so the walk does not depend on the record staying
  // open. As with the table iterators, skipDeleted is not remembered between calls.
  AcDbBlockTableRecordIterator(const AcDbObjectIdArray& ids, bool atBeginning, bool skipDeleted);
  void skip(bool forward, bool skipDeleted);
  AcDbObjectIdArray m_ids;
  int m_pos;
};

class ACDB_PORT AcDbBlockTableIterator : public AcDbSymbolTableIteratorBase {
 public:
  Acad::ErrorStatus getRecord(AcDbBlockTableRecord*& record, AcDb::OpenMode mode,
                              bool openErasedRec = false) const;

 private:
  friend class AcDbBlockTable;
  AcDbBlockTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted);
};

class ACDB_PORT AcDbBlockTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBlockTable);
  AcDbBlockTable();
  Acad::ErrorStatus getAt(const ACHAR* name, AcDbObjectId& id, bool getErasedRecord = false) const;
  // On success the record is open in the given mode and has to be closed; the overload that
  // returns an id leaves nothing to close.
  Acad::ErrorStatus getAt(const ACHAR* name, AcDbBlockTableRecord*& record, AcDb::OpenMode mode,
                          bool openErasedRec = false) const;
  // Once added, the record belongs to the database and must be closed, not deleted.
  Acad::ErrorStatus add(AcDbObjectId& id, AcDbBlockTableRecord* record);
  Acad::ErrorStatus add(AcDbBlockTableRecord* record);
  Acad::ErrorStatus newIterator(AcDbBlockTableIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;
};

// A database built without default objects does not start with these records, so check the status
// of a lookup by these names.
#define ACDB_MODEL_SPACE ACRX_T("*Model_Space")
#define ACDB_PAPER_SPACE ACRX_T("*Paper_Space")

class ACDB_PORT AcDbLayerTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLayerTableRecord);
  AcDbLayerTableRecord();
  bool isFrozen() const;
  // Returns a status, unlike the setters for off and locked, so callers can tell when the change
  // was refused.
  Acad::ErrorStatus setIsFrozen(bool frozen);
  bool isOff() const;
  void setIsOff(bool off);
  bool isLocked() const;
  void setIsLocked(bool locked);
  AcCmColor color() const;
  void setColor(const AcCmColor& color);
  bool isHidden() const;

 private:
  // A new layer starts thawed, on and unlocked. The flags are stored separately, so each state has
  // to be tested by itself.
  bool m_frozen = false;
  bool m_off = false;
  bool m_locked = false;
  AcCmColor m_color;
};

class ACDB_PORT AcDbLayerTableIterator : public AcDbSymbolTableIteratorBase {
 public:
  Acad::ErrorStatus getRecord(AcDbLayerTableRecord*& record, AcDb::OpenMode mode,
                              bool openErasedRec = false) const;

 private:
  friend class AcDbLayerTable;
  AcDbLayerTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted);
};

class ACDB_PORT AcDbLayerTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLayerTable);
  AcDbLayerTable();
  Acad::ErrorStatus getAt(const ACHAR* name, AcDbObjectId& id, bool getErasedRecord = false) const;
  Acad::ErrorStatus getAt(const ACHAR* name, AcDbLayerTableRecord*& record, AcDb::OpenMode mode,
                          bool openErasedRec = false) const;
  // Same ownership as for blocks: after success, close the record and leave its deletion to the
  // database.
  Acad::ErrorStatus add(AcDbObjectId& id, AcDbLayerTableRecord* record);
  Acad::ErrorStatus add(AcDbLayerTableRecord* record);
  Acad::ErrorStatus newIterator(AcDbLayerTableIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;
};
