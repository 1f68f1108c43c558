#pragma once
// Blocks for the nodes of the engine's lists, maps and sets. A run makes and frees
// millions of them, one by one, through a heap that is slow at that; the pool hands them
// out of large chunks instead and gives the chunks back once no node is left.
#include <cstddef>
#include <new>

namespace node_pool {

// The largest block the pool serves; larger requests go to the heap.
const std::size_t kLargestBlock = 128;

// Thread-safe. A null return never happens: like operator new, it throws on exhaustion.
// Blocks are aligned to 8, and to 16 when the size is a multiple of 16, as the size of any
// type aligned to 16 is.
void* Allocate(std::size_t size);
void Free(void* block, std::size_t size);

// Blocks in use and bytes the pool holds, over all block sizes (for tests).
std::size_t BlocksInUse();
std::size_t BytesHeld();

}  // namespace node_pool

// A stateless allocator over the pool: single objects up to kLargestBlock come from it,
// arrays and larger objects from the heap. All instances are equal, so containers that use
// it splice and swap freely.
template <class T>
struct PoolAllocator {
  typedef T value_type;

  PoolAllocator() noexcept {}
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}

  static_assert(alignof(T) <= 16, "the pool aligns to 16 at most");

  T* allocate(std::size_t n) {
    if (n == 1 && sizeof(T) <= node_pool::kLargestBlock) {
      return static_cast<T*>(node_pool::Allocate(sizeof(T)));
    }
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n == 1 && sizeof(T) <= node_pool::kLargestBlock) {
      node_pool::Free(p, sizeof(T));
    } else {
      ::operator delete(p);
    }
  }
};

template <class T, class U>
bool operator==(const PoolAllocator<T>&, const PoolAllocator<U>&) noexcept {
  return true;
}
template <class T, class U>
bool operator!=(const PoolAllocator<T>&, const PoolAllocator<U>&) noexcept {
  return false;
}
