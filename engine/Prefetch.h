#pragma once
// A hint to the processor to fetch the cache line of an address that is read soon. It
// changes no result and never faults, not even for a null address.
#if defined(_MSC_VER)
#include <xmmintrin.h>
inline void PrefetchForRead(const void* address) {
  _mm_prefetch(static_cast<const char*>(address), _MM_HINT_T0);
}
#elif defined(__GNUC__)
inline void PrefetchForRead(const void* address) { __builtin_prefetch(address, 0, 3); }
#else
inline void PrefetchForRead(const void*) {}
#endif
