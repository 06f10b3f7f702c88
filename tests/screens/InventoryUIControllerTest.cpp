/*
 * Checks the inventory screen in a small scene: adding and stacking items, the bag's tie to the
 * worn backpack, slot selection, the action bar and its commands. A test fills holders directly,
 * then drives the screen by taps or by its own calls, and compares whole containers as text such
 * as "Stone 3 | -". Split, use, drop, remove and build work on the selected slot, so a tap on the
 * slot comes before each of them. The expected numbers rest on the stack sizes of the scene's item
 * database, 5 for Stone and 20 for Log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/InventoryUIScene.h"
#include "screens/InventoryUIController.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"
#include "storage/RpgData.h"

namespace drovanel {
namespace {

class InventoryUIControllerTest : public ::testing::Test {
 protected:
  testing::InventoryUIScene scene;
  // Bound through `scene`, which must stay declared above it, since members are initialized in the
  // order of their declaration.
  InventoryUIController& screen = *scene.inventory;
};

TEST_F(InventoryUIControllerTest, OwnsThePocketAndTheBagWithTheirAuthoredSizes) {
  EXPECT_EQ(InventoryUIController::I(), &screen);
  ASSERT_NE(screen.PocketContainer(), nullptr);
  ASSERT_NE(screen.BagContainer(), nullptr);
  EXPECT_EQ(screen.PocketContainer()->HolderCount(), 4u);
  EXPECT_EQ(screen.BagContainer()->HolderCount(), 3u);
  // Compares addresses: the slot has to show the very holder found in the container, not another
  // one with equal content.
  EXPECT_EQ(scene.SlotOf("Pocket", 3)->ItemHolder().get(), &scene.Holder("Pocket", 3));
}

TEST_F(InventoryUIControllerTest, AddsByTheStackingRuleAndTheSlotsShowIt) {
  scene.Put("Pocket", 1, "Stone", 3);
  int32_t added = 0;
  // Each call sets `added` to its own result, so the checks read 4, 13 and 7 and not a running
  // total.
  screen.AddItem("Stone", 4, added);
  EXPECT_EQ(added, 4);
  // No preference for the partial stack: the empty slot before it is filled first.
  EXPECT_EQ(scene.Content("Pocket"), "Stone 4 | Stone 3 | - | -");
  EXPECT_EQ(scene.SlotOf("Pocket", 0)->StackDisplayer()->Text(), "x4");
  // Over the pocket's room: without a backpack the bag takes nothing.
  screen.AddItem("Stone", 20, added);
  // Four slots of 5 have room for 20 Stones and 7 are there already, so 13 go in and 7 of this
  // call are left over.
  EXPECT_EQ(added, 13);
  EXPECT_EQ(scene.Content("Pocket"), "Stone 5 | Stone 5 | Stone 5 | Stone 5");
  EXPECT_EQ(scene.Content("Bag"), "- | - | -");
  scene.Put("Bag Tool", 0, "Backpack");
  screen.AddItem("Stone", 7, added);
  EXPECT_EQ(added, 7);
  EXPECT_EQ(scene.Content("Bag"), "Stone 5 | Stone 2 | -");
  // The count covers pocket and bag together: 20 + 7.
  EXPECT_EQ(screen.GetItemCount("Stone"), 27);
}

TEST_F(InventoryUIControllerTest, AnItemThatDoesNotFitKeepsTheRest) {
  for (size_t i = 0; i < 3; ++i) scene.Put("Pocket", i, "Axe");
  scene.Put("Pocket", 3, "Log", 18);
  // The last slot takes 2 of these 5 Logs to reach its 20, and the Axes block the other three.
  // AddItem therefore returns false and lowers the caller's own stack to 3.
  SavableItem logs(*scene.db->FindItemByName("Log"), 5);
  EXPECT_FALSE(screen.AddItem(logs));
  EXPECT_EQ(logs.CurrentInStack(), 3) << "the caller keeps the units that found no room";
  EXPECT_EQ(scene.Content("Pocket"), "Axe | Axe | Axe | Log 20");
}

TEST_F(InventoryUIControllerTest, TheBagIsShownExactlyWhileABackpackIsWorn) {
  GameObject& bag = screen.BagContainer()->Object();
  EXPECT_FALSE(bag.ActiveSelf());
  scene.Put("Bag Tool", 0, "Backpack");
  EXPECT_TRUE(RpgData::IsWearingBackPack().Get());
  EXPECT_TRUE(bag.ActiveSelf());
  // Emptying the holder is enough to hide the bag. No world step runs in between, so the change
  // has to arrive within the call.
  scene.Holder("Bag Tool", 0).SetItem(nullptr);
  EXPECT_FALSE(bag.ActiveSelf());
}

// What the action bar offers for the item of a tapped slot.
struct ActionCase {
  const char* item;  // null: an empty slot
  int32_t count;
  // Filled by position in the table below, so the order of the fields in ActionBarState matters
  // here.
  InventoryUIController::ActionBarState bar;
};
// Each row differs from plain Stone in one respect: a count above one turns on the second flag, a
// consumable the fourth, a placeable item the fifth. A single Torch also loses the third. The
// empty slot expects a default state.
const ActionCase ACTION_CASES[] = {
    {nullptr, 0, {}},
    {"Stone", 1, {true, false, true, false, false, true}},
    {"Stone", 3, {true, true, true, false, false, true}},
    {"WaterBottle", 2, {true, true, true, true, false, true}},
    {"Torch", 1, {true, false, false, false, true, true}},
};

TEST_F(InventoryUIControllerTest, TappingASlotSelectsItAndSetsUpTheActionBar) {
  for (const ActionCase& c : ACTION_CASES) {
    SCOPED_TRACE(c.item ? c.item : "empty");
    // Put only tries to add to a holder, so the item of the previous row has to be cleared first.
    scene.Holder("Pocket", 2).SetItem(nullptr);
    if (c.item) scene.Put("Pocket", 2, c.item, c.count);
    scene.Tap(scene.SlotOf("Pocket", 1));  // another slot first: its highlight must go
    scene.Tap(scene.SlotOf("Pocket", 2));
    EXPECT_EQ(screen.SelectedSlot(), scene.SlotOf("Pocket", 2));
    EXPECT_EQ(screen.ActionBar(), c.bar);
    // An empty slot becomes the selected slot but gets no highlight.
    EXPECT_EQ(scene.SlotOf("Pocket", 2)->IsHighlighted(), c.item != nullptr);
    EXPECT_FALSE(scene.SlotOf("Pocket", 1)->IsHighlighted());
  }
}

TEST_F(InventoryUIControllerTest, SplittingHalvesTheStackIntoTheFirstFreeSlot) {
  scene.Put("Pocket", 0, "Axe");
  scene.Put("Pocket", 2, "Log", 7);
  scene.Tap(scene.SlotOf("Pocket", 2));
  // Seven Logs divide into 3 that move and 4 that stay. Slot 1 is the first free one, as the Axe
  // holds slot 0.
  screen.SplitSelectedSlot();
  EXPECT_EQ(scene.Content("Pocket"), "Axe | Log 3 | Log 4 | -");
  EXPECT_FALSE(screen.ActionBar().Visible);
  EXPECT_FALSE(scene.SlotOf("Pocket", 2)->IsHighlighted());
  // One unit is not split; a full pocket with a backpack splits into the bag.
  scene.Put("Pocket", 3, "Stone", 1);
  scene.Tap(scene.SlotOf("Pocket", 3));
  screen.SplitSelectedSlot();
  EXPECT_EQ(scene.Content("Pocket"), "Axe | Log 3 | Log 4 | Stone");
  scene.Put("Bag Tool", 0, "Backpack");
  // The split before cleared the highlight and hid the bar, so the slot is tapped again. The
  // pocket is full by now, and 2 of the 4 Logs go to the bag.
  scene.Tap(scene.SlotOf("Pocket", 2));
  screen.SplitSelectedSlot();
  EXPECT_EQ(scene.Content("Pocket"), "Axe | Log 3 | Log 2 | Stone");
  EXPECT_EQ(scene.Content("Bag"), "Log 2 | - | -");
}

TEST_F(InventoryUIControllerTest, UsingTheLastDrinkEmptiesItsSlotAndGivesTheBottleBack) {
  // The player's vitals approve a consumption, use one unit up and let the slot consume it.
  scene.player->ConsumeItem.SetTryer([](const Ref<Slot>& slot) {
    const auto item = slot->CurrentItem();
    item->SetCurrentInStack(item->CurrentInStack() - 1);
    slot->Consume();
    return true;
  });
  scene.Put("Pocket", 1, "WaterBottle", 1);
  scene.Tap(scene.SlotOf("Pocket", 1));
  screen.UseSelectedSlot();
  // The bottle lands in slot 0, the first free one, and not in slot 1 where the drink was.
  EXPECT_EQ(scene.Content("Pocket"), "EmptyBottle | - | - | -");
  EXPECT_FALSE(screen.ActionBar().Visible);
}

TEST_F(InventoryUIControllerTest, DropAndRemoveAskFirstAndActOnlyOnYes) {
  std::vector<std::string> asked;
  std::function<void()> yes;
  // Keeps the callback instead of running it, which lets the test look at the pocket between
  // question and answer.
  screen.SetConfirmation([&](const std::string& term, std::function<void()> onYes) {
    asked.push_back(term);
    yes = std::move(onYes);
  });
  scene.Put("Pocket", 0, "Stone", 2);
  scene.Tap(scene.SlotOf("Pocket", 0));
  screen.DropSelectedSlot();
  EXPECT_EQ(scene.Content("Pocket"), "Stone 2 | - | - | -") << "nothing before the answer";
  yes();
  EXPECT_EQ(scene.Content("Pocket"), "- | - | - | -");
  scene.Put("Pocket", 1, "Knife");
  scene.Tap(scene.SlotOf("Pocket", 1));
  screen.RemoveSelectedSlot();
  yes();
  EXPECT_EQ(scene.Content("Pocket"), "- | - | - | -");
  EXPECT_EQ(asked, (std::vector<std::string>{"DropItem", "RemoveItem"}));
}

TEST_F(InventoryUIControllerTest, TheScreensOpenAndCloseWithTheInventoryState) {
  UIWindow& inventoryWindow = *screen.GetComponent<UIWindow>();
  UIWindow& characterWindow = *scene.character->GetComponent<UIWindow>();
  struct Row {
    InventoryState state;
    bool inventory, character;
  };
  // The windows start open, so the Closed rows are the ones that prove a change, and Loot then has
  // to open the inventory alone.
  const Row rows[] = {{InventoryState::Normal, true, true},
                      {InventoryState::Closed, false, false},
                      {InventoryState::Loot, true, false},
                      {InventoryState::Closed, false, false}};
  for (const Row& row : rows) {
    scene.world.Step(40);  // the state changes at most every half second
    ASSERT_TRUE(scene.controller->SetState.Try(row.state));
    EXPECT_EQ(inventoryWindow.IsOpen(), row.inventory) << static_cast<int>(row.state);
    EXPECT_EQ(characterWindow.IsOpen(), row.character) << static_cast<int>(row.state);
  }
}

TEST_F(InventoryUIControllerTest, BuildingAPlaceableItemOpensThePlanAndClosesTheInventory) {
  std::vector<bool> plan;
  scene.player->OpenBuildingPlan.SetTryer([&](const bool& open) {
    plan.push_back(open);
    return true;
  });
  scene.world.Step(40);
  ASSERT_TRUE(scene.controller->SetState.Try(InventoryState::Normal));
  // A second wait, because building has to change the state once more, from Normal to Closed, and
  // would otherwise come too soon after the line above.
  scene.world.Step(40);
  scene.Put("Pocket", 0, "Torch", 2);
  scene.Tap(scene.SlotOf("Pocket", 0));
  ASSERT_TRUE(screen.ActionBar().ShowBuild);
  screen.BuildSelectedSlot();
  // One element means that the plan was asked to open once and was never told to close.
  EXPECT_EQ(plan, std::vector<bool>{true});
  EXPECT_TRUE(scene.controller->IsClosed());
}

}  // namespace
}  // namespace drovanel
