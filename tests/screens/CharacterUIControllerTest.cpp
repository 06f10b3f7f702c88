/*
 * Checks that the character screen keeps the equipment slots, the item in hand, the preview pieces
 * and the backpack flag in step with one another. The fixture answers the player's equip and
 * health requests itself, so the screen's reaction can be read without a full player. Tests change
 * equipment by filling a holder, dragging with the pointer or calling UpdateMainTool, then compare
 * slot contents, where "-" stands for an empty slot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/InventoryUIScene.h"
#include "entities/HealthEventData.h"
#include "screens/CharacterUIController.h"
#include "screens/EquipmentUIPreviewElement.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

class CharacterUIControllerTest : public ::testing::Test {
 protected:
  CharacterUIControllerTest() {
    scene.player->ChangeEquippedItem.SetTryer([this](const std::shared_ptr<SavableItem>& item, const bool&) {
      equipped.push_back(item ? item->Name() : "nothing");
      return true;
    });
    // Accepts every health change without altering any health; the wear test needs only that the
    // request succeeds.
    scene.player->ChangeHealth.SetTryer([](const HealthEventData&) { return true; });
  }
  // The lookup result is dereferenced unchecked, so the name must exist in the scene's item
  // database.
  std::shared_ptr<SavableItem> New(const char* name) {
    return std::make_shared<SavableItem>(*scene.db->FindItemByName(name), 1);
  }
  // The search has to include inactive objects, because the tests also look up pieces that are
  // switched off. An unknown name gives null, which the callers here don't check.
  GameObject* Piece(const char* name) {
    for (auto* piece : scene.world->FindObjectsOfType<EquipmentUIPreviewElement>(true))
      if (piece->ItemName() == name) return &piece->Object();
    return nullptr;
  }

  // Must stay declared before character, which is bound from scene.character when the members are
  // initialised in order.
  testing::InventoryUIScene scene;
  CharacterUIController& character = *scene.character;
  std::vector<std::string> equipped;
};

TEST_F(CharacterUIControllerTest, EachEquipmentContainerShowsItsOwnHolderInTheSavedOrder) {
  const char* cloth[] = {"Head Equipment", "Torso Equipment", "Legs Equipment", "Feet Equipment"};
  const char* tools[] = {"Main Tool", "Second Tool", "Bag Tool", "Pocket Tool"};
  ASSERT_EQ(character.ClothHolders().size(), 4u);
  ASSERT_EQ(character.ToolsHolders().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    // Compares addresses: the list must hold the very holder the container shows, not an equal
    // copy.
    EXPECT_EQ(character.ClothHolders()[i].get(), &scene.Holder(cloth[i], 0)) << cloth[i];
    EXPECT_EQ(character.ToolsHolders()[i].get(), &scene.Holder(tools[i], 0)) << tools[i];
    EXPECT_EQ(scene.Container(cloth[i])->HolderCount(), 1u);
  }
  EXPECT_EQ(scene.controller->GetEquipmentHolders(), character.ClothHolders());
  testing::LogCapture log;
  EXPECT_EQ(character.GetContainerByName("Belt"), nullptr);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "Can't find container <b>Belt</b>"));
}

TEST_F(CharacterUIControllerTest, TheMainToolSlotShowsWhatIsInHandExceptBareHandsAndThePlan) {
  struct Row {
    const char* tool;  // null: no tool
    const char* slot;
  };
  // The order matters: Axe fills the slot before BareHands must empty it, and Knife fills it again
  // before BuildingPlan must do the same. Otherwise an untouched slot would pass as a cleared one.
  const Row rows[] = {{"Axe", "Axe"}, {"BareHands", "-"}, {"Knife", "Knife"}, {"BuildingPlan", "-"}, {nullptr, "-"}};
  for (const Row& row : rows) {
    EXPECT_TRUE(character.UpdateMainTool(row.tool ? New(row.tool) : nullptr, true));
    EXPECT_EQ(scene.Content("Main Tool"), row.slot) << (row.tool ? row.tool : "none");
  }
  // Every row reaches the player's equip request, including those that leave the slot empty.
  EXPECT_EQ(equipped, (std::vector<std::string>{"Axe", "BareHands", "Knife", "BuildingPlan", "nothing"}));
  // Without the screen update only the hand changes.
  character.UpdateMainTool(New("Axe"), false);
  // Still empty from the last row, which had no tool.
  EXPECT_EQ(scene.Content("Main Tool"), "-");
}

// Putting back the item that was in hand before (the hub's previous value, as the end of a mining
// interaction does) puts that item in the slot, though equipping it overwrites the value handed in.
TEST_F(CharacterUIControllerTest, PuttingBackThePreviousItemInHandPutsThatItemInTheSlot) {
  // Replaces the fixture's recorder with one that really sets the hub value, so that GetLastValue
  // has a previous item to give.
  scene.player->ChangeEquippedItem.SetTryer([this](const std::shared_ptr<SavableItem>& item, const bool&) {
    scene.player->EquippedItem.Set(item);
    return true;
  });
  const std::shared_ptr<SavableItem> knife = New("Knife"), axe = New("Axe");
  ASSERT_TRUE(character.UpdateMainTool(knife, true));
  ASSERT_TRUE(character.UpdateMainTool(axe, false));  // the mining swap: the slot keeps the knife
  ASSERT_EQ(scene.player->EquippedItem.GetLastValue(), knife);
  // Before this call the hand holds the axe and the last value is the knife. Equipping the knife
  // makes the axe the last value, so a slot filled by reading that value afterwards would show Axe
  // instead of Knife.
  EXPECT_TRUE(character.UpdateMainTool(scene.player->EquippedItem.GetLastValue(), true));
  EXPECT_EQ(scene.Content("Main Tool"), "Knife");
  EXPECT_EQ(scene.player->EquippedItem.Get(), knife);
}

TEST_F(CharacterUIControllerTest, AWornHelmetShowsOnThePreviewWearsDownUnderBlowsAndFallsApart) {
  std::vector<const ItemHolder*> changed;
  // Added before the drag so its notifications are caught. Only the last one is checked, so the
  // test doesn't fix how many a drag sends.
  scene.controller->EquipmentChanged.AddListener([&](const ItemHolder& h) { changed.push_back(&h); });
  scene.Put("Pocket", 0, "Helmet");
  scene.DragSlot(scene.SlotOf("Pocket", 0), scene.SlotOf("Head Equipment", 0));
  ASSERT_EQ(scene.Content("Head Equipment"), "Helmet");
  EXPECT_TRUE(Piece("Helmet")->ActiveSelf());
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(changed.back(), &scene.Holder("Head Equipment", 0));
  // Healing leaves it; each blow takes one point whatever its strength (durability 2).
  scene.player->ChangeHealth.Try(HealthEventData(15));
  scene.player->ChangeHealth.Try(HealthEventData(-30));
  EXPECT_FLOAT_EQ(scene.Holder("Head Equipment", 0).CurrentItem()->GetPropertyValue("Durability")->Float().Current(),
                  1);
  // The second blow takes durability from 1 to 0, which empties the slot and switches the preview
  // piece off.
  scene.player->ChangeHealth.Try(HealthEventData(-1));
  EXPECT_EQ(scene.Content("Head Equipment"), "-");
  EXPECT_FALSE(Piece("Helmet")->ActiveSelf());
}

// Filling and emptying the holder directly, with no drag, must be enough to move both the preview
// piece and the flag. The flag is reached through a static call rather than the scene, and
// emptying the holder at the end also leaves it false.
TEST_F(CharacterUIControllerTest, WearingTheBackpackIsWhatTheBackpackFlagFollows) {
  EXPECT_FALSE(RpgData::IsWearingBackPack().Get());
  scene.Put("Bag Tool", 0, "Backpack");
  EXPECT_TRUE(Piece("Backpack")->ActiveSelf());
  EXPECT_TRUE(RpgData::IsWearingBackPack().Get());
  // A tool in hand concerns no preview group and changes nothing there.
  scene.Put("Main Tool", 0, "Axe");
  EXPECT_TRUE(Piece("Backpack")->ActiveSelf());
  EXPECT_FALSE(Piece("Helmet")->ActiveSelf());
  scene.Holder("Bag Tool", 0).SetItem(nullptr);
  EXPECT_FALSE(Piece("Backpack")->ActiveSelf());
  EXPECT_FALSE(RpgData::IsWearingBackPack().Get());
}

TEST_F(CharacterUIControllerTest, DraggingFromTheInventoryLightsUpTheSlotsThatTakeTheItem) {
  scene.Put("Pocket", 1, "Knife");
  const Vector2 start = scene.Center(scene.SlotOf("Pocket", 1));
  scene.events->PointerDown(start);
  // The pointer is still down after this move, so the highlights are read in the middle of the
  // drag. The release further down drops the knife and must put them out again.
  scene.events->PointerMove(start + Vector2(30, 0));
  for (const char* name : {"Main Tool", "Second Tool", "Pocket Tool"})
    EXPECT_TRUE(scene.SlotOf(name, 0)->IsHighlighted()) << name;
  for (const char* name : {"Bag Tool", "Head Equipment", "Feet Equipment"})
    EXPECT_FALSE(scene.SlotOf(name, 0)->IsHighlighted()) << name;
  scene.events->PointerUp(scene.Center(scene.SlotOf("Second Tool", 0)));
  EXPECT_EQ(scene.Content("Second Tool"), "Knife");
  for (const char* name : {"Main Tool", "Second Tool", "Pocket Tool"})
    EXPECT_FALSE(scene.SlotOf(name, 0)->IsHighlighted()) << name;
}

}  // namespace
}  // namespace drovanel
