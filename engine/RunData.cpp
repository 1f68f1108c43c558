#include "RunData.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/thread/thread.hpp>

#include "acutads.h"
#include "dbsymtb.h"

CDivData* g_pDivData = nullptr;
std::atomic<unsigned char> g_bCancel(0);

CDivData::CDivData()
    : resultCode(0),
      workerThread(nullptr),
      running(0),
      pickedIds(nullptr),
      curveCount(0),
      sampleDivisor(0.0),
      averageLength(0.0),
      entityCopies(nullptr),
      modelSpaceId(AcDbObjectId::kNull),
      splitOriginals(nullptr),
      groupPlane() {
  modelSpaceId =
      FindModelSpaceId(acdbHostApplicationServices()->workingDatabase(), L"*Model_Space");
  pickedIds = new ObjectIdList();
  splitOriginals = new EntityCopyList();
  g_pDivData = this;
  workerThread = nullptr;
  g_bCancel.store(0);
}

CDivData::~CDivData() {
  delete pickedIds;
  delete splitOriginals;
  delete workerThread;
}

AcDbObjectId FindModelSpaceId(AcDbDatabase* database, const std::wstring& name) {
  AcDbObjectId found = AcDbObjectId::kNull;
  if (database == nullptr) return found;
  AcDbBlockTable* table = nullptr;
  if (database->getSymbolTable(table, AcDb::kForRead) != Acad::eOk || table == nullptr)
    return found;
  AcDbBlockTableIterator* it = nullptr;
  if (table->newIterator(it, true, true) != Acad::eOk || it == nullptr) {
    table->close();
    return found;
  }
  for (; !it->done(); it->step(true, true)) {
    AcDbBlockTableRecord* record = nullptr;
    if (it->getRecord(record, AcDb::kForRead, false) != Acad::eOk || record == nullptr) continue;
    ACHAR* recordName = nullptr;
    if (record->getName(recordName) == Acad::eOk && recordName != nullptr) {
      std::wstring copied(recordName);
      acutDelBuffer(recordName);
      if (boost::algorithm::iequals(copied, name)) found = record->objectId();
    }
    record->close();
    if (!found.isNull()) break;
  }
  delete it;
  table->close();
  return found;
}
