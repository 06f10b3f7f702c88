// The loot window beside the inventory: it opens on a container with its name and slots, takes
// one stack or all of them (the item objects themselves), offers take-all only while something is
// left, and closes with the inventory, letting an emptied chest go. Dropping an item from the
// inventory puts the same item back in the world in front of the player.
#include "screens/LootUIController.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Transform.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"
#include "screens/InventoryUIScene.h"
#include "world/ItemPickup.h"
#include "world/LootObject.h"

namespace drovanel {
namespace {

// Each test starts with the window made from its template and a three-slot chest that holds two
// stones and one axe, so the third slot stays empty. The chest's fields are filled in before the
// world takes its next step.
class LootUIControllerTest : public ::testing::Test {
 protected:
  // Setup is done here and not in a constructor because the ASSERT macros return from the function
  // they stand in, which a constructor does not allow. A fatal failure here also keeps the test
  // body from running on null pointers.
  void SetUp() override {
    GameObject* screen = scene.world->Scenes().Instantiate("LootScreen", &scene.canvas->Object());
    ASSERT_NE(screen, nullptr);
    loot = screen->GetComponent<LootUIController>();
    ASSERT_NE(loot, nullptr);
    GameObject& chestObject = scene.world.Create("Chest");
    chest = &chestObject.AddComponent<LootObject>();
    chest->_name = "SupplyChest";
    chest->m_Capacity = 3;
    chest->m_InitialItems = {{false, "Stone", 2}, {false, "Axe", 1}};
    scene.world.Step(40);  // the inventory state may change again
  }
  // Hands out shared ownership, so a test can keep the item after it has left the chest and later
  // compare pointers. An empty slot gives a null pointer.
  std::shared_ptr<SavableItem> ChestItem(size_t i) const { return chest->ItemHolders()[i]->CurrentItem(); }
  static float Durability(const SavableItem& item) { return item.GetPropertyValue("Durability")->Float().Current(); }
  // The item must carry a "Durability" property, as the axe does. The record is a local copy, so
  // it is the SetValue call that writes the new wear back to the item.
  static void Wear(SavableItem& item, float value) {
    auto durability = item.GetPropertyValue("Durability");
    ItemProperty::Float record = durability->Float();
    record.SetCurrent(value);
    durability->SetValue(ItemProperty::Type::Float, record);
  }
  bool Open() { return scene.controller->OpenLootContainer.Try(Ref<LootObject>(chest)); }
  // The window's slots, as InventoryUIScene::Content writes them.
  std::string LootSlots() {
    // Gives "Stone 2 | Axe | -" for the fresh chest: a count of 1 is left off and an empty slot
    // writes a dash. That dash also keeps the text non-empty, so the separator test works after an
    // empty first slot.
    std::string out;
    for (const auto& holder : scene.world->Find("LootSlots")->GetComponent<ItemContainer>()->ItemHolders()) {
      if (!out.empty()) out += " | ";
      const auto& item = holder->CurrentItem();
      out += !item                         ? "-"
             : item->CurrentInStack() == 1 ? item->Name()
                                           : item->Name() + " " + std::to_string(item->CurrentInStack());
    }
    return out;
  }
  UIWindow& Window() { return *scene.world->Find("LootWindow")->GetComponent<UIWindow>(); }

  testing::InventoryUIScene scene;
  LootUIController* loot = nullptr;
  LootObject* chest = nullptr;
};

TEST_F(LootUIControllerTest, OpensOnTheContainerWithItsNameAndSlotsBesideTheInventory) {
  EXPECT_FALSE(Window().IsOpen());
  ASSERT_TRUE(Open());
  EXPECT_TRUE(loot->IsOpen());
  EXPECT_EQ(loot->Current(), chest);
  EXPECT_EQ(scene.controller->State.Get(), InventoryState::Loot);
  // The chest's _name is "SupplyChest"; the title shows readable text, not that raw name.
  EXPECT_EQ(scene.world->Find("Title")->GetComponent<Label>()->Text(), "Supply chest");
  EXPECT_EQ(LootSlots(), "Stone 2 | Axe | -");
  EXPECT_TRUE(loot->TakeAllInteractable());
}

TEST_F(LootUIControllerTest, TakeOneThenTakeAllMovesTheItemsThemselvesAndDisablesTakeAll) {
  ASSERT_TRUE(Open());
  const auto axe = ChestItem(1);
  Wear(*axe, 3);
  // One call takes the whole stack: the 2 it returns is the number of stones, not of slots.
  EXPECT_EQ(loot->TakeItem(0), 2);
  EXPECT_EQ(scene.Content("Pocket"), "Stone 2 | - | - | -");
  EXPECT_TRUE(loot->TakeAllInteractable());
  EXPECT_EQ(loot->TakeAll(), 1);
  EXPECT_EQ(scene.Content("Pocket"), "Stone 2 | Axe | - | -");
  // Compares pointers, so an equal axe newly made in the inventory would fail here.
  EXPECT_EQ(scene.Holder("Pocket", 1).CurrentItem(), axe);
  EXPECT_FLOAT_EQ(Durability(*axe), 3) << "take-all keeps the axe's wear";
  EXPECT_EQ(LootSlots(), "- | - | -");
  EXPECT_FALSE(loot->TakeAllInteractable());
}

TEST_F(LootUIControllerTest, ClosingTheInventoryClosesTheWindowAndAnEmptiedChestGoes) {
  chest->m_destroyOnEmpty = &chest->Object();
  // Watches the chest without keeping it alive; the plain chest pointer must not be used once the
  // object is destroyed.
  const Ref<GameObject> object(&chest->Object());
  ASSERT_TRUE(Open());
  loot->TakeAll();
  // Opening has just changed the inventory's state, so closing has to wait before it is accepted.
  scene.world.Step(40);
  ASSERT_TRUE(scene.controller->SetState.Try(InventoryState::Closed));
  EXPECT_FALSE(Window().IsOpen());
  EXPECT_EQ(loot->Current(), nullptr);
  scene.world.Step(2);
  EXPECT_FALSE(object.Get());
}

TEST_F(LootUIControllerTest, ADroppedItemLandsInFrontOfThePlayerAndComesBackAsItWas) {
  scene.Put("Pocket", 2, "Axe");
  const auto axe = scene.Holder("Pocket", 2).CurrentItem();
  Wear(*axe, 7);
  // Away from the origin, so an item placed relative to the world and not to the player would fail
  // the distance check.
  scene.player->GetTransform().SetPosition({1, 0, 1});
  scene.inventory->SelectSlot(scene.SlotOf("Pocket", 2));
  scene.inventory->DropSelectedSlot();
  EXPECT_EQ(scene.Content("Pocket"), "- | - | - | -");

  GameObject* dropped = scene.world->Find("DroppedItem");
  ASSERT_NE(dropped, nullptr);
  ItemPickup* pickup = dropped->GetComponent<ItemPickup>();
  ASSERT_NE(pickup, nullptr);
  EXPECT_EQ(pickup->ItemToAddPtr(), axe);
  const Vector3 ahead = dropped->GetTransform().Position() - Vector3(1, 0, 1);
  // Height is left out: the drop distance is measured along the ground.
  EXPECT_NEAR(glm::length(Vector3(ahead.x, 0, ahead.z)), ItemPickup::DROP_DISTANCE, 1e-3f);
  // A positive dot product means less than 90 degrees from where the player faces.
  EXPECT_GT(glm::dot(ahead, scene.player->GetTransform().Forward()), 0) << "in front, not behind";

  scene.world.Step();
  EXPECT_EQ(pickup->Pickup(*scene.inventory, scene.player), 1);
  // The axe left slot 2 but returns to slot 0, the first free one.
  EXPECT_EQ(scene.Holder("Pocket", 0).CurrentItem(), axe);
  EXPECT_FLOAT_EQ(Durability(*axe), 7);
}

}  // namespace
}  // namespace drovanel
