// Fuzzes the loader of the saved inventory texts with arbitrary text: it must never crash or
// throw, and what it restores must be sound: known items, counts within 1 .. the stack size,
// only items a container takes, finite property values. What it restored must then save and
// load back to the very same text, with nothing reported.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "game/GameComponents.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/Slot.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "items/InventoryStorage.h"

#include "FuzzCheck.h"

namespace {

using namespace drovanel;

using drovanel::fuzz::Check;

// Small on purpose of coverage: stacks of different sizes, items with no, one or several
// properties, and a single Headwear item that the restricted container can take. Every property is
// a Float, which the value check below relies on.
constexpr const char* DATABASE = R"({"categories": [
  {"name": "Resources", "items": [{"name": "Stone", "stackSize": 5}, {"name": "Log", "stackSize": 20}]},
  {"name": "Tools", "items": [{"name": "Axe", "properties": [{"name": "Durability", "type": "Float", "value": 10}]}]},
  {"name": "Headwear", "items": [{"name": "Helmet", "properties": [{"name": "Durability", "type": "Float", "value": 2}]}]},
  {"name": "Furniture", "items": [{"name": "Torch", "stackSize": 10, "properties": [
    {"name": "Durability", "type": "Float", "value": 50}, {"name": "Burn Time", "type": "Float", "value": 30},
    {"name": "Fuel Time", "type": "Float", "value": 20}]}]}]})";

// Three containers, of which only the last restricts its items. Their slots are not given here;
// the constructor adds them.
constexpr const char* SCENE = R"({ "objects": [
  { "name": "Screens", "components": [ { "type": "GUIController" } ], "children": [
    { "name": "Pocket", "components": [ { "type": "ItemContainer", "fields": { "_Name": "Pocket" } } ] },
    { "name": "Bag", "components": [ { "type": "ItemContainer", "fields": { "_Name": "Bag" } } ] },
    { "name": "Head", "components": [ { "type": "ItemContainer",
        "fields": { "_Name": "Head Equipment", "m_RequiredCategories": ["Headwear"] } } ] } ] } ] })";

// The registry is declared before the world that points to it, so it is destroyed after it.
struct Game {
  ComponentRegistry registry;
  std::unique_ptr<World> world;
  InventoryController* controller = nullptr;
  InventoryStorage* storage = nullptr;
  std::shared_ptr<const ItemDatabase> db;

  Game() {
    fuzz::QuietLogs();
    (void)RegisterGameComponents(registry);
    world = std::make_unique<World>(&registry);
    db = ItemDatabaseLoader::LoadFromText(DATABASE, "fuzz.json").Database;
    // The hand-made Game object and the scene's objects are built inside one bracket, and EndBuild
    // receives them all together.
    world->BeginBuild();
    GameObject& go = world->CreateObject("Game");
    controller = &go.AddComponent<InventoryController>();
    controller->SetDatabase(db);
    storage = &go.AddComponent<InventoryStorage>();
    world->Scenes().BuildFromText(SCENE, "fuzz scene");
    world->EndBuild(world->Objects());
    // Runs once the scene's containers exist, because the loop below looks them up through the
    // controller and uses the result unchecked. The names there must match each "_Name" field:
    // "Head Equipment", not the object name "Head".
    controller->RefreshCollections();
    const std::pair<const char*, int32_t> sizes[] = {{"Pocket", 4}, {"Bag", 3}, {"Head Equipment", 1}};
    for (const auto& [name, size] : sizes)
      controller->FindCollection(name)->Setup(InventoryController::CreateListOfHolders(size));
  }

  // Empties the holders but keeps them, so the containers retain their 4, 3 and 1 slots.
  void Clear() const {
    for (const auto& ref : controller->AllCollections())
      for (const auto& holder : ref->ItemHolders()) holder->SetItem(nullptr);
  }
};

}  // namespace

// The game is built once and reused, so each input starts by clearing what the previous one left.
// The first load may report problems, as the text is arbitrary; the second, of texts the game
// wrote itself, may not.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Game game;
  const std::string text(reinterpret_cast<const char*>(data), size);
  game.Clear();
  game.storage->LoadAndPopulate(text, "fuzz");

  // One text per container of SCENE; a container added there needs a larger array.
  std::string saved[3];
  size_t i = 0;
  for (const auto& ref : game.controller->AllCollections()) {
    const ItemContainer& container = *ref;
    for (const auto& holder : container.ItemHolders()) {
      const auto& item = holder->CurrentItem();
      if (!item) continue;
      Check(item->ItemData() != nullptr);
      // Compares the definition itself, not just the name: the item must share the database's own
      // entry.
      Check(game.db->FindItemByName(item->Name()) == item->ItemData());
      // For Stone, whose stack size is 5, counts from 1 to 5 pass.
      Check(item->CurrentInStack() >= 1 && item->CurrentInStack() <= item->ItemData()->StackSize());
      Check(Slot::Allows(*item, container.RequiredCategories(), container.RequiredProperties()));
      for (const auto& value : item->CurrentPropertyValues()) Check(std::isfinite(value->Float().Current()));
    }
    saved[i++] = InventoryStorage::ToText(InventoryStorage::GetItemDtos(container.ItemHolders()));
  }
  // What was restored saves and loads back to the same texts, cleanly.
  game.Clear();
  // Cleared once before the loop and not between texts, since the comparison below needs all the
  // containers filled together.
  for (const std::string& t : saved) Check(game.storage->LoadAndPopulate(t, "fuzz").Problems.empty());
  // The second pass pairs texts with containers by position, so it relies on AllCollections()
  // keeping its order.
  i = 0;
  for (const auto& ref : game.controller->AllCollections())
    Check(InventoryStorage::ToText(InventoryStorage::GetItemDtos(ref->ItemHolders())) == saved[i++]);
  return 0;
}
