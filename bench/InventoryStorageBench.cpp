// Cost of saving and of loading all four inventory texts with every holder full (the game
// scene's 20 pocket and 20 bag slots, four worn pieces, four tools), beside the raw JSON library
// call on the same texts in the same run: dumping an already built document, and parsing the
// texts. Reported with the bytes written or read per operation and heap allocations per operation.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "config/RecordJson.h"
#include "screens/CharacterUIController.h"
#include "items/InventoryController.h"
#include "screens/InventoryUIController.h"
#include "items/ItemContainer.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "items/ItemHolder.h"
#include "platform/json/Json.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "items/InventoryStorage.h"
#include "storage/LocalStorage.h"


namespace {

using namespace drovanel;

const char* const KEYS[] = {InventoryStorage::POCKET_KEY, InventoryStorage::BAG_KEY, InventoryStorage::CLOTH_KEY,
                            InventoryStorage::TOOLS_KEY};

std::string Container(const std::string& name, const std::string& categories = "") {
  return R"({ "name": ")" + name + R"(", "components": [ { "type": "ItemContainer", "fields": { "_Name": ")" + name +
         R"(", "m_RequiredCategories": [)" + categories + "] } } ] }";
}

// The game's screens without their widgets, every holder full of the game's items.
struct Scene {
  ComponentRegistry registry;
  std::unique_ptr<World> world;
  InventoryStorage* storage = nullptr;
  std::vector<std::shared_ptr<ItemHolder>> holders;

  Scene() {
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
    fill(CharacterUIController::I()->ClothHolders(),
         {"WoodenHelmet", "WoodenChestplate", "WoodenLeggings", "WoodenBoots"});
    fill(CharacterUIController::I()->ToolsHolders(), {"StoneHatchet", "Knife", "Backpack", "Pickaxe"});
  }

  size_t SavedBytes() const {
    size_t bytes = 0;
    for (const char* key : KEYS) bytes += LocalStorage::GetString(key).size();
    return bytes;
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void Report(benchmark::State& state, size_t bytes, uint64_t allocationsBefore) {
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["allocs_per_op"] =
      static_cast<double>(bench::g_allocations - allocationsBefore) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_SaveFourTexts(benchmark::State& state) {
  Scene& scene = TheScene();
  const uint64_t before = bench::g_allocations;
  for (auto _ : state) scene.storage->Save();
  Report(state, scene.SavedBytes(), before);
}
BENCHMARK(BM_SaveFourTexts);

// Baseline: the library dumping documents already built with the same records.
void BM_Baseline_DumpFourDocuments(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.storage->Save();
  std::vector<json::OrderedJson> documents;
  for (const char* key : KEYS) documents.push_back(json::OrderedJson::parse(LocalStorage::GetString(key)));
  size_t bytes = 0;
  const uint64_t before = bench::g_allocations;
  for (auto _ : state) {
    bytes = 0;
    for (const auto& document : documents) {
      std::string text = document.dump();
      bytes += text.size();
      benchmark::DoNotOptimize(text);
    }
  }
  Report(state, bytes, before);
}
BENCHMARK(BM_Baseline_DumpFourDocuments);

void BM_LoadFourTexts(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.storage->Save();
  std::vector<std::string> texts;
  for (const char* key : KEYS) texts.push_back(LocalStorage::GetString(key));
  const uint64_t before = bench::g_allocations;
  for (auto _ : state) {
    for (const auto& holder : scene.holders) holder->SetItem(nullptr);
    for (size_t i = 0; i < texts.size(); ++i)
      benchmark::DoNotOptimize(scene.storage->LoadAndPopulate(texts[i], KEYS[i]));
  }
  Report(state, scene.SavedBytes(), before);
  for (const auto& holder : scene.holders)
    if (!holder->HasItem()) state.SkipWithError("a saved item did not come back");
}
BENCHMARK(BM_LoadFourTexts);

// Baseline: the library parsing the same texts into documents.
void BM_Baseline_ParseFourTexts(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.storage->Save();
  std::vector<std::string> texts;
  for (const char* key : KEYS) texts.push_back(LocalStorage::GetString(key));
  const uint64_t before = bench::g_allocations;
  for (auto _ : state)
    for (const auto& text : texts) benchmark::DoNotOptimize(json::Json::parse(text));
  Report(state, scene.SavedBytes(), before);
}
BENCHMARK(BM_Baseline_ParseFourTexts);

}  // namespace
