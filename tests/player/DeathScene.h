#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "player/PlayerFixture.h"
#include "player/PlayerDeathHandler.h"
#include "items/GUIController.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"

namespace drovanel::testing {

// The player of the game scene with what dying involves: the death handler (no automatic
// respawn), the inventory with the ten collections a respawn at the start empties (one slot
// each, built the way a loader builds a scene) and a spawn point. No screen: the death handler
// stands without them. `AddScreens` may add some while the scene is built.
class DeathScene : public PlayerFixture {
 protected:
  virtual void AddScreens() {}
  void Build(bool autoRespawn = false) {
    db = ItemDatabaseLoader::LoadFromText(
             R"({"categories": [{"name": "Things", "items": [{"name": "Stone", "stackSize": 9}]}]})", "things.json")
             .Database;
    world->BeginBuild();
    GameObject& screens = world.Create("Screens");
    screens.AddComponent<GUIController>();
    for (std::string_view name : PlayerDeathHandler::LostCollections()) {
      auto& container = world.Create(std::string(name), &screens).AddComponent<ItemContainer>();
      container.SetName(std::string(name));
      containers.push_back(&container);
    }
    inventory = &world.Create("Inventory").AddComponent<InventoryController>();
    inventory->SetDatabase(db);
    GameObject& spawn = world.Create("Spawn");
    spawn.SetTag("Player Spawn Point");
    spawn.GetTransform().SetPosition(Vector3(10, 2, -4));
    GameObject& hud = world.Create("HUD");
    displayer = &hud.AddComponent<RecordingDisplayer>();
    GameObject& object = world.Create("Player");
    object.GetTransform().SetPosition(Vector3(1, 0, 1));
    player = &object.AddComponent<PlayerEventHandler>();
    vitals = &object.AddComponent<PlayerVitals>();
    stats = &object.AddComponent<PlayerStats>();
    death = &object.AddComponent<PlayerDeathHandler>();
    death->SetAutoRespawn(autoRespawn);
    firstPerson = &world.Create("FirstPersonRig", &object);
    death->SetObjectsToDisable({Ref<GameObject>(firstPerson)});
    AddScreens();
    world->EndBuild(world->Objects());
    for (ItemContainer* container : containers) container->Setup(InventoryController::CreateListOfHolders(1));
    world.Step();
  }

  // Puts `count` stones in every collection.
  void FillCollections(int32_t count) {
    for (ItemContainer* container : containers)
      container->ItemHolders().front()->SetItem(std::make_shared<SavableItem>(*db->FindItemByName("Stone"), count));
  }
  int32_t StonesLeft() const {
    int32_t n = 0;
    for (ItemContainer* container : containers) n += container->GetItemCount("Stone");
    return n;
  }
  void Kill() { player->ChangeHealth.Try(HealthEventData(-1000)); }

  std::shared_ptr<const ItemDatabase> db;
  std::vector<ItemContainer*> containers;
  InventoryController* inventory = nullptr;
  PlayerDeathHandler* death = nullptr;
  GameObject* firstPerson = nullptr;
};

}  // namespace drovanel::testing
