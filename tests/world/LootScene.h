#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/IInventoryScreens.h"
#include "core/IMessageDisplayer.h"
#include "core/RandomBits.h"
#include "entities/PlayerEventHandler.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemHolder.h"
#include "items/PlayerInventory.h"
#include "items/SavableItem.h"
#include "items/TestItems.h"
#include "platform/scene/GameObject.h"
#include "testkit/TestWorld.h"

namespace drovanel::testing {

// The player's pocket as the loot sees it: a container of a few slots behind IPlayerInventory,
// adding by the game's rules (no backpack, so no bag).
class PocketOnly : public Component, public IPlayerInventory {
 public:
  ItemContainer* PocketContainer() const override { return pocket; }
  ItemContainer* BagContainer() const override { return nullptr; }
  void AddItem(std::string_view itemName, int32_t amount, int32_t& added) override {
    PlayerInventory(pocket, nullptr, [] { return false; }).AddItem(itemName, amount, added);
  }
  ItemContainer* pocket = nullptr;
};

// The HUD's message lines, recorded.
class HudLines : public Component, public IMessageDisplayer {
 public:
  void PushMessage(const std::string& message, Color, float lineHeight) override {
    pushed.push_back(message);
    heights.push_back(lineHeight);
  }
  void ShowMessage(const std::string& message, Color, bool) override { pushed.push_back(message); }
  void ShowStatsMessage(int32_t, Color, bool) override {}
  std::vector<std::string> pushed;
  std::vector<float> heights;
};

// The game's content (texts), a seeded game random source, the inventory service with the small
// item database (Stone stacks to 5, Axe has durability 10), the player's hub, a pocket of
// `pocketSlots` slots, and the HUD's lines.
class LootScene {
 public:
  explicit LootScene(int32_t pocketSlots = 3) {
    SeedGameRandom(world.GetWorld(), 7);
    GameObject& game = world.Create("Game");
    controller = &game.AddComponent<InventoryController>();
    controller->SetDatabase(db);
    player = &world.Create("Player").AddComponent<PlayerEventHandler>();
    GameObject& pocketObject = world.Create("Pocket");
    pocket = &pocketObject.AddComponent<ItemContainer>();
    pocket->SetName("Pocket");
    pocket->SetDatabase(db);
    pocket->Setup(InventoryController::CreateListOfHolders(pocketSlots));
    inventory = &pocketObject.AddComponent<PocketOnly>();
    inventory->pocket = pocket;
    hud = &world.Create("Hud").AddComponent<HudLines>();
    world.Step();
  }

  std::shared_ptr<SavableItem> Item(std::string_view name, int32_t count = 1) const {
    return std::make_shared<SavableItem>(*db->FindItemByName(name), count);
  }
  static float Durability(const SavableItem& item) { return item.GetPropertyValue("Durability")->Float().Current(); }
  static void SetDurability(SavableItem& item, float value) {
    auto durability = item.GetPropertyValue("Durability");
    ItemProperty::Float record = durability->Float();
    record.SetCurrent(value);
    durability->SetValue(ItemProperty::Type::Float, record);
  }
  // "Stone 3 | - | Axe" for a list of holders.
  static std::string Content(const std::vector<std::shared_ptr<ItemHolder>>& holders) {
    std::string out;
    for (const auto& holder : holders) {
      if (!out.empty()) out += " | ";
      const auto& item = holder->CurrentItem();
      if (!item) {
        out += "-";
        continue;
      }
      out += item->Name();
      if (item->CurrentInStack() != 1) out += " " + std::to_string(item->CurrentInStack());
    }
    return out;
  }
  std::string Pocket() const { return Content(pocket->ItemHolders()); }

  TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  std::shared_ptr<const ItemDatabase> db = SmallDatabase();
  InventoryController* controller = nullptr;
  PlayerEventHandler* player = nullptr;
  ItemContainer* pocket = nullptr;
  PocketOnly* inventory = nullptr;
  HudLines* hud = nullptr;
};

}  // namespace drovanel::testing
