#pragma once
// The curves with an end at one node: a small ordered map from curve to flag.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "NodePool.h"

class AcDbCurve;

// The curves with an end at one node, in address order (the walk's tie rules rest on
// it), each with atStart: 1 when the node is the curve's start point, 0 when it is its
// end point.
// A sorted array rather than a tree: a node holds two to four curves as a rule, and a
// drawing has hundreds of thousands of nodes. Up to four entries sit in the object itself;
// more move to a block of their own. Positions stay valid until the next insert or erase.
// A graph makes and frees one per node, from the node pool.
class NodeEdges {
 public:
  typedef AcDbCurve* key_type;
  typedef int mapped_type;
  typedef std::pair<AcDbCurve*, int> value_type;
  typedef value_type* iterator;
  typedef const value_type* const_iterator;

  NodeEdges() = default;
  NodeEdges(std::initializer_list<value_type> entries);
  ~NodeEdges();
  NodeEdges(const NodeEdges&) = delete;
  NodeEdges& operator=(const NodeEdges&) = delete;

  // As a map's insert: an entry whose curve is already there stays as it is.
  std::pair<iterator, bool> insert(const value_type& entry);
  iterator find(const AcDbCurve* curve);
  const_iterator find(const AcDbCurve* curve) const;
  std::size_t count(const AcDbCurve* curve) const { return find(curve) != end() ? 1 : 0; }
  // Throws std::out_of_range for a curve that is not there.
  int& at(const AcDbCurve* curve);
  const int& at(const AcDbCurve* curve) const;
  // The position after the erased entry.
  iterator erase(const_iterator position);
  std::size_t erase(const AcDbCurve* curve);
  void clear() { m_size = 0; }

  iterator begin() { return m_data; }
  iterator end() { return m_data + m_size; }
  const_iterator begin() const { return m_data; }
  const_iterator end() const { return m_data + m_size; }
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }

  static void* operator new(std::size_t size) { return node_pool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) { node_pool::Free(block, size); }

 private:
  static const std::uint32_t kInline = 4;

  // The first entry whose curve is not below the given one.
  const_iterator LowerBound(const AcDbCurve* curve) const;
  void Grow();

  value_type* m_data = m_inline;
  std::uint32_t m_size = 0;
  std::uint32_t m_capacity = kInline;
  value_type m_inline[kInline];
};
