#include "vertexiter.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbObjectIterator, AcRxObject)

namespace arxdb {

VertexIterator::VertexIterator(std::vector<AcDbEntity*> vertices) : m_vertices(std::move(vertices)) {
  start(false);
}

bool VertexIterator::done() const { return m_pos < 0 || m_pos >= static_cast<int>(m_vertices.size()); }

void VertexIterator::skipErased(int direction) {
  while (!done() && m_vertices[static_cast<std::size_t>(m_pos)]->isErased()) m_pos += direction;
}

void VertexIterator::step(bool backwards, bool skipDeleted) {
  if (done()) return;
  int direction = backwards ? -1 : 1;
  m_pos += direction;
  if (skipDeleted) skipErased(direction);
}

void VertexIterator::setPosition(AcDbEntity* entity) {
  for (std::size_t i = 0; i < m_vertices.size(); ++i)
    if (m_vertices[i] == entity) m_pos = static_cast<int>(i);
}

void VertexIterator::start(bool atEnd) {
  m_pos = atEnd ? static_cast<int>(m_vertices.size()) - 1 : 0;
  skipErased(atEnd ? -1 : 1);
}

AcDbEntity* VertexIterator::entity() { return done() ? nullptr : m_vertices[static_cast<std::size_t>(m_pos)]; }

AcDbObjectId VertexIterator::objectId() {
  return done() ? AcDbObjectId() : m_vertices[static_cast<std::size_t>(m_pos)]->objectId();
}

}  // namespace arxdb
