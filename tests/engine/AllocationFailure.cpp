// Replaces the global operator new and delete of the test module: the engine's own
// containers, linked into the module, allocate through them.
#include "AllocationFailure.h"

#include <atomic>
#include <cstddef>
#include <new>

namespace {
std::atomic<DWORD> g_thread(0);
std::atomic<long> g_countdown(0);
std::atomic<long> g_counted(0);
std::atomic<bool> g_thrown(false);
}  // namespace

AllocationFailure::AllocationFailure(long failAt) {
  g_counted.store(0);
  g_thrown.store(false);
  g_countdown.store(failAt > 0 ? failAt : 0);
  g_thread.store(GetCurrentThreadId());
}

AllocationFailure::~AllocationFailure() {
  g_thread.store(0);
  g_countdown.store(0);
}

long AllocationFailure::Counted() { return g_counted.load(); }
bool AllocationFailure::Thrown() { return g_thrown.load(); }

void* operator new(std::size_t size) {
  if (g_thread.load(std::memory_order_relaxed) == GetCurrentThreadId()) {
    if (g_countdown.load() > 0) {
      if (g_countdown.fetch_sub(1) == 1) {
        g_thread.store(0);
        g_thrown.store(true);
        throw std::bad_alloc();
      }
    } else {
      g_counted.fetch_add(1);
    }
  }
  void* p = HeapAlloc(GetProcessHeap(), 0, size != 0 ? size : 1);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void operator delete(void* p) noexcept {
  if (p != nullptr) HeapFree(GetProcessHeap(), 0, p);
}

void operator delete(void* p, std::size_t) noexcept {
  if (p != nullptr) HeapFree(GetProcessHeap(), 0, p);
}
