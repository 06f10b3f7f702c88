#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/IInventoryScreens.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemHolder.h"
#include "items/PlayerInventory.h"
#include "items/SavableItem.h"
#include "items/TestItems.h"
#include "platform/scene/GameObject.h"
#include "storage/DateTime.h"
#include "storage/LocalStorage.h"
#include "storage/PrefsStorage.h"
#include "testkit/TestWorld.h"

namespace drovanel::testing {

// Items for the stations: Log burns 10 s, Twig half a second, Wet not at all; Meat takes 4 s over
// a campfire to become Steak (stack 20), Roast 30 s; Odd becomes Stone, which has no campfire
// recipe. At the rack: Hide becomes Leather in 30 s, two Strips one
// Jerky in 10 s, Mud becomes Brick by a recipe of 0 s. The Axe (durability 10) is made of 4 Planks
// and 2 Ropes in 20 s.
inline std::shared_ptr<const ItemDatabase> StationDatabase() {
  return DatabaseFrom(R"({"categories": [
    {"name": "Fuel", "items": [
      {"name": "Log", "stackSize": 20, "properties": [{"name": "Fuel Time", "type": "Float", "value": 10}]},
      {"name": "Twig", "stackSize": 20, "properties": [{"name": "Fuel Time", "type": "Float", "value": 0.5}]},
      {"name": "Wet", "stackSize": 20, "properties": [{"name": "Fuel Time", "type": "Float", "value": 0}]}]},
    {"name": "Food", "items": [
      {"name": "Meat", "stackSize": 20, "properties": [{"name": "Burn Time", "type": "Float", "value": 4},
        {"name": "Campfire", "type": "String", "value": "Steak"}]},
      {"name": "Roast", "stackSize": 20, "properties": [{"name": "Burn Time", "type": "Float", "value": 30},
        {"name": "Campfire", "type": "String", "value": "Steak"}]},
      {"name": "Odd", "stackSize": 20, "properties": [{"name": "Burn Time", "type": "Float", "value": 4},
        {"name": "Campfire", "type": "String", "value": "Stone"}]},
      {"name": "Steak", "stackSize": 20, "isMadable": true, "madableRecipe": {"duration": 4, "workstation": "Campfire",
        "requiredItems": [{"name": "Meat", "amount": 1}]}},
      {"name": "Stone", "stackSize": 20}]},
    {"name": "Rack", "items": [
      {"name": "Hide", "stackSize": 20, "properties": [{"name": "Rack", "type": "String", "value": "Leather"}]},
      {"name": "Leather", "stackSize": 20, "isMadable": true, "madableRecipe": {"duration": 30, "workstation": "Rack",
        "requiredItems": [{"name": "Hide", "amount": 1}]}},
      {"name": "Strip", "stackSize": 20, "properties": [{"name": "Rack", "type": "String", "value": "Jerky"}]},
      {"name": "Jerky", "stackSize": 20, "isMadable": true, "madableRecipe": {"duration": 10, "workstation": "Rack",
        "requiredItems": [{"name": "Strip", "amount": 2}]}},
      {"name": "Mud", "stackSize": 20, "properties": [{"name": "Rack", "type": "String", "value": "Brick"}]},
      {"name": "Brick", "stackSize": 20, "isMadable": true, "madableRecipe": {"duration": 0, "workstation": "Rack",
        "requiredItems": [{"name": "Mud", "amount": 1}]}}]},
    {"name": "Tools", "items": [
      {"name": "Plank", "stackSize": 20}, {"name": "Rope", "stackSize": 20},
      {"name": "Axe", "isCraftable": true, "properties": [{"name": "Durability", "type": "Float", "value": 10}],
        "recipe": {"duration": 20, "requiredItems": [{"name": "Plank", "amount": 4}, {"name": "Rope", "amount": 2}]}}]}]})");
}

// The player's pocket behind IPlayerInventory.
class StationPocket : public Component, public IPlayerInventory {
 public:
  ItemContainer* PocketContainer() const override { return pocket; }
  ItemContainer* BagContainer() const override { return nullptr; }
  void AddItem(std::string_view itemName, int32_t amount, int32_t& added) override {
    PlayerInventory(pocket, nullptr, [] { return false; }).AddItem(itemName, amount, added);
  }
  ItemContainer* pocket = nullptr;
};

// A world with the inventory service on the station items, a pocket of 8 slots, a store of its
// own and a UTC clock the test sets (`now`, seconds since 1970).
class StationScene {
 public:
  static constexpr double T0 = 1'800'000'000;

  StationScene() {
    LocalStorage::SetBackend(PrefsStorage::InMemory());
    world->GetClock().SetUtcSource([this] { return now; });
    GameObject& game = world.Create("Game");
    controller = &game.AddComponent<InventoryController>();
    controller->SetDatabase(db);
    GameObject& pocketObject = world.Create("Pocket");
    pocket = &pocketObject.AddComponent<ItemContainer>();
    pocket->SetName("Pocket");
    pocket->SetDatabase(db);
    pocket->Setup(InventoryController::CreateListOfHolders(8));
    pocketObject.AddComponent<StationPocket>().pocket = pocket;
    world.Step();
  }
  ~StationScene() { LocalStorage::SetBackend(nullptr); }

  static int64_t Ticks(double unixSeconds) { return DateTime::FromUnixSeconds(unixSeconds).Ticks; }
  std::shared_ptr<SavableItem> Item(std::string_view name, int32_t count = 1) const {
    return std::make_shared<SavableItem>(*db->FindItemByName(name), count);
  }
  static std::string Content(const ItemHolder& holder) {
    const auto& item = holder.CurrentItem();
    return item ? item->Name() + " " + std::to_string(item->CurrentInStack()) : "-";
  }
  static float Left(const ItemHolder& holder, const std::string& property) {
    const auto& item = holder.CurrentItem();
    return item ? item->GetPropertyValue(property)->Float().Current() : -1.f;
  }
  // Runs `seconds` of game time in frames of a tenth of a second.
  void Run(float seconds) { world.Step(static_cast<int>(std::lround(seconds * 10)), 0.1f); }

  double now = T0;
  TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  std::shared_ptr<const ItemDatabase> db = StationDatabase();
  InventoryController* controller = nullptr;
  ItemContainer* pocket = nullptr;
};

}  // namespace drovanel::testing
