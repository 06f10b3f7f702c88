/*
 * Checks the calls that treat the player's pocket and bag as one inventory. Adding, counting and
 * the crafting check take in the bag while a backpack is worn, whereas removal reaches into it
 * regardless. The tests fill slots directly through the holders, switch the backpack by a flag,
 * then call the inventory and compare both containers and the rest left on the caller's item. The
 * last test leaves the callback out and uses the player record instead.
 */
#include "items/PlayerInventory.h"

#include <gtest/gtest.h>

#include <vector>

#include "items/InventoryScene.h"
#include "items/ItemData.h"
#include "items/SavableItem.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"

namespace drovanel {
namespace {

// Pocket of 4 slots, bag of 3; the backpack is a switch of the test.
class PlayerInventoryTest : public ::testing::Test {
 protected:
  std::shared_ptr<ItemHolder> Pocket(size_t i) { return scene.pocket->ItemHolders()[i]; }
  std::shared_ptr<ItemHolder> Bag(size_t i) { return scene.bag->ItemHolders()[i]; }
  // Every pocket slot but the last holds an axe; the last holds `stones` stones (stack 5).
  void FillPocket(int32_t stones) {
    // The axes block three slots for stones, so the pocket has room for exactly 5 - stones more of
    // them, all in slot 3.
    for (size_t i = 0; i < 3; ++i) Pocket(i)->TryAddItem(axe, 1);
    if (stones > 0) Pocket(3)->TryAddItem(stone, stones);
  }
  testing::InventoryScene scene;
  bool backpack = false;
  // The callback reads the flag when it is called, so a test can put the backpack on or off
  // without building a new inventory. The scene must be declared earlier, as its containers are
  // passed in here.
  PlayerInventory inventory{scene.pocket, scene.bag, [this] { return backpack; }};
  const ItemData& stone = *scene.db->FindItemByName("Stone");
  const ItemData& axe = *scene.db->FindItemByName("Axe");
};

// The mended partial add: what the pocket cannot take goes into the bag while a backpack is
// worn, and whatever still does not fit stays with the caller.
TEST_F(PlayerInventoryTest, AStackThePocketTakesOnlyInPartGoesOnIntoTheBag) {
  FillPocket(3);
  backpack = true;
  ItemHolder ground;
  ground.TryAddItem(stone, 5);
  int32_t added = 0;
  // The pocket holds 3 of 5 and takes 2, the bag takes the other 3. The result is true because the
  // whole stack found a place.
  EXPECT_TRUE(inventory.AddItem(*ground.CurrentItem(), &added));
  EXPECT_EQ(added, 5);
  EXPECT_EQ(scene.pocket->GetItemCount("Stone"), 5);
  EXPECT_EQ(scene.bag->GetItemCount("Stone"), 3);
}

TEST_F(PlayerInventoryTest, WithoutABackpackTheUnitsThatDoNotFitStayWithTheCaller) {
  FillPocket(3);
  ItemHolder ground;
  ground.TryAddItem(stone, 5);
  const std::shared_ptr<SavableItem> item = ground.CurrentItem();
  int32_t added = 0;
  // False means that not everything was placed, not that nothing was: 2 of the 5 are in the
  // pocket. A caller has to read added or the item's remaining count before trying again.
  EXPECT_FALSE(inventory.AddItem(*item, &added));
  EXPECT_EQ(added, 2);
  EXPECT_EQ(scene.pocket->GetItemCount("Stone"), 5);
  EXPECT_EQ(scene.bag->GetItemCount("Stone"), 0);
  // The caller's item now holds the rest; nothing was lost.
  EXPECT_EQ(ground.CurrentItem(), item);
  EXPECT_EQ(item->CurrentInStack(), 3);
}

TEST_F(PlayerInventoryTest, WhenBagAndPocketAreFullTheRestStaysToo) {
  FillPocket(4);
  for (size_t i = 0; i < 3; ++i) Bag(i)->TryAddItem(axe, 1);
  backpack = true;
  // One stone fits into the pocket and none into the bag, so 4 of 5 remain. The item has no holder
  // here, which shows that the rest is written to the item itself.
  SavableItem item(stone, 5);
  int32_t added = 0;
  EXPECT_FALSE(inventory.AddItem(item, &added));
  EXPECT_EQ(added, 1);
  EXPECT_EQ(item.CurrentInStack(), 4);
  SavableItem axeInHand(axe, 1);
  EXPECT_FALSE(inventory.AddItem(axeInHand));
  EXPECT_EQ(axeInHand.CurrentInStack(), 1);  // nothing placed: the item is as it was
}

TEST_F(PlayerInventoryTest, AddingByNameUsesTheBagOnlyWhileABackpackIsWorn) {
  int32_t added = 0;
  inventory.AddItem("Stone", 30, added);
  EXPECT_EQ(added, 20);  // four pocket slots of five
  EXPECT_EQ(scene.bag->GetItemCount("Stone"), 0);
  backpack = true;
  // The pocket is full by now, so the three bag slots of five take 15 of the 30.
  inventory.AddItem("Stone", 30, added);
  EXPECT_EQ(added, 15);
  EXPECT_EQ(scene.bag->GetItemCount("Stone"), 15);
  // An add that places nothing sets added to 0 instead of leaving the 15 from the call before.
  inventory.AddItem("Marble", 1, added);
  EXPECT_EQ(added, 0);
}

TEST_F(PlayerInventoryTest, CountsIgnoreTheBagWithoutABackpackButRemovalsReachIntoIt) {
  Pocket(0)->TryAddItem(stone, 2);
  Bag(1)->TryAddItem(stone, 4);
  EXPECT_EQ(inventory.GetItemCount("Stone"), 2);
  backpack = true;
  EXPECT_EQ(inventory.GetItemCount("Stone"), 6);
  backpack = false;
  int32_t removed = 0;
  // The inventory counts 2 stones at this point, yet 5 are removed: 2 from the pocket and 3 from
  // the bag, which keeps 1 of its 4. The reported count is therefore no upper limit for a removal.
  inventory.RemoveItem("Stone", 5, removed);
  EXPECT_EQ(removed, 5);
  EXPECT_FALSE(Pocket(0)->HasItem());
  EXPECT_EQ(Bag(1)->CurrentItem()->CurrentInStack(), 1);
}

TEST_F(PlayerInventoryTest, CanAddLooksAtTheBagOnlyWithABackpack) {
  FillPocket(3);
  EXPECT_FALSE(inventory.CanAddItem("Stone", 2));  // 3 + 2 would fill the stack exactly
  EXPECT_TRUE(inventory.CanAddItem("Stone", 1));
  backpack = true;
  // The pocket still refuses the two stones, but an empty bag slot accepts them.
  EXPECT_TRUE(inventory.CanAddItem("Stone", 2));
  EXPECT_FALSE(inventory.CanAddItem("Marble", 1));
}

TEST_F(PlayerInventoryTest, CraftingNeedsEveryIngredientInTheCountedContainers) {
  auto db = testing::DatabaseFrom(R"({"categories": [{"name": "All", "items": [
      {"name": "Stone", "stackSize": 5}, {"name": "Rope", "stackSize": 5},
      {"name": "Hatchet", "isCraftable": true,
       "recipe": {"requiredItems": [{"name": "Stone", "amount": 6}, {"name": "Rope", "amount": 1}]}},
      {"name": "Pebble"}]}]})");
  // Items are added by name from here on, so both containers need the database that knows these
  // names before the first add.
  scene.pocket->SetDatabase(db);
  scene.bag->SetDatabase(db);
  const ItemData& hatchet = *db->FindItemByName("Hatchet");
  int32_t added = 0;
  scene.pocket->TryAddItem("Stone", 5, added);
  scene.bag->TryAddItem("Stone", 1, added);
  scene.pocket->TryAddItem("Rope", 1, added);
  EXPECT_FALSE(inventory.IsEnoughResourcesToCraft(hatchet));  // the sixth stone is in the bag
  backpack = true;
  EXPECT_TRUE(inventory.IsEnoughResourcesToCraft(hatchet));
  EXPECT_FALSE(inventory.IsEnoughResourcesToCraft(*db->FindItemByName("Pebble")));  // no recipe
}

TEST_F(PlayerInventoryTest, TakingTheBackpackOffIsRefusedWhenTheBagDoesNotFitIntoThePocket) {
  // The bag's stacks of 1, 2 and 3 stones could be merged into two slots as 5 and 1, but the move
  // hands items over whole and needs a free slot for each.
  for (size_t i = 0; i < 3; ++i) Bag(i)->TryAddItem(stone, static_cast<int32_t>(i) + 1);
  Pocket(1)->TryAddItem(axe, 1);
  // Free pocket slots: 0, 2, 3 - but the backpack goes into slot 0.
  EXPECT_FALSE(inventory.TryRepopulateBagEquipment(Pocket(0).get()));
  // A refusal moves nothing: the bag keeps its three items, so the player does not end up with a
  // half-emptied bag.
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Bag(i)->HasItem());
  EXPECT_FALSE(Pocket(0)->HasItem());

  // Two items are left for slots 2 and 3, and slot 0, passed in as the backpack's destination,
  // must stay free.
  Bag(2)->SetItem(nullptr);
  const auto first = Bag(0)->CurrentItem(), second = Bag(1)->CurrentItem();
  EXPECT_TRUE(inventory.TryRepopulateBagEquipment(Pocket(0).get()));
  EXPECT_FALSE(Pocket(0)->HasItem());
  EXPECT_EQ(Pocket(2)->CurrentItem(), first);  // the same items, handed over in order
  EXPECT_EQ(Pocket(3)->CurrentItem(), second);
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Bag(i)->HasItem());
}

TEST_F(PlayerInventoryTest, AFreeSlotForASplitComesFromThePocketThenTheBag) {
  FillPocket(1);
  EXPECT_EQ(inventory.GetFreeSlot(scene.pocket), nullptr);
  backpack = true;
  EXPECT_EQ(inventory.GetFreeSlot(scene.bag), Bag(0));
  Pocket(1)->SetItem(nullptr);
  // The pocket comes first even when the split starts from the bag.
  EXPECT_EQ(inventory.GetFreeSlot(scene.bag), Pocket(1));
  scene.chest->ItemHolders()[0]->TryAddItem(stone, 1);
  // A container that is neither pocket nor bag is searched for a free slot of its own, here the
  // chest's second.
  EXPECT_EQ(inventory.GetFreeSlot(scene.chest), scene.chest->ItemHolders()[1]);
  EXPECT_EQ(inventory.GetFreeSlot(nullptr), nullptr);
}

TEST(PlayerInventoryBackpack, FollowsThePlayerRecordByDefault) {
  // The storage backend and the player record are shared by the whole process, so they are reset
  // before and after. Otherwise a worn backpack could carry over into another test.
  LocalStorage::SetBackend(nullptr);
  RpgData::ResetForTests();
  testing::InventoryScene scene;
  PlayerInventory inventory(scene.pocket, scene.bag);
  scene.bag->ItemHolders()[0]->TryAddItem(*scene.db->FindItemByName("Stone"), 2);
  EXPECT_EQ(inventory.GetItemCount("Stone"), 0);
  // The record is asked anew on each call: the same inventory goes from 0 to 2 stones once it
  // changes.
  RpgData::IsWearingBackPack().Set(true);
  EXPECT_EQ(inventory.GetItemCount("Stone"), 2);
  RpgData::ResetForTests();
  LocalStorage::SetBackend(nullptr);
}

}  // namespace
}  // namespace drovanel
