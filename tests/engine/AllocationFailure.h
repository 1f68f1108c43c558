#pragma once
// Memory exhaustion on demand for the engine's tests: while armed for a thread, that
// thread's n-th allocation from the global heap throws std::bad_alloc, once; with a count
// of 0 its allocations are only counted. Every other thread allocates as usual.
#include <windows.h>

class AllocationFailure {
 public:
  // failAt > 0: the failAt-th allocation fails; 0: count only.
  explicit AllocationFailure(long failAt);
  ~AllocationFailure();
  AllocationFailure(const AllocationFailure&) = delete;
  AllocationFailure& operator=(const AllocationFailure&) = delete;

  // Allocations counted since arming (count-only mode).
  static long Counted();
  // True once the failure has been thrown.
  static bool Thrown();
};
