/*
 * Exercises the inventory service on a ready-made scene with a player, containers, a character's
 * clothing and tool slots, and an item database. Tests place items directly in holders or through
 * the controller, then check the containers, the out counts and the log. Other tests drive the
 * controller through the player's events: health changes wear clothing down, and death closes the
 * inventory and empties listed containers. Opening and closing is limited in time, so tests that
 * change state step the world between attempts.
 */
#include "items/InventoryController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/InventoryScene.h"
#include "entities/HealthEventData.h"
#include "items/GameController.h"
#include "items/ItemData.h"
#include "items/SavableItem.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

class InventoryControllerTest : public ::testing::Test {
 protected:
  InventoryControllerTest() {
    // Accepts every health change, so Hurt can reach the controller's wear rule without a real
    // health component.
    scene.player->ChangeHealth.SetTryer([](const HealthEventData&) { return true; });
  }
  // A negative delta is a blow and a positive one is healing.
  void Hurt(float delta) { scene.player->ChangeHealth.Try(HealthEventData(delta)); }
  std::shared_ptr<ItemHolder> Holder(ItemContainer* c, size_t i) { return c->ItemHolders()[i]; }
  // Declared first because the references below are bound to objects that it owns.
  testing::InventoryScene scene;
  InventoryController& controller = *scene.controller;
  const ItemData& stone = *scene.db->FindItemByName("Stone");
  const ItemData& axe = *scene.db->FindItemByName("Axe");
};

TEST_F(InventoryControllerTest, IsTheInstanceAndKnowsEveryContainerBelowTheScreens) {
  EXPECT_EQ(InventoryController::Instance(), &controller);
  std::vector<std::string> names;
  for (const auto& c : controller.AllCollections()) names.push_back(c->Name());
  // The comparison is of whole lists, so the order counts too, and the chest must appear although
  // its screen is closed.
  EXPECT_EQ(names, (std::vector<std::string>{"Pocket", "Bag", "Main Tool", "Chest"}));
}

TEST_F(InventoryControllerTest, AddsByNameOrIdToTheNamedCollection) {
  int32_t added = 0;
  EXPECT_TRUE(controller.AddItemToCollection("Stone", 7, "Bag", added));
  EXPECT_EQ(added, 7);
  EXPECT_TRUE(controller.AddItemToCollection(axe.Id(), 1, "Chest", added));
  EXPECT_EQ(added, 1);
  EXPECT_EQ(scene.bag->GetItemCount("Stone"), 7);
  EXPECT_EQ(scene.chest->GetItemCount("Axe"), 1);
  EXPECT_FALSE(controller.AddItemToCollection("Marble", 1, "Bag", added));
  EXPECT_FALSE(controller.AddItemToCollection(999, 1, "Bag", added));
  // The axe above had left 1 here, so 0 proves that a failed add resets the count.
  EXPECT_EQ(added, 0);
}

TEST_F(InventoryControllerTest, AnUnknownCollectionIsAWarningAndAddsNothing) {
  testing::LogCapture log;
  int32_t added = 0;
  EXPECT_FALSE(controller.AddItemToCollection("Stone", 1, "Pockets", added));
  EXPECT_TRUE(log.Contains(Console::Level::Warning, "No collection with the name 'Pockets' was found! No item added."));
  // Cleared so that the count below covers just the two calls that follow: they fail without a
  // warning, unlike AddItemToCollection.
  log.Clear();
  SavableItem item(stone, 2);
  EXPECT_FALSE(controller.TryAddItem(&item, "Pockets"));
  EXPECT_FALSE(controller.CanAddItem("Stone", 1, "Pockets"));
  EXPECT_EQ(log.Count(Console::Level::Warning), 0u);
}

TEST_F(InventoryControllerTest, AddingAnItemCopiesItsValuesAndLeavesItAsItWas) {
  SavableItem worn(axe, 1);
  // 3 of 10 differs from the default of 10, so finding 3 on the placed item shows that the value
  // was copied and not created anew.
  worn.GetPropertyValue("Durability")->SetValue(ItemProperty::Type::Float, ItemProperty::Float(3, 10));
  int32_t added = 0;
  EXPECT_TRUE(controller.TryAddItem(&worn, "Pocket", added));
  EXPECT_EQ(added, 1);
  const auto placed = Holder(scene.pocket, 0)->CurrentItem();
  // The container holds an object of its own; the caller's item keeps its single unit and can be
  // used further.
  ASSERT_NE(placed.get(), &worn);
  EXPECT_EQ(placed->GetPropertyValue("Durability")->Float().Current(), 3);
  EXPECT_EQ(worn.CurrentInStack(), 1);
  EXPECT_FALSE(controller.TryAddItem(nullptr, "Pocket"));
}

TEST_F(InventoryControllerTest, RemovesThatVeryItemWhereverItIs) {
  Holder(scene.pocket, 1)->TryAddItem(axe, 1);
  Holder(scene.chest, 0)->TryAddItem(axe, 1);
  // A plain reference that is not used after the removal, as the holder may have been the last to
  // keep the item alive.
  const SavableItem& inChest = *Holder(scene.chest, 0)->CurrentItem();
  EXPECT_TRUE(controller.TryRemoveItem(inChest));
  EXPECT_FALSE(Holder(scene.chest, 0)->HasItem());
  EXPECT_TRUE(Holder(scene.pocket, 1)->HasItem());
  // Made from the same item data but a different object: removal goes by identity, not by kind.
  SavableItem lookalike(axe, 1);
  EXPECT_FALSE(controller.TryRemoveItem(lookalike));
}

TEST_F(InventoryControllerTest, RemovesByNameAndEmptiesOrDropsWholeCollections) {
  int32_t added = 0, removed = 0;
  controller.AddItemToCollection("Stone", 8, "Bag", added);
  controller.RemoveItemFromCollection("Stone", 6, "Bag", removed);
  // 8 stones need two stacks, as one holds 5, so taking 6 has to draw on more than one slot.
  EXPECT_EQ(removed, 6);
  EXPECT_EQ(scene.bag->GetItemCount("Stone"), 2);

  controller.AddItemToCollection("Plank", 4, "Chest", added);  // a building piece
  controller.AddItemToCollection("Axe", 1, "Chest", added);
  controller.DropItemsFromCollection("Chest");
  EXPECT_EQ(scene.chest->GetItemCount("Plank") + scene.chest->GetItemCount("Axe"), 0);
  controller.RemoveItemsFromCollection("Bag");
  for (const auto& holder : scene.bag->ItemHolders()) EXPECT_FALSE(holder->HasItem());
}

TEST_F(InventoryControllerTest, ToolsAreFoundInPocketThenBagThenToolSlotsForEachName) {
  Holder(scene.pocket, 2)->TryAddItem(axe, 1);
  Holder(scene.pocket, 0)->TryAddItem(stone, 1);
  Holder(scene.bag, 1)->TryAddItem(axe, 1);
  scene.character->tools[0]->TryAddItem(axe, 1);
  // Stone is found in pocket slot 0; Axe in pocket slot 2, bag slot 1 and the first tool slot, in
  // that order. Ghost matches nothing and adds no entry.
  const auto tools = controller.GetAvailableTools({"Stone", "Axe", "Ghost"});
  const std::vector<std::shared_ptr<ItemHolder>> expected = {Holder(scene.pocket, 0), Holder(scene.pocket, 2),
                                                             Holder(scene.bag, 1), scene.character->tools[0]};
  EXPECT_EQ(tools, expected);
  EXPECT_EQ(controller.GetEquipmentHolders(), scene.character->cloth);
}

TEST_F(InventoryControllerTest, ToolByNameIsANewUnitWithDefaults) {
  // Gives the game controller the scene's items, so that the tool asked for by name is the Axe
  // with a default durability of 10.
  GameController::Instance()->SetItemDatabase(scene.db);
  const auto tool = controller.GetToolByName("Axe");
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->CurrentInStack(), 1);
  EXPECT_EQ(tool->GetPropertyValue("Durability")->Float().Current(), 10);
  // A second call builds another object, so wearing one tool down cannot affect the next.
  EXPECT_NE(controller.GetToolByName("Axe"), tool);
  EXPECT_EQ(controller.GetToolByName("Ghost"), nullptr);
}

TEST_F(InventoryControllerTest, StateChangesAtMostOnceInHalfASecond) {
  EXPECT_TRUE(controller.IsClosed());
  EXPECT_TRUE(controller.SetState.Try(InventoryState::Normal));
  EXPECT_EQ(controller.State.Get(), InventoryState::Normal);
  // The selection is cleared once per change that goes through: 1 after opening, still 1 after the
  // refused attempt, and 2 after closing.
  EXPECT_EQ(scene.selection->cleared, 1);
  scene.world.Step(6);  // 0.1 s
  EXPECT_FALSE(controller.SetState.Try(InventoryState::Closed));
  EXPECT_EQ(controller.State.Get(), InventoryState::Normal);
  scene.world.Step(30);  // 0.6 s after the change
  EXPECT_TRUE(controller.SetState.Try(InventoryState::Closed));
  EXPECT_TRUE(controller.IsClosed());
  EXPECT_EQ(scene.selection->cleared, 2);
}

TEST_F(InventoryControllerTest, EachBlowWearsWornClothingByOnePointUntilItFallsApart) {
  const auto& helmet = scene.character->cloth[0];
  helmet->TryAddItem(axe, 1);  // anything with durability will do
  // Two points left, so the second blow is the one that destroys the piece.
  helmet->CurrentItem()->GetPropertyValue("Durability")->SetValue(ItemProperty::Type::Float, ItemProperty::Float(2, 10));
  scene.character->cloth[1]->TryAddItem(stone, 1);  // no durability: left alone
  // Healing must not wear anything.
  Hurt(+20);
  EXPECT_EQ(helmet->CurrentItem()->GetPropertyValue("Durability")->Float().Current(), 2);
  Hurt(-40);
  EXPECT_EQ(helmet->CurrentItem()->GetPropertyValue("Durability")->Float().Current(), 1);
  // A blow of 0.5 costs a full point, just as the one of 40 did: the wear does not depend on the
  // damage. 2 - 1 - 1 = 0, and at 0 the piece is taken out of its slot.
  Hurt(-0.5f);
  EXPECT_FALSE(helmet->HasItem());
  EXPECT_TRUE(scene.character->cloth[1]->HasItem());
}

TEST_F(InventoryControllerTest, DeathClosesTheInventoryAndEmptiesTheEquipmentList) {
  // The last name belongs to no container and is expected to give a warning. Pocket is left out on
  // purpose, so its stones must survive the death.
  controller.SetEquipmentList({"Main Tool", "Chest", "Nowhere"});
  Holder(scene.mainTool, 0)->TryAddItem(axe, 1);
  Holder(scene.chest, 1)->TryAddItem(stone, 3);
  Holder(scene.pocket, 0)->TryAddItem(stone, 3);
  scene.world.Step(40);
  ASSERT_TRUE(controller.SetState.Try(InventoryState::Normal));
  // 40 frames are about 0.67 s, more than the half second required between changes, so nothing
  // holds up the closing on death.
  scene.world.Step(40);
  // Capturing starts here, so the messages checked below come from the death and not from setting
  // up.
  testing::LogCapture log;
  scene.player->Death.Send();
  EXPECT_TRUE(log.Contains(Console::Level::Info, "Player is dead"));
  EXPECT_TRUE(controller.IsClosed());
  EXPECT_FALSE(Holder(scene.mainTool, 0)->HasItem());
  EXPECT_FALSE(Holder(scene.chest, 1)->HasItem());
  EXPECT_TRUE(Holder(scene.pocket, 0)->HasItem());
  EXPECT_TRUE(log.Contains(Console::Level::Warning, "No container with the name Nowhere found!"));
}

TEST_F(InventoryControllerTest, ADestroyedControllerStopsListeningToThePlayer) {
  scene.character->cloth[0]->TryAddItem(axe, 1);
  scene.world->Destroy(controller.Object());
  scene.world.Step();
  // Sent after the controller is gone: a listener left behind would still wear the clothing down,
  // or run on a destroyed object.
  Hurt(-5);
  EXPECT_EQ(scene.character->cloth[0]->CurrentItem()->GetPropertyValue("Durability")->Float().Current(), 10);
  // The instance must read null after destruction, not point at the old object.
  EXPECT_EQ(InventoryController::Instance(), nullptr);
}

TEST(InventoryControllerWithoutDatabase, DisablesItselfAndAnswersNothing) {
  testing::TestWorld world;
  testing::LogCapture log;
  world->BeginBuild();
  GameObject& go = world.Create("Inventory");
  auto& controller = go.AddComponent<InventoryController>();
  // Set before EndBuild because the error is expected straight after it, with no frame stepped in
  // between.
  controller.SetDatabasePath("");
  world->EndBuild({&go});
  EXPECT_TRUE(log.Contains(Console::Level::Error, "No ItemDatabase specified, the inventory will be disabled!"));
  EXPECT_FALSE(controller.Enabled());
  // Starts at 1 so that the 0 below can only come from the refused call.
  int32_t added = 1;
  EXPECT_FALSE(controller.AddItemToCollection("Stone", 1, "Pocket", added));
  EXPECT_EQ(added, 0);
  EXPECT_FALSE(controller.CanAddItem("Stone", 1, "Pocket"));
  EXPECT_FALSE(controller.SetState.Try(InventoryState::Normal));
}

}  // namespace
}  // namespace drovanel
