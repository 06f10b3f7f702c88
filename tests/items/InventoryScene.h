#pragma once
#include <memory>
#include <string>
#include <vector>

#include "items/TestItems.h"
#include "entities/PlayerEventHandler.h"
#include "items/GUIController.h"
#include "core/IInventoryScreens.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemHolder.h"
#include "testkit/TestWorld.h"

namespace drovanel::testing {

// A stand-in for the character screen: four cloth and four tool holders.
class FakeCharacter : public Component, public ICharacterEquipment {
 public:
  FakeCharacter() : cloth(InventoryController::CreateListOfHolders(4)), tools(InventoryController::CreateListOfHolders(4)) {}
  const std::vector<std::shared_ptr<ItemHolder>>& ClothHolders() const override { return cloth; }
  const std::vector<std::shared_ptr<ItemHolder>>& ToolsHolders() const override { return tools; }
  bool UpdateMainTool(const std::shared_ptr<SavableItem>& tool, bool) override {
    tools[0]->SetItem(tool);
    return true;
  }
  std::vector<std::shared_ptr<ItemHolder>> cloth, tools;
};

// A stand-in for the inventory screen's selection.
class FakeSelection : public Component, public IInventorySelection {
 public:
  void ClearSelection() override { ++cleared; }
  int cleared = 0;
};

// The game scene as far as the inventory is concerned, built the way a scene loader builds it
// (objects first, then everything wakes together): screens with "Pocket" (4 slots), "Bag"
// (3 slots), "Main Tool" and "Chest" containers under a GUIController, a character screen,
// the inventory controller with the small test database, and the player.
class InventoryScene {
 public:
  explicit InventoryScene(std::shared_ptr<const ItemDatabase> database = SmallDatabase()) : db(std::move(database)) {
    world->BeginBuild();
    GameObject& screens = world.Create("Screens");
    gui = &screens.AddComponent<GUIController>();
    pocket = AddContainer(screens, "Pocket");
    bag = AddContainer(screens, "Bag");
    mainTool = AddContainer(screens, "Main Tool");
    GameObject& chestObject = world.Create("Chest", &screens);
    chestObject.SetActive(false);  // a closed screen: found all the same
    chest = &chestObject.AddComponent<ItemContainer>();
    chest->SetName("Chest");
    character = &screens.AddComponent<FakeCharacter>();
    selection = &screens.AddComponent<FakeSelection>();
    GameObject& playerObject = world.Create("Player");
    player = &playerObject.AddComponent<PlayerEventHandler>();
    GameObject& controllerObject = world.Create("Inventory");
    controller = &controllerObject.AddComponent<InventoryController>();
    controller->SetDatabase(db);
    world->EndBuild(world->Objects());
    for (auto [container, size] : {std::pair{pocket, 4}, {bag, 3}, {mainTool, 1}, {chest, 2}})
      container->Setup(InventoryController::CreateListOfHolders(size));
    world.Step();
  }

  ItemContainer* AddContainer(GameObject& parent, const std::string& name) {
    GameObject& go = world.Create(name, &parent);
    auto& container = go.AddComponent<ItemContainer>();
    container.SetName(name);
    return &container;
  }

  TestWorld world;
  std::shared_ptr<const ItemDatabase> db;
  GUIController* gui = nullptr;
  ItemContainer* pocket = nullptr;
  ItemContainer* bag = nullptr;
  ItemContainer* mainTool = nullptr;
  ItemContainer* chest = nullptr;
  FakeCharacter* character = nullptr;
  FakeSelection* selection = nullptr;
  PlayerEventHandler* player = nullptr;
  InventoryController* controller = nullptr;
};

}  // namespace drovanel::testing
