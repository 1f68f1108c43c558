#pragma once
// Whether two trees have the same shape: the same keys, bit for bit, at the same places
// and in the same colours. Only the standard library of GCC shows its trees' nodes; with
// another, the check passes without looking.
#include <gtest/gtest.h>

#include <cstring>

#if defined(__GLIBCXX__)
template <typename Tree>
void ExpectSameSubtree(const std::_Rb_tree_node_base* a, const std::_Rb_tree_node_base* b) {
  ASSERT_EQ(a == nullptr, b == nullptr);
  if (a == nullptr) return;
  typedef std::_Rb_tree_node<typename Tree::value_type> Node;
  const typename Tree::key_type& keyA = static_cast<const Node*>(a)->_M_valptr()->first;
  const typename Tree::key_type& keyB = static_cast<const Node*>(b)->_M_valptr()->first;
  ASSERT_EQ(std::memcmp(&keyA, &keyB, sizeof keyA), 0);
  ASSERT_EQ(a->_M_color, b->_M_color);
  ExpectSameSubtree<Tree>(a->_M_left, b->_M_left);
  ExpectSameSubtree<Tree>(a->_M_right, b->_M_right);
}
#endif

template <typename Tree>
void ExpectSameTreeShape(const Tree& a, const Tree& b) {
  ASSERT_EQ(a.size(), b.size());
#if defined(__GLIBCXX__)
  // The header's parent is the root.
  ExpectSameSubtree<Tree>(a.end()._M_node->_M_parent, b.end()._M_node->_M_parent);
#endif
}
