#pragma once
// Values that a dialog's thread and its background threads share without a lock: each is
// read and written whole, so a reader sees either the old or the new value, never a mix
// (an x86 double included). Ordering between different values is not promised.

template <class T>
T LoadShared(const T& value) {
  T result;
  __atomic_load(&value, &result, __ATOMIC_RELAXED);
  return result;
}

template <class T>
void StoreShared(T& target, T value) {
  __atomic_store(&target, &value, __ATOMIC_RELAXED);
}
