/*
 * Checks the slot object that holds one stack and passes on changes of its item. A change starts
 * at a property value or at the stack count, goes through the item to the holder, and from there
 * to the listeners of Updated. The fixture listens to one holder and counts, and tests reset that
 * count after their setup so that it covers the step under test. The later tests deal with
 * lifetime: items moving between holders, holders emptied from inside a notification, and items
 * outliving their holder.
 */
#include "items/ItemHolder.h"

#include <gtest/gtest.h>

#include <vector>

#include "items/TestItems.h"
#include "items/ItemData.h"
#include "items/SavableItem.h"

namespace drovanel {
namespace {

class ItemHolderTest : public ::testing::Test {
 protected:
  ItemHolderTest() {
    holder.Updated.AddListener([this](const ItemHolder& h) {
      EXPECT_EQ(&h, &holder);
      ++updates;
    });
  }
  std::shared_ptr<const ItemDatabase> db = testing::SmallDatabase();
  // The references point into the database, so db must stay alive as long as they are used and
  // must be declared before them, as members are initialised in that order.
  const ItemData& stone = *db->FindItemByName("Stone");  // stack 5
  const ItemData& axe = *db->FindItemByName("Axe");
  ItemHolder holder;
  int updates = 0;
};

TEST_F(ItemHolderTest, AddingMoreThanAStackFillsItAndAFullStackTakesNothingButStillNotifies) {
  int32_t added = 0;
  // A partial add counts as success: 5 of the 7 go in, and the caller learns from added that 2 are
  // left over.
  EXPECT_TRUE(holder.TryAddItem(stone, 7, added));
  EXPECT_EQ(added, 5);
  EXPECT_EQ(holder.CurrentItem()->CurrentInStack(), 5);
  updates = 0;
  EXPECT_FALSE(holder.TryAddItem(stone, 1, added));
  EXPECT_EQ(added, 0);
  EXPECT_GE(updates, 1);
}

TEST_F(ItemHolderTest, AnotherItemIsRefusedWithoutANotification) {
  holder.TryAddItem(stone, 2);
  updates = 0;
  // Starting at 9 shows that a refusal overwrites the output with 0 rather than leaving the old
  // number.
  int32_t added = 9;
  EXPECT_FALSE(holder.TryAddItem(axe, 1, added));
  EXPECT_EQ(added, 0);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(holder.CurrentItem()->Name(), "Stone");
}

TEST_F(ItemHolderTest, NothingToAddLeavesAnEmptyHolderEmpty) {
  EXPECT_FALSE(holder.TryAddItem(stone, 0));
  EXPECT_FALSE(holder.TryAddItem(stone, -3));
  EXPECT_FALSE(holder.HasItem());
  EXPECT_EQ(updates, 0);
}

TEST_F(ItemHolderTest, CanAddOnlyWhileTheStackStaysBelowItsSize) {
  EXPECT_TRUE(holder.CanAddItem(stone, 50));  // empty holder: always
  // With 3 of 5 held, one more gives 4 and is allowed, while two more give 5 and are refused,
  // although TryAddItem itself does fill a stack up to 5.
  holder.TryAddItem(stone, 3);
  EXPECT_TRUE(holder.CanAddItem(stone, 1));
  EXPECT_FALSE(holder.CanAddItem(stone, 2));  // would fill it exactly
  EXPECT_FALSE(holder.CanAddItem(axe, 1));
}

TEST_F(ItemHolderTest, RemovingTheWholeCountEmptiesTheHolder) {
  holder.TryAddItem(stone, 4);
  int32_t removed = 0;
  holder.RemoveFromStack(1, removed);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(holder.CurrentItem()->CurrentInStack(), 3);
  holder.RemoveFromStack(3, removed);
  EXPECT_EQ(removed, 3);
  EXPECT_FALSE(holder.HasItem());
  holder.RemoveFromStack(2, removed);
  EXPECT_EQ(removed, 0);
  holder.TryAddItem(stone, 2);
  // Asking for 10 of 2 takes what is there and reports 2, so callers should go by removed and not
  // by what they asked for.
  holder.RemoveFromStack(10, removed);
  EXPECT_EQ(removed, 2);
  EXPECT_FALSE(holder.HasItem());
}

TEST_F(ItemHolderTest, OnlyTheHolderOfTheChangedItemHearsOfIt) {
  ItemHolder other;
  int otherUpdates = 0;
  other.Updated.AddListener([&](const ItemHolder&) { ++otherUpdates; });
  holder.TryAddItem(axe, 1);
  other.TryAddItem(axe, 1);
  updates = otherUpdates = 0;
  const auto durability = holder.CurrentItem()->GetPropertyValue("Durability");
  durability->SetValue(ItemProperty::Type::Float, ItemProperty::Float(9, 10));
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(otherUpdates, 0);
}

TEST_F(ItemHolderTest, HandingAnItemOverMovesItsNotifications) {
  holder.TryAddItem(axe, 1);
  const std::shared_ptr<SavableItem> item = holder.CurrentItem();
  ItemHolder target;
  int targetUpdates = 0;
  target.Updated.AddListener([&](const ItemHolder&) { ++targetUpdates; });
  target.SetItem(item);
  // The target already has the item when the first holder lets go, so letting go must end that
  // holder's own subscription and leave the target's in place.
  holder.SetItem(nullptr);
  EXPECT_FALSE(holder.HasItem());
  EXPECT_EQ(target.CurrentItem(), item);
  updates = targetUpdates = 0;
  // The count stays the same, which is enough here because the setter notifies even without a
  // change.
  item->SetCurrentInStack(1);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(targetUpdates, 1);
}

TEST_F(ItemHolderTest, AListenerMayEmptyTheHolderWhileItIsNotified) {
  holder.TryAddItem(axe, 1);
  holder.Updated.AddListener([this](const ItemHolder&) {
    // HasItem() is asked first so that the listener does not read a property through an item the
    // holder no longer has.
    if (holder.HasItem() && holder.CurrentItem()->GetPropertyValue("Durability")->Float().Current() <= 0)
      holder.SetItem(nullptr);
  });
  holder.CurrentItem()->GetPropertyValue("Durability")->SetValue(ItemProperty::Type::Float, ItemProperty::Float(0, 10));
  EXPECT_FALSE(holder.HasItem());
}

// The change climbs from the value or the item to the holder, whose listener drops the item while
// those calls are still running. The sender has to live until its own call returns, or the rest of
// it would work on freed memory.
TEST_F(ItemHolderTest, EmptyingTheHolderFromItsListenerKeepsTheNotifyingObjectsAliveUntilTheyAreDone) {
  // No caller-side copy of the item or the value: the holders hold the last owners.
  for (bool byProperty : {true, false}) {
    ItemHolder emptied;
    emptied.TryAddItem(byProperty ? axe : stone, 2);
    emptied.Updated.AddListener([&emptied](const ItemHolder&) {
      if (emptied.HasItem()) emptied.SetItem(nullptr);
    });
    if (byProperty)
      emptied.CurrentItem()->CurrentPropertyValues()[0]->SetValue(ItemProperty::Type::Float, ItemProperty::Float(5, 10));
    else
      emptied.CurrentItem()->SetCurrentInStack(1);
    EXPECT_FALSE(emptied.HasItem());
  }
}

TEST_F(ItemHolderTest, ADestroyedHolderStopsListeningToTheItemItHeld) {
  std::shared_ptr<SavableItem> item;
  {
    ItemHolder shortLived;
    shortLived.TryAddItem(stone, 2);
    item = shortLived.CurrentItem();
  }
  // The shared pointer lets the item outlive its holder, so a subscription left behind would call
  // into a destroyed object. The count set below would trigger it.
  EXPECT_EQ(item->StackChanged.ListenerCount(), 0u);
  EXPECT_EQ(item->PropertyChanged.ListenerCount(), 0u);
  item->SetCurrentInStack(1);
}

}  // namespace
}  // namespace drovanel
