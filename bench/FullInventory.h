/*
 * Builds one world from a scene written as JSON text, lets it tick once so the storage can load,
 * then puts full stacks into the pocket, bag, clothing and tool holders. Benchmarks reach it
 * through a single shared instance, change or save the holders it lists, and read back how much
 * text the save produced. A missing storage, an empty item database or an unknown item name aborts
 * the program, so no figures come from a half-filled inventory.
 */
#pragma once
// The game's screens without their widgets, every holder full of the game's items (the game
// scene's 20 pocket and 20 bag slots, four worn pieces, four tools), for the benchmarks of what
// saving the belongings costs.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "items/InventoryController.h"
#include "items/InventoryStorage.h"
#include "items/ItemContainer.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "screens/CharacterUIController.h"
#include "screens/InventoryUIController.h"
#include "storage/LocalStorage.h"

namespace drovanel::benchkit {

inline const char* const INVENTORY_KEYS[] = {InventoryStorage::POCKET_KEY, InventoryStorage::BAG_KEY,
                                             InventoryStorage::CLOTH_KEY, InventoryStorage::TOOLS_KEY};

// JSON for one object with an ItemContainer, the name serving both as the object's name and as the
// container's. Both arguments are pasted in unescaped, so categories must already be a quoted,
// comma-separated list; left empty it gives [].
inline std::string Container(const std::string& name, const std::string& categories = "") {
  return R"({ "name": ")" + name + R"(", "components": [ { "type": "ItemContainer", "fields": { "_Name": ")" + name +
         R"(", "m_RequiredCategories": [)" + categories + "] } } ] }";
}

// The game's screens without their widgets, every holder full of the game's items.
class FullInventory {
 public:
  // The one scene of the program, made on first use.
  static FullInventory& Get() {
    // Built on the first call and kept until the program ends, so what one benchmark changes in
    // the holders is still there for the next.
    static FullInventory scene;
    return scene;
  }

  // Declared before world, which keeps a pointer to it: members are destroyed in reverse order, so
  // the world goes first.
  ComponentRegistry registry;
  std::unique_ptr<World> world;
  InventoryStorage* storage = nullptr;
  // In filling order: pocket, bag, clothes, tools.
  std::vector<std::shared_ptr<ItemHolder>> holders;

  // Measures the text last written to LocalStorage under the four keys, so a change in the holders
  // shows only after a save.
  size_t SavedBytes() const {
    size_t bytes = 0;
    for (const char* key : INVENTORY_KEYS) bytes += LocalStorage::GetString(key).size();
    return bytes;
  }

 private:
  FullInventory() {
    Console::SetMinimumLevel("off");
    (void)RegisterGameComponents(registry);
    world = std::make_unique<World>(&registry);
    const std::string text = R"({ "objects": [
      { "name": "Player", "components": [ { "type": "PlayerEventHandler" } ] },
      { "name": "Game", "components": [ { "type": "InventoryController" }, { "type": "InventoryStorage" } ] },
      { "name": "Screens", "components": [ { "type": "GUIController" } ], "children": [
        { "name": "Inventory", "components": [ { "type": "InventoryUIController", "fields": { "_pocketSize": 20, "_bagSize": 20 } } ],
          "children": [ )" + Container("Pocket") +
                             "," + Container("Bag") + R"( ] },
        { "name": "Character", "components": [ { "type": "CharacterUIController" } ], "children": [ )" +
                             Container("Head Equipment") + "," + Container("Torso Equipment") + "," +
                             Container("Legs Equipment") + "," + Container("Feet Equipment") + "," +
                             Container("Main Tool") + "," + Container("Second Tool") + "," + Container("Bag Tool") +
                             "," + Container("Pocket Tool") + " ] } ] } ] }";
    world->Scenes().BuildFromText(text, "bench scene");
    world->Tick(1.f / 60);  // the storage loads (nothing yet)
    storage = InventoryStorage::I();
    const ItemDatabase& db = *InventoryController::Instance()->Database();
    if (!storage || db.GetItemCount() == 0) std::abort();
    // Gives each holder a full stack, taking the names in turn by index. With 20 slots and the
    // seven mixed names, slot 7 starts again at Torch, so the first six items appear three times
    // and WaterBottle twice. Each holder is also recorded in holders.
    auto fill = [&](const std::vector<std::shared_ptr<ItemHolder>>& list, const std::vector<const char*>& names) {
      for (size_t i = 0; i < list.size(); ++i) {
        const ItemData* data = db.FindItemByName(names[i % names.size()]);
        if (!data) std::abort();
        list[i]->TryAddItem(*data, data->StackSize());
        holders.push_back(list[i]);
      }
    };
    const std::vector<const char*> mixed = {"Torch", "StoneHatchet", "Log", "RawMeat", "Stone", "Knife", "WaterBottle"};
    fill(InventoryUIController::I()->PocketContainer()->ItemHolders(), mixed);
    fill(InventoryUIController::I()->BagContainer()->ItemHolders(), mixed);
    // Four names paired with the holders by position, so their order has to follow that of the
    // list returned; the same goes for the tools below.
    fill(CharacterUIController::I()->ClothHolders(),
         {"WoodenHelmet", "WoodenChestplate", "WoodenLeggings", "WoodenBoots"});
    fill(CharacterUIController::I()->ToolsHolders(), {"StoneHatchet", "Knife", "Backpack", "Pickaxe"});
  }
};

}  // namespace drovanel::benchkit
