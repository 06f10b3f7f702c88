#pragma once
// A player with a world camera, a first-person camera and a few first-person objects, the
// inventory service with a pocket and a bag, a stand-in character screen with the quick tool
// slots, and a HUD message recorder: enough for the first-person manager and its weapons.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/IInventoryScreens.h"
#include "core/IMessageDisplayer.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/FPManager.h"
#include "firstperson/FPMelee.h"
#include "firstperson/FPObject.h"
#include "firstperson/FPTool.h"
#include "firstperson/FPWeaponBase.h"
#include "firstperson/IAimZoomWeapon.h"
#include "items/GUIController.h"
#include "items/GameController.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/TestItems.h"
#include "platform/graphics/Camera.h"
#include "storage/GameSettings.h"
#include "testkit/TestWorld.h"

namespace drovanel::testing {

// Items of the first-person tests.
inline std::shared_ptr<const ItemDatabase> FirstPersonDatabase() {
  return DatabaseFrom(R"({"categories": [
    {"name": "Tools", "items": [
      {"name": "BareHands"}, {"name": "BuildingPlan"}, {"name": "Stone", "stackSize": 5},
      {"name": "Club", "properties": [{"name": "Durability", "type": "Float", "value": 10}]},
      {"name": "Rifle", "properties": [{"name": "Durability", "type": "Float", "value": 10}]},
      {"name": "WoodAxe", "properties": [{"name": "Durability", "type": "Float", "value": 10}]},
      {"name": "IronAxe", "properties": [{"name": "Durability", "type": "Float", "value": 10}]},
      {"name": "Berry", "stackSize": 10, "properties": [{"name": "Can Consume", "type": "Float", "value": 1}]},
      {"name": "Wood", "stackSize": 1},
      {"name": "Hammer", "properties": [{"name": "Durability", "type": "Float", "value": 10}]}]}]})");
}

// The character screen: "Main Tool", "Second Tool" and "Pocket Tool" containers of one slot.
// UpdateMainTool asks the hub, as the real screen does, and records what it was given.
class FakeCharacterScreen : public Component, public ICharacterEquipment {
 public:
  const std::vector<std::shared_ptr<ItemHolder>>& ClothHolders() const override { return cloth; }
  const std::vector<std::shared_ptr<ItemHolder>>& ToolsHolders() const override { return tools; }
  bool UpdateMainTool(const std::shared_ptr<SavableItem>& tool, bool updateUI) override {
    mainToolCalls.push_back(tool ? tool->Name() : "none");
    PlayerEventHandler* player = GetWorld().FindObjectOfType<PlayerEventHandler>();
    const bool changed = player && player->ChangeEquippedItem.Try(tool, true);
    if (updateUI && !tools.empty()) {
      const bool empty = !tool || tool->Name() == "BareHands" || tool->Name() == "BuildingPlan";
      tools[0]->SetItem(empty ? nullptr : tool);
    }
    return changed;
  }
  ItemContainer* GetContainerByName(std::string_view name) const override {
    for (ItemContainer* c : containers)
      if (c->Name() == name) return c;
    return nullptr;
  }
  std::vector<std::shared_ptr<ItemHolder>> cloth = InventoryController::CreateListOfHolders(4);
  std::vector<std::shared_ptr<ItemHolder>> tools;
  std::vector<ItemContainer*> containers;
  std::vector<std::string> mainToolCalls;
};

class FakePlayerInventory : public Component, public IPlayerInventory {
 public:
  ItemContainer* PocketContainer() const override { return pocket; }
  ItemContainer* BagContainer() const override { return bag; }
  void AddItem(std::string_view, int32_t, int32_t& added) override { added = 0; }
  ItemContainer* pocket = nullptr;
  ItemContainer* bag = nullptr;
};

class RecordingMessages : public Component, public IMessageDisplayer {
 public:
  void PushMessage(const std::string& message, Color, float) override { pushed.push_back(message); }
  void ShowMessage(const std::string& message, Color, bool forceReplace) override {
    shown.push_back(message);
    replaced.push_back(forceReplace);
  }
  void ShowStatsMessage(int32_t, Color, bool) override {}
  std::vector<std::string> pushed, shown;
  std::vector<bool> replaced;
};

// A weapon that counts the attacks it is asked for and always begins one.
class ProbeWeapon : public FPWeaponBase {
 public:
  bool TryAttackOnce(Camera&, bool isToMine) override {
    ++onceCalls;
    lastToMine = isToMine;
    return true;
  }
  bool TryAttackContinuously(Camera&, bool isToMine) override {
    ++continuousCalls;
    lastToMine = isToMine;
    return true;
  }
  void SetUseWhileNearObjects(bool use) { m_UseWhileNearObjects = use; }
  int onceCalls = 0, continuousCalls = 0;
  bool lastToMine = false;
};

// A firearm as the manager sees it: a weapon that zooms when aimed.
class ProbeFirearm : public ProbeWeapon, public IAimZoomWeapon {};

// The scene: "Player" (hub) > "Camera" (world camera, 75 degrees) > "FPCamera" > one object per
// item: "BareHands" (melee), "Club" (probe weapon), "Rifle" (probe firearm), "Stone" (plain
// object), "WoodAxe" (tool, CutWood, 10 damage), "IronAxe" (tool, CutWood, 25 damage),
// "BuildingPlan" (plain object). The
// manager is added last, as a loaded scene wakes it after its objects exist.
class FirstPersonScene {
 public:
  // `addObjects` may put more first-person objects under the first-person camera before the
  // manager is created.
  explicit FirstPersonScene(const std::function<void(FirstPersonScene&, GameObject& fpCamera)>& addObjects = {}) {
    world->BeginBuild();
    // The player's field of view, which the manager gives the world camera: the camera's own.
    GameSettings::Get().SetNumber(Setting::FieldOfView, 75);
    GameObject& screens = world.Create("Screens");
    screens.AddComponent<GUIController>();
    pocket = AddContainer(screens, "Pocket");
    bag = AddContainer(screens, "Bag");
    mainTool = AddContainer(screens, "Main Tool");
    secondTool = AddContainer(screens, "Second Tool");
    pocketTool = AddContainer(screens, "Pocket Tool");
    character = &screens.AddComponent<FakeCharacterScreen>();
    character->containers = {mainTool, secondTool, pocketTool};
    inventory = &screens.AddComponent<FakePlayerInventory>();
    inventory->pocket = pocket;
    inventory->bag = bag;
    messages = &screens.AddComponent<RecordingMessages>();
    GameObject& controllerObject = world.Create("Inventory");
    controller = &controllerObject.AddComponent<InventoryController>();
    controller->SetDatabase(db);
    controllerObject.AddComponent<GameController>().SetItemDatabase(db);

    playerObject = &world.Create("Player");
    player = &playerObject->AddComponent<PlayerEventHandler>();
    GameObject& cameraObject = world.Create("Camera", playerObject);
    worldCamera = &cameraObject.AddComponent<Camera>();
    worldCamera->SetFieldOfView(75);
    GameObject& fpCameraObject = world.Create("FPCamera", &cameraObject);
    fpCamera = &fpCameraObject.AddComponent<Camera>();
    bareHands = &AddObject<FPMelee>(fpCameraObject, "BareHands");
    club = &AddObject<ProbeWeapon>(fpCameraObject, "Club");
    rifle = &AddObject<ProbeFirearm>(fpCameraObject, "Rifle");
    stone = &AddObject<FPObject>(fpCameraObject, "Stone");
    woodAxe = &AddObject<FPTool>(fpCameraObject, "WoodAxe");
    woodAxe->SetToolPurposes({ToolPurpose::CutWood});
    woodAxe->SetTuning(0.5f, 0.85f, 10, 15);
    ironAxe = &AddObject<FPTool>(fpCameraObject, "IronAxe");
    ironAxe->SetToolPurposes({ToolPurpose::CutWood});
    ironAxe->SetTuning(0.5f, 0.85f, 25, 15);
    buildingPlan = &AddObject<FPObject>(fpCameraObject, "BuildingPlan");
    if (addObjects) addObjects(*this, fpCameraObject);
    world->EndBuild(world->Objects());
    for (ItemContainer* c : {pocket, bag}) c->Setup(InventoryController::CreateListOfHolders(3));
    for (ItemContainer* c : {mainTool, secondTool, pocketTool}) c->Setup(InventoryController::CreateListOfHolders(1));
    character->tools = {mainTool->ItemHolders()[0], secondTool->ItemHolders()[0], std::make_shared<ItemHolder>(),
                        pocketTool->ItemHolders()[0]};
    manager = &playerObject->AddComponent<FPManager>();
    manager->m_WorldCamera = worldCamera;
    manager->m_FPCamera = fpCamera;
    world.Step();
  }

  template <class T>
  T& AddObject(GameObject& parent, const std::string& name) {
    GameObject& go = world.Create(name, &parent);
    T& object = go.AddComponent<T>();
    object.SetObjectName(name);
    return object;
  }
  ItemContainer* AddContainer(GameObject& parent, const std::string& name) {
    auto& container = world.Create(name, &parent).AddComponent<ItemContainer>();
    container.SetName(name);
    return &container;
  }
  std::shared_ptr<SavableItem> Item(const std::string& name) { return controller->GetToolByName(name); }
  // Puts an item in hand at once and lets its draw time pass.
  std::shared_ptr<SavableItem> Hold(const std::string& name, float afterSeconds = 1) {
    std::shared_ptr<SavableItem> item = Item(name);
    EXPECT_TRUE(player->ChangeEquippedItem.Try(item, true)) << name;
    world.Step();
    Wait(afterSeconds);
    return item;
  }
  void Wait(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / TestWorld::FRAME));
    if (frames > 0) world.Step(frames);
  }
  float Now() { return world->GetClock().Time(); }

  TestWorld world;
  std::shared_ptr<const ItemDatabase> db = FirstPersonDatabase();
  ItemContainer *pocket = nullptr, *bag = nullptr, *mainTool = nullptr, *secondTool = nullptr, *pocketTool = nullptr;
  FakeCharacterScreen* character = nullptr;
  FakePlayerInventory* inventory = nullptr;
  RecordingMessages* messages = nullptr;
  InventoryController* controller = nullptr;
  GameObject* playerObject = nullptr;
  PlayerEventHandler* player = nullptr;
  Camera* worldCamera = nullptr;
  Camera* fpCamera = nullptr;
  FPMelee* bareHands = nullptr;
  ProbeWeapon* club = nullptr;
  ProbeFirearm* rifle = nullptr;
  FPObject* stone = nullptr;
  FPTool* woodAxe = nullptr;
  FPTool* ironAxe = nullptr;
  FPObject* buildingPlan = nullptr;
  FPManager* manager = nullptr;
};

}  // namespace drovanel::testing
