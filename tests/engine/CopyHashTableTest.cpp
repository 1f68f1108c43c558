/*
 * Checks a fixed-size table that maps the addresses of entity copies to values. Enter gives a
 * key's slot, making it if needed, and Find looks it up without adding; both give null when there
 * is none to give.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CopyHashTable.h"
#include "EntityCopyTable.h"

namespace {

TEST(CopyHashTableTest, EveryKeyFindsItsOwnSlotUpToTheSizeItWasMadeFor) {
  const size_t keys = 5000;
  // The extra copy is never entered, so its address serves as the missing key.
  std::vector<EntityCopy> copies(keys + 1);
  CopyHashTable<int> table(keys);
  for (size_t i = 0; i < keys; ++i) {
    CopyHashTable<int>::Slot* slot = table.Enter(&copies[i]);
    ASSERT_NE(slot, nullptr) << i;
    EXPECT_EQ(slot->value, 0);
    // Adding 1 keeps every stored value apart from the 0 of a fresh slot.
    slot->value = static_cast<int>(i) + 1;
  }
  for (size_t i = 0; i < keys; ++i) {
    CopyHashTable<int>::Slot* slot = table.Find(&copies[i]);
    ASSERT_NE(slot, nullptr) << i;
    EXPECT_EQ(slot->value, static_cast<int>(i) + 1);
    // Entering a key again gives the slot it has.
    EXPECT_EQ(table.Enter(&copies[i]), slot);
  }
  EXPECT_EQ(table.Find(&copies[keys]), nullptr);
  EXPECT_EQ(table.Find(nullptr), nullptr);
  EXPECT_EQ(table.Enter(nullptr), nullptr);
}

TEST(CopyHashTableTest, AFullOrReleasedTableTakesNoMoreKeys) {
  std::vector<EntityCopy> copies(100);
  CopyHashTable<int> table(3);
  size_t entered = 0;
  for (EntityCopy& copy : copies) {
    if (table.Enter(&copy) != nullptr) ++entered;
  }
  EXPECT_EQ(entered, 16u);  // the smallest table's slots, every one
  EXPECT_NE(table.Find(&copies[0]), nullptr);
  // With all 16 slots taken, the search for a missing key meets no free slot and must still end.
  EXPECT_EQ(table.Find(&copies[99]), nullptr);
  table.Release();
  EXPECT_EQ(table.Find(&copies[0]), nullptr);
  EXPECT_EQ(table.Enter(&copies[0]), nullptr);
  CopyHashTable<int> none;
  EXPECT_EQ(none.Enter(&copies[0]), nullptr);
}

}  // namespace
