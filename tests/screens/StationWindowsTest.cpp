// The station windows: opened on a station beside the inventory with its slots, title and what it
// works; items go in only where the station takes them and come back out to the pocket; closing
// the inventory closes the window.
#include <gtest/gtest.h>

#include <string>

#include "items/ItemHolder.h"
#include "items/Slot.h"
#include "screens/BurningStationWindow.h"
#include "screens/InventoryUIScene.h"
#include "screens/StationWindow.h"
#include "screens/WorkstationWindow.h"
#include "world/stations/BurnableItemInteractable.h"
#include "world/stations/OneItemInteractable.h"
#include "world/stations/StationScene.h"

namespace drovanel {
namespace {

// Puts both station windows on the inventory's canvas and gives each a station in the same world:
// a campfire for the burning window and a rack for the workstation window. The stations are
// configured only by name; what they accept comes from the station database handed to the scene.
class StationWindowsTest : public ::testing::Test {
 protected:
  // The setup is here and not in a constructor because the fatal ASSERT macros need a function
  // returning void; a failure here also keeps the test body from running with null windows.
  void SetUp() override {
    GameObject* screens = scene.world->Scenes().Instantiate("StationScreens", &scene.canvas->Object());
    ASSERT_NE(screens, nullptr);
    burning = screens->GetComponentInChildren<BurningStationWindow>(true);
    workstation = screens->GetComponentInChildren<WorkstationWindow>(true);
    ASSERT_NE(burning, nullptr);
    ASSERT_NE(workstation, nullptr);
    fire = &scene.world.Create("Campfire").AddComponent<BurnableItemInteractable>();
    fire->m_WorkstationName = "Campfire";
    rack = &scene.world.Create("Rack").AddComponent<OneItemInteractable>();
    rack->m_WorkstationName = "Rack";
    scene.world.Step(40);  // the inventory state may change again
  }
  int32_t Carried(const std::string& name) const { return scene.inventory->GetItemCount(name); }
  // Slot `i` of an open station window.
  static Slot* WindowSlot(const Component& window, size_t i) {
    // Matches by the slot's own id instead of its place in the hierarchy, so the index is the same
    // one that picks an entry of the station's Holders(). Returns null if no slot has that id.
    for (Slot* slot : window.Object().GetComponentsInChildren<Slot>())
      if (slot->Id() == static_cast<int32_t>(i)) return slot;
    return nullptr;
  }

  testing::InventoryUIScene scene{{}, testing::StationDatabase()};
  BurningStationWindow* burning = nullptr;
  WorkstationWindow* workstation = nullptr;
  BurnableItemInteractable* fire = nullptr;
  OneItemInteractable* rack = nullptr;
};

TEST_F(StationWindowsTest, ItemsGoOnlyWhereTheFireTakesThemAndComeBackToThePocket) {
  int32_t added = 0;
  scene.inventory->AddItem("Meat", 5, added);
  scene.inventory->AddItem("Log", 2, added);
  ASSERT_TRUE(burning->OpenStation(*fire));
  EXPECT_TRUE(burning->IsOpen());
  EXPECT_FALSE(scene.controller->IsClosed()) << "the inventory opens beside it";
  EXPECT_NE(burning->Status().find("Meat"), std::string::npos) << burning->Status();

  // PutFromPlayer returns how many pieces moved, so a refused item gives 0 and stays with the
  // player.
  EXPECT_EQ(burning->PutFromPlayer(BurningStationWindow::FUEL_SLOT, "Meat", 2), 0) << "meat does not burn";
  EXPECT_EQ(burning->PutFromPlayer(BurningStationWindow::OUTPUT_SLOT, "Meat", 2), 0);
  EXPECT_EQ(burning->PutFromPlayer(BurningStationWindow::INPUT_SLOT, "Meat", 2), 2);
  // Five are asked for but only two are carried, so the put moves what there is and reports 2.
  EXPECT_EQ(burning->PutFromPlayer(BurningStationWindow::FUEL_SLOT, "Log", 5), 2);
  EXPECT_EQ(Carried("Meat"), 3);
  EXPECT_EQ(Carried("Log"), 0);
  // No start call is made: fuel and input being in place is enough to light the fire.
  EXPECT_TRUE(fire->IsBurning.Get());
  EXPECT_NE(burning->Status().find("Burning"), std::string::npos) << burning->Status();

  // 45 steps of 0.1 s are 4.5 s, long enough for one of the two pieces of Meat but not for both,
  // so exactly one Steak can be taken below.
  scene.world.Step(45, 0.1f);
  ASSERT_TRUE(fire->OutputHolder().HasItem());
  EXPECT_EQ(burning->TakeToPlayer(BurningStationWindow::OUTPUT_SLOT), 1);
  EXPECT_EQ(Carried("Steak"), 1);
  // The shared part follows the fire: the second piece is under way.
  ASSERT_NE(burning->GetComponentInChildren<StationWindow>(true), nullptr);
  EXPECT_EQ(burning->GetComponentInChildren<StationWindow>(true)->Station(), fire);

  scene.controller->SetState.Try(InventoryState::Closed);
  EXPECT_FALSE(burning->IsOpen());
  // Three pieces of Meat are still carried, so the 0 comes from the closed window and not from an
  // empty pocket.
  EXPECT_EQ(burning->PutFromPlayer(BurningStationWindow::INPUT_SLOT, "Meat", 1), 0) << "closed";
}

TEST_F(StationWindowsTest, AWorkstationTakesOnlyWhatItWorks) {
  int32_t added = 0;
  scene.inventory->AddItem("Hide", 2, added);
  scene.inventory->AddItem("Meat", 2, added);
  ASSERT_TRUE(workstation->OpenStation(*rack));
  EXPECT_NE(workstation->Status().find("Leather"), std::string::npos) << workstation->Status();
  EXPECT_EQ(workstation->PutFromPlayer(WorkstationWindow::INPUT_SLOT, "Meat", 1), 0);
  EXPECT_EQ(workstation->PutFromPlayer(WorkstationWindow::INPUT_SLOT, "Hide", 2), 2);
  EXPECT_TRUE(rack->Processing());
  // No time has passed since the put, so the whole input of 2 comes back and nothing has been used
  // up by the batch.
  EXPECT_EQ(workstation->TakeToPlayer(WorkstationWindow::INPUT_SLOT), 2);
  EXPECT_FALSE(rack->Processing()) << "taking the input stops the batch";
  EXPECT_EQ(Carried("Hide"), 2);
}

// A drag from the pocket onto a station's slot: taken exactly where the window's own put takes
// the item; anywhere else the stack goes back to the pocket slot it came from.
struct StationDragCase {
  const char* item;
  bool fire;  // the campfire's window, else the rack's
  // Serves both as the index into the station's Holders() and as the id of the slot in its window.
  size_t slot;
  bool taken;
};

// Each row drags a stack of two from pocket slot 1 and checks the station's holder as well as the
// pocket, so a stack that was lost or duplicated would be noticed. The output slots refuse even
// what their own station makes, as the Steak and Leather rows show.
TEST_F(StationWindowsTest, ADraggedItemGoesOnlyIntoASlotThatTakesIt) {
  const StationDragCase cases[] = {
      {"Log", true, BurningStationWindow::FUEL_SLOT, true},
      {"Meat", true, BurningStationWindow::FUEL_SLOT, false},
      {"Log", true, BurningStationWindow::INPUT_SLOT, false},
      {"Meat", true, BurningStationWindow::INPUT_SLOT, true},
      {"Meat", true, BurningStationWindow::OUTPUT_SLOT, false},
      {"Steak", true, BurningStationWindow::OUTPUT_SLOT, false},
      {"Hide", false, WorkstationWindow::INPUT_SLOT, true},
      {"Meat", false, WorkstationWindow::INPUT_SLOT, false},
      {"Leather", false, WorkstationWindow::OUTPUT_SLOT, false},
  };
  for (const StationDragCase& c : cases) {
    const std::string name =
        std::string(c.item) + (c.fire ? " onto the fire's slot " : " onto the rack's slot ") + std::to_string(c.slot);
    scene.Put("Pocket", 1, c.item, 2);
    // The cast gives both branches the common base type; without it the conditional would have two
    // unrelated pointer types and not compile.
    StationSlotsUIController* window = c.fire ? static_cast<StationSlotsUIController*>(burning) : workstation;
    ASSERT_TRUE(c.fire ? burning->OpenStation(*fire) : workstation->OpenStation(*rack)) << name;
    ItemHolder* holder = c.fire ? fire->Holders()[c.slot].get() : rack->Holders()[c.slot].get();
    Slot* target = WindowSlot(*window, c.slot);
    ASSERT_NE(target, nullptr) << name;
    scene.DragSlot(scene.SlotOf("Pocket", 1), target);
    if (c.taken) {
      ASSERT_TRUE(holder->HasItem()) << name;
      EXPECT_EQ(holder->CurrentItem()->Name(), c.item) << name;
      EXPECT_EQ(holder->CurrentItem()->CurrentInStack(), 2) << name;
      EXPECT_EQ(scene.Content("Pocket").find(c.item), std::string::npos) << name;
    } else {
      EXPECT_FALSE(holder->HasItem()) << name;
      // The pocket is written out as four slots with "-" for an empty one. A refused Meat reads "-
      // | Meat 2 | - | -", which pins the original slot and the full count.
      EXPECT_EQ(scene.Content("Pocket"), std::string("- | ") + c.item + " 2 | - | -") << name;
    }
    // The drag has to end whether the item was taken or sent back, or the next row would start
    // with one still running.
    EXPECT_FALSE(scene.drag->IsDragging()) << name;
    // Both stations are emptied after each row. The Log accepted by the first row would otherwise
    // still lie in the fuel slot and break the second row, which expects that holder to be empty.
    for (const auto& h : fire->Holders()) h->SetItem(nullptr);
    for (const auto& h : rack->Holders()) h->SetItem(nullptr);
    scene.Holder("Pocket", 1).SetItem(nullptr);
  }
}

}  // namespace
}  // namespace drovanel
