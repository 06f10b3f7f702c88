/*
 * Checks the functions that add, count and remove items across a list of slots. A test builds
 * empty slots, fills some directly through their holders, runs an operation on the list and
 * compares the stack sizes slot by slot. Adding and removing report through an out parameter how
 * many units were really moved, which can be fewer than asked for.
 */
#include "items/CollectionUtils.h"

#include <gtest/gtest.h>

#include <vector>

#include "items/TestItems.h"
#include "items/ItemData.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"

namespace drovanel {
namespace {

class CollectionUtilsTest : public ::testing::Test {
 protected:
  std::vector<std::shared_ptr<ItemHolder>> Slots(int n) {
    std::vector<std::shared_ptr<ItemHolder>> slots;
    // Makes a new holder per slot; filling the vector with copies of one pointer would make all
    // slots share a single stack.
    for (int i = 0; i < n; ++i) slots.push_back(std::make_shared<ItemHolder>());
    return slots;
  }
  static std::vector<int32_t> Counts(const std::vector<std::shared_ptr<ItemHolder>>& slots) {
    std::vector<int32_t> out;
    // An empty slot reads 0. The item's kind is not looked at, so an axe shows as 1 just as a
    // single stone would.
    for (const auto& s : slots) out.push_back(s->HasItem() ? s->CurrentItem()->CurrentInStack() : 0);
    return out;
  }
  // Has to be declared before the two references below: members are initialised in this order, and
  // the items they refer to come from this database.
  std::shared_ptr<const ItemDatabase> db = testing::SmallDatabase();
  const ItemData& stone = *db->FindItemByName("Stone");  // stack 5
  const ItemData& axe = *db->FindItemByName("Axe");
};

TEST_F(CollectionUtilsTest, EarlierEmptySlotIsFilledBeforeALaterPartialStack) {
  auto slots = Slots(2);
  slots[1]->TryAddItem(stone, 3);
  int32_t added = 0;
  // Slot 0 takes all 4, and the 3 already in slot 1 are not topped up first.
  CollectionUtils::AddItem(stone, 4, slots, added);
  EXPECT_EQ(added, 4);
  EXPECT_EQ(Counts(slots), (std::vector<int32_t>{4, 3}));
}

TEST_F(CollectionUtilsTest, WhatDoesNotFitIsReportedNotPlaced) {
  auto slots = Slots(2);
  int32_t added = 0;
  // Two stacks of 5 hold 10 of the 12; the caller learns of the missing 2 from the out value
  // alone.
  CollectionUtils::AddItem(stone, 12, slots, added);
  EXPECT_EQ(added, 10);
  EXPECT_EQ(Counts(slots), (std::vector<int32_t>{5, 5}));
}

TEST_F(CollectionUtilsTest, AddingWalksPastOtherItemsAndStopsWhenAllArePlaced) {
  auto slots = Slots(4);
  slots[0]->TryAddItem(axe, 1);
  slots[1]->TryAddItem(stone, 4);
  int32_t added = 0;
  // The axe slot is passed over, slot 1 takes 1 to reach 5, slot 2 takes the other 2, and slot 3
  // is left untouched.
  CollectionUtils::AddItem(stone, 3, slots, added);
  EXPECT_EQ(added, 3);
  EXPECT_EQ(Counts(slots), (std::vector<int32_t>{1, 5, 2, 0}));
}

TEST_F(CollectionUtilsTest, CanAddNeedsOneSlotThatTakesItAll) {
  auto slots = Slots(1);
  slots[0]->TryAddItem(stone, 3);
  EXPECT_FALSE(CollectionUtils::CanAddItem(stone, 2, slots));  // 3 + 2 fills the stack exactly
  EXPECT_TRUE(CollectionUtils::CanAddItem(stone, 1, slots));
  auto withRoom = Slots(3);
  withRoom[0]->TryAddItem(axe, 1);
  withRoom[1]->TryAddItem(stone, 5);
  EXPECT_TRUE(CollectionUtils::CanAddItem(stone, 2, withRoom));  // the empty third slot
  // With no slots at all, even a single unit has nowhere to go.
  EXPECT_FALSE(CollectionUtils::CanAddItem(stone, 1, {}));
}

TEST_F(CollectionUtilsTest, RemovingDrainsEarlierSlotsFirst) {
  auto slots = Slots(4);
  slots[0]->TryAddItem(stone, 2);
  slots[1]->TryAddItem(axe, 1);
  slots[2]->TryAddItem(stone, 5);
  slots[3]->TryAddItem(stone, 1);
  int32_t removed = 0;
  // Slot 0 gives its 2 and is left empty, slot 2 gives 2 of its 5, and slot 3 is not reached.
  CollectionUtils::RemoveItems("Stone", 4, slots, removed);
  EXPECT_EQ(removed, 4);
  EXPECT_EQ(Counts(slots), (std::vector<int32_t>{0, 1, 3, 1}));
  EXPECT_FALSE(slots[0]->HasItem());
  // Only 3 + 1 = 4 stones are left, so a request for 10 removes those 4.
  CollectionUtils::RemoveItems("Stone", 10, slots, removed);
  EXPECT_EQ(removed, 4);
  // The out value is overwritten, not added to: it held 4 from the call above and must read 0 now.
  CollectionUtils::RemoveItems("Stone", 1, {}, removed);
  EXPECT_EQ(removed, 0);
}

TEST_F(CollectionUtilsTest, CountsByNameAndById) {
  auto slots = Slots(3);
  slots[0]->TryAddItem(stone, 2);
  slots[2]->TryAddItem(stone, 4);
  EXPECT_EQ(CollectionUtils::GetItemCount("Stone", slots), 6);
  EXPECT_EQ(CollectionUtils::GetItemCountById(stone.Id(), slots), 6);
  // Names match by exact case.
  EXPECT_EQ(CollectionUtils::GetItemCount("stone", slots), 0);
}

TEST_F(CollectionUtilsTest, SingleHolderAddSkipsZero) {
  ItemHolder holder;
  // Adding nothing must not leave an item with an empty stack in the holder.
  CollectionUtils::AddItem(stone, 0, holder);
  EXPECT_FALSE(holder.HasItem());
  CollectionUtils::AddItem(stone, 3, holder);
  EXPECT_EQ(holder.CurrentItem()->CurrentInStack(), 3);
}

}  // namespace
}  // namespace drovanel
