/*
 * Takes ItemContainer through set-up, opening, adding, counting and removing, using the small test
 * database. Each test gets its own InventoryScene, already built and stepped once, whose chest
 * starts with two empty holders. Tests of set-up make further containers in the same world, and
 * those have no holders until Setup is called. The expected numbers rest on a stack size of 5 for
 * Stone and on one Axe per slot.
 */
#include "items/ItemContainer.h"

#include <gtest/gtest.h>

#include <vector>

#include "items/InventoryScene.h"
#include "items/ItemData.h"
#include "items/SavableItem.h"
#include "platform/ui/UIWindow.h"

namespace drovanel {
namespace {

// canBuild decides whether a Setup goes through; the other two fields record the last call, and
// the copied list keeps its holders alive along with the view.
class FakeSlots : public Component, public IContainerSlotView {
 public:
  bool CanBuildSlots(const ItemContainer&) const override { return canBuild; }
  void ShowHolders(ItemContainer& container, const std::vector<std::shared_ptr<ItemHolder>>& holders) override {
    shownBy = &container;
    shown = holders;
  }
  bool canBuild = true;
  ItemContainer* shownBy = nullptr;
  std::vector<std::shared_ptr<ItemHolder>> shown;
};

class ItemContainerTest : public ::testing::Test {
 protected:
  ItemContainer& NewContainer(const std::string& name) {
    auto& c = scene.world.Create(name).AddComponent<ItemContainer>();
    c.SetName(name);
    return c;
  }
  // Must stay above stone and axe: members are initialised in declaration order, and both
  // references are read from scene.db.
  testing::InventoryScene scene;
  const ItemData& stone = *scene.db->FindItemByName("Stone");
  const ItemData& axe = *scene.db->FindItemByName("Axe");
};

TEST_F(ItemContainerTest, SetupLinksEveryHolderToItsSlot) {
  ItemContainer& box = NewContainer("Box");
  EXPECT_FALSE(box.IsOpen());
  auto holders = InventoryController::CreateListOfHolders(3);
  box.Setup(holders);
  EXPECT_TRUE(box.IsSetUp());
  EXPECT_EQ(box.ItemHolders(), holders);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(holders[i]->ParentContainerName(), "Box");
    EXPECT_EQ(holders[i]->SlotId(), i);
    EXPECT_EQ(box.GetHolder(static_cast<size_t>(i)), holders[i].get());
  }
  EXPECT_EQ(box.GetHolder(3), nullptr);
  // Shown again with one holder of another object: the old holders are no longer worked on.
  auto single = std::make_shared<ItemHolder>();
  box.Setup(single);
  EXPECT_EQ(box.HolderCount(), 1u);
  // True although only part of the amount fits: the single holder takes 5 of the 9 stones.
  EXPECT_TRUE(box.TryAddItem(stone, 9));
  EXPECT_EQ(single->CurrentItem()->CurrentInStack(), 5);
  EXPECT_FALSE(holders[0]->HasItem());
}

TEST_F(ItemContainerTest, IsOpenOnlyWhileItsWindowIs) {
  ItemContainer& box = NewContainer("Box");
  GameObject& windowObject = scene.world.Create("Box Window");
  auto& window = windowObject.AddComponent<UIWindow>();
  window.SetDeactivateWhenClosed(false);
  box.SetWindow(&window);
  box.Setup(InventoryController::CreateListOfHolders(1));
  EXPECT_FALSE(box.IsOpen());
  window.Open();
  EXPECT_TRUE(box.IsOpen());
  window.Close();
  EXPECT_FALSE(box.IsOpen());
}

TEST_F(ItemContainerTest, TheSlotViewShowsTheHoldersOrRefusesTheSetup) {
  ItemContainer& box = NewContainer("Box");
  // Added after the container and never handed to it, so Setup has to find the view itself.
  // Flipping canBuild between the two calls shows that the view is asked at each Setup.
  auto& view = box.Object().AddComponent<FakeSlots>();
  view.canBuild = false;
  box.Setup(InventoryController::CreateListOfHolders(2));
  EXPECT_FALSE(box.IsSetUp());
  EXPECT_EQ(box.HolderCount(), 0u);
  view.canBuild = true;
  auto holders = InventoryController::CreateListOfHolders(2);
  box.Setup(holders);
  EXPECT_TRUE(box.IsSetUp());
  EXPECT_EQ(view.shownBy, &box);
  EXPECT_EQ(view.shown, holders);
}

TEST_F(ItemContainerTest, NameFormsUseTheControllersDatabaseUnlessOneIsSet) {
  int32_t added = 0;
  // With stacks of 5, the 7 stones take both slots, as 5 and 2. The unknown name below also writes
  // the count, replacing the 7 with 0.
  EXPECT_TRUE(scene.chest->TryAddItem("Stone", 7, added));
  EXPECT_EQ(added, 7);
  EXPECT_FALSE(scene.chest->TryAddItem("Marble", 1, added));
  EXPECT_EQ(added, 0);
  auto other = testing::DatabaseFrom(R"({"categories": [{"name": "A", "items": [{"name": "Marble", "stackSize": 3}]}]})");
  scene.chest->SetDatabase(other);
  EXPECT_FALSE(scene.chest->TryAddItem("Stone", 1));
  EXPECT_TRUE(scene.chest->TryAddItem("Marble", 1));
}

TEST_F(ItemContainerTest, AddingAnItemCopiesItsValuesIntoANewStack) {
  SavableItem worn(axe, 1);
  // Current 4, default 10: a stack made from the definition alone would show 10, so the 4 found
  // below can only come from this object.
  worn.GetPropertyValue("Durability")->SetValue(ItemProperty::Type::Float, ItemProperty::Float(4, 10));
  int32_t added = 0;
  EXPECT_TRUE(scene.chest->TryAddItem(worn, added));
  EXPECT_EQ(added, 1);
  const auto& placed = scene.chest->ItemHolders()[0]->CurrentItem();
  EXPECT_NE(placed.get(), &worn);
  EXPECT_EQ(placed->GetPropertyValue("Durability")->Float().Current(), 4);
  EXPECT_NE(placed->GetPropertyValue("Durability"), worn.GetPropertyValue("Durability"));
}

TEST_F(ItemContainerTest, RemovesThatVeryObjectAndCountsByIdOrName) {
  scene.chest->TryAddItem(axe, 1);
  scene.chest->TryAddItem(axe, 1);
  const SavableItem& second = *scene.chest->ItemHolders()[1]->CurrentItem();
  EXPECT_EQ(scene.chest->GetItemCount(axe.Id()), 2);
  EXPECT_EQ(scene.chest->GetItemCount("Axe"), 2);
  // Both axes share id and name, so only object identity can pick the one in slot 1 and leave slot
  // 0 filled.
  EXPECT_TRUE(scene.chest->TryRemoveItem(second));
  EXPECT_FALSE(scene.chest->TryRemoveItem(second));
  EXPECT_TRUE(scene.chest->ItemHolders()[0]->HasItem());
  EXPECT_EQ(scene.chest->GetItemCount("Axe"), 1);
  int32_t removed = 0;
  scene.chest->RemoveItems("Axe", 3, removed);
  EXPECT_EQ(removed, 1);
}

TEST_F(ItemContainerTest, CanAddFollowsTheStrictRoomRule) {
  scene.chest->TryAddItem(stone, 5);
  scene.chest->TryAddItem(stone, 3);  // slot 0 full, slot 1 holds 3 of 5
  // The sum must stay below the stack size: 3 + 2 = 5 is refused, 3 + 1 = 4 passes. TryAddItem is
  // less strict, as it filled slot 0 to exactly 5.
  EXPECT_FALSE(scene.chest->CanAddItem(stone, 2));
  EXPECT_TRUE(scene.chest->CanAddItem(stone, 1));
}

}  // namespace
}  // namespace drovanel
