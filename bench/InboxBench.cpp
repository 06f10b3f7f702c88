// Opening a pack on an inbox of 200 entries: one pack less, its rewards added, the whole inbox
// written to the store (the in-memory store of the tools) as one change. Beside it, the floor:
// writing the same JSON text alone, and storing it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/AppModel.h"
#include "config/GameStateDto.h"
#include "items/InboxItemDto.h"
#include "items/ShopController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "storage/LocalStorage.h"

namespace drovanel {
namespace {

constexpr int ENTRIES = 200;

std::vector<InboxItemDto> Entries() {
  std::vector<InboxItemDto> items;
  items.emplace_back(0, "Crate", 1'000'000, "com.drovanel.crate");
  for (int i = 1; i < ENTRIES; ++i) items.emplace_back(i, i % 2 ? "Stone" : "Meat", i, "");
  return items;
}

void BM_OpenPackAndSaveInbox(benchmark::State& state) {
  LocalStorage::SetBackend(nullptr);
  AppModel::ResetForTests();
  PackDto crate;
  crate.Name = "Crate";
  crate.commonItems = {{"Stone", 2}};
  AppModel::GameState().PackConfig().packs = {crate};
  ComponentRegistry registry;
  registry.Register<ShopController>("ShopController");
  World world(&registry);
  ShopController& shop = world.CreateObject("Shop").AddComponent<ShopController>();
  const std::vector<InboxItemDto> items = Entries();
  const std::vector<SimpleItemDto> rewards = {{"Stone", 2}, {"Axe", 1}};
  shop.Load(&items, false);
  for (auto _ : state) {
    shop.OpenPack(0, rewards);
    state.PauseTiming();
    shop.Load(&items, false);  // back to 200 entries
    state.ResumeTiming();
  }
  AppModel::ResetForTests();
  LocalStorage::SetBackend(nullptr);
}
BENCHMARK(BM_OpenPackAndSaveInbox);

// The floor: the text of the same inbox (200 entries and the two rewards) written and stored.
void BM_WriteSameJsonAlone(benchmark::State& state) {
  LocalStorage::SetBackend(nullptr);
  std::vector<InboxItemDto> items = Entries();
  items.emplace_back(ENTRIES, "Stone", 2, "");
  items.emplace_back(ENTRIES + 1, "Axe", 1, "");
  for (auto _ : state) {
    const std::string text = WriteInboxText(items);
    LocalStorage::SetString("inbox_inventory", text);
    benchmark::DoNotOptimize(text.data());
  }
  LocalStorage::SetBackend(nullptr);
}
BENCHMARK(BM_WriteSameJsonAlone);

}  // namespace
}  // namespace drovanel
