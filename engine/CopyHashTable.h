#pragma once
// A hash table from a copy to a value, for the split stage's look-ups by neighbour: one
// probe into one array instead of a bucket and a node, as each pair of neighbours needs it.
#include <cstddef>
#include <cstdint>
#include <vector>

struct EntityCopy;

// Open addressing with linear probing over a power of two of slots. Entries are only
// added, never removed; the size is fixed when the table is made.
template <class Value>
class CopyHashTable {
 public:
  struct Slot {
    const EntityCopy* key = nullptr;
    Value value = Value();
  };

  CopyHashTable() = default;
  // Room for that many keys at most.
  explicit CopyHashTable(std::size_t keys) {
    std::size_t slots = 16;
    // At most four slots in five taken, which keeps probe runs short.
    while (slots < keys + keys / 4 + 1) slots *= 2;
    m_slots.resize(slots);
    m_mask = slots - 1;
  }

  // The slot of the key, made on first need; null for a null key or a full table.
  Slot* Enter(const EntityCopy* key) { return Probe(key, true); }
  // The key's slot, or null.
  Slot* Find(const EntityCopy* key) { return Probe(key, false); }
  // Where the key's probe run starts, to be read ahead of its look-up.
  const Slot* Home(const EntityCopy* key) const {
    return m_slots.empty() ? nullptr : &m_slots[Start(key)];
  }
  // Frees the slots; the table is empty afterwards.
  void Release() {
    std::vector<Slot>().swap(m_slots);
    m_mask = 0;
  }

 private:
  // Walks the key's probe run to its slot, or to the first free slot, which it takes for
  // the key when asked to enter it.
  Slot* Probe(const EntityCopy* key, bool enter) {
    if (key == nullptr || m_slots.empty()) return nullptr;
    for (std::size_t i = Start(key), probes = 0; probes <= m_mask; i = (i + 1) & m_mask, ++probes) {
      Slot& slot = m_slots[i];
      if (slot.key == key) return &slot;
      if (slot.key == nullptr) {
        if (!enter) return nullptr;
        slot.key = key;
        return &slot;
      }
    }
    return nullptr;
  }

  std::size_t Start(const EntityCopy* key) const {
    // Copies are heap blocks, 16 bytes apart at least: the low bits carry nothing.
    const std::uint64_t bits =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) >> 4;
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & m_mask;
  }

  std::vector<Slot> m_slots;
  std::size_t m_mask = 0;
};
