#pragma once
// The vertex iterator of 2D and 3D polylines: a snapshot of the vertices when it was made.
#include <vector>

#include "dbents.h"

namespace arxdb {

class VertexIterator : public AcDbObjectIterator {
 public:
  explicit VertexIterator(std::vector<AcDbEntity*> vertices);
  bool done() const override;
  // Erased vertices are passed over unless skipDeleted is false.
  void step(bool backwards = false, bool skipDeleted = true) override;
  void setPosition(AcDbEntity* entity) override;
  void start(bool atEnd = false) override;
  // The vertex itself; for a polyline in a database open it by objectId with openVertex.
  AcDbEntity* entity() override;
  AcDbObjectId objectId() override;

 private:
  void skipErased(int direction);
  std::vector<AcDbEntity*> m_vertices;
  int m_pos = 0;
};

}  // namespace arxdb
