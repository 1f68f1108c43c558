/*
 * Keeps a node's curves in one array sorted by pointer, first inside the object and, from the
 * fifth curve on, in a separate block that doubles when full. Lookup and insertion both go through
 * LowerBound, so every change has to keep the order. Erasing never shrinks the block.
 */
#include "NodeEdges.h"

#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>

namespace {

// Blocks past the inline entries: from the node pool while they fit its largest block.
NodeEdges::value_type* AllocateEntries(std::size_t count) {
  const std::size_t bytes = count * sizeof(NodeEdges::value_type);
  void* block =
      bytes <= node_pool::kLargestBlock ? node_pool::Allocate(bytes) : ::operator new(bytes);
  return static_cast<NodeEdges::value_type*>(block);
}

// count must be the capacity the block was allocated with, since it decides between pool and heap
// and gives the pool its size.
void FreeEntries(NodeEdges::value_type* entries, std::size_t count) {
  const std::size_t bytes = count * sizeof(NodeEdges::value_type);
  if (bytes <= node_pool::kLargestBlock) {
    node_pool::Free(entries, bytes);
  } else {
    ::operator delete(entries);
  }
}

}  // namespace

NodeEdges::NodeEdges(std::initializer_list<value_type> entries) {
  // Through insert, so the list may be unsorted, and the first entry for a curve wins.
  for (const value_type& entry : entries) insert(entry);
}

NodeEdges::~NodeEdges() {
  if (m_data != m_inline) FreeEntries(m_data, m_capacity);
}

NodeEdges::const_iterator NodeEdges::LowerBound(const AcDbCurve* curve) const {
  // std::less: a total order over pointers, as the map had.
  const std::less<const AcDbCurve*> below;
  // With curves at 10, 20 and 40, a search for 30 stops at 40, where 30 would go.
  const_iterator at = begin();
  while (at != end() && below(at->first, curve)) ++at;
  return at;
}

NodeEdges::iterator NodeEdges::find(const AcDbCurve* curve) {
  return const_cast<iterator>(static_cast<const NodeEdges*>(this)->find(curve));
}

NodeEdges::const_iterator NodeEdges::find(const AcDbCurve* curve) const {
  const_iterator at = LowerBound(curve);
  return at != end() && at->first == curve ? at : end();
}

int& NodeEdges::at(const AcDbCurve* curve) {
  return const_cast<int&>(static_cast<const NodeEdges*>(this)->at(curve));
}

const int& NodeEdges::at(const AcDbCurve* curve) const {
  const_iterator found = find(curve);
  if (found == end()) throw std::out_of_range("NodeEdges::at");
  return found->second;
}

std::pair<NodeEdges::iterator, bool> NodeEdges::insert(const value_type& entry) {
  // An index survives Grow, which moves the entries; a pointer would not.
  std::size_t index = static_cast<std::size_t>(LowerBound(entry.first) - begin());
  if (index < m_size && m_data[index].first == entry.first) {
    return std::make_pair(m_data + index, false);
  }
  if (m_size == m_capacity) Grow();
  std::copy_backward(m_data + index, m_data + m_size, m_data + m_size + 1);
  m_data[index] = entry;
  ++m_size;
  return std::make_pair(m_data + index, true);
}

NodeEdges::iterator NodeEdges::erase(const_iterator position) {
  iterator at = const_cast<iterator>(position);
  // position must be an entry, not end(), as the size drops regardless.
  std::copy(at + 1, end(), at);
  --m_size;
  return at;
}

std::size_t NodeEdges::erase(const AcDbCurve* curve) {
  const_iterator found = find(curve);
  if (found == end()) return 0;
  erase(found);
  return 1;
}

void NodeEdges::Grow() {
  const std::uint32_t capacity = m_capacity * 2;
  // Allocated before any member changes, so a throw leaves the entries intact.
  value_type* entries = AllocateEntries(capacity);
  std::copy(begin(), end(), entries);
  // Needs the old m_capacity, so it comes before the update.
  if (m_data != m_inline) FreeEntries(m_data, m_capacity);
  m_data = entries;
  m_capacity = capacity;
}
