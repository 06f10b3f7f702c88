// Cost of the inventory's everyday operations on a 40-slot container (topping up and taking from
// a stack, filling every slot and emptying it again) and of checking every craftable item's
// recipe against the player's pocket and bag, each beside a naive baseline in the same run: a
// plain vector of (item name, count) slots scanned by string comparison, without notifications
// or property copies. Heap allocations per operation are counted through operator new.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "items/ItemHolder.h"
#include "items/PlayerInventory.h"
#include "platform/log/Console.h"
#include "platform/scene/World.h"


namespace {

using namespace drovanel;

constexpr int SLOTS = 40;

void ReportAllocations(benchmark::State& state, uint64_t before, double operationsPerIteration = 1) {
  state.counters["allocs_per_op"] = benchmark::Counter(
      static_cast<double>(bench::g_allocations - before) / (static_cast<double>(state.iterations()) * operationsPerIteration));
}

const std::shared_ptr<const ItemDatabase>& DatabasePtr() {
  static const std::shared_ptr<const ItemDatabase> db = [] {
    Console::SetMinimumLevel("off");
    auto loaded = ItemDatabaseLoader::BuiltIn();
    if (loaded->GetItemCount() == 0) std::abort();  // the built-in content is missing
    return loaded;
  }();
  return db;
}
const ItemDatabase& Database() { return *DatabasePtr(); }

// A world with one 40-slot container of the game's items.
struct Scene {
  Scene() {
    container = &world.CreateObject("Box").AddComponent<ItemContainer>();
    container->SetName("Pocket");
    container->SetDatabase(DatabasePtr());
    bag = &world.CreateObject("Bag").AddComponent<ItemContainer>();
    bag->SetName("Bag");
    bag->SetDatabase(DatabasePtr());
    std::vector<std::shared_ptr<ItemHolder>> holders, bagHolders;
    for (int i = 0; i < SLOTS; ++i) holders.push_back(std::make_shared<ItemHolder>());
    for (int i = 0; i < SLOTS; ++i) bagHolders.push_back(std::make_shared<ItemHolder>());
    container->Setup(std::move(holders));
    bag->Setup(std::move(bagHolders));
    // Slot notifications reach a listener, as they reach a slot widget in the game.
    for (const auto& h : container->ItemHolders()) h->Updated.AddListener([this](const ItemHolder&) { ++updates; });
  }
  World world;
  ItemContainer* container = nullptr;
  ItemContainer* bag = nullptr;
  int64_t updates = 0;
};

// The baseline: slots as (name, count) pairs, definitions found by a linear scan of names.
struct NaiveItem {
  std::string name;
  int32_t stackSize;
  std::vector<std::pair<std::string, int32_t>> recipe;
};
struct NaiveSlot {
  std::string name;
  int32_t count = 0;
};
struct NaiveInventory {
  std::vector<NaiveItem> items;
  std::vector<NaiveSlot> slots = std::vector<NaiveSlot>(SLOTS);

  NaiveInventory() {
    for (const auto& category : Database().Categories())
      for (const ItemData& item : category.Items()) {
        NaiveItem naive{item.Name(), item.StackSize(), {}};
        if (item.Recipe())
          for (const auto& r : item.Recipe()->RequiredItems()) naive.recipe.emplace_back(r.Name(), r.Amount());
        items.push_back(std::move(naive));
      }
  }
  const NaiveItem* Find(const std::string& name) const {
    for (const NaiveItem& item : items)
      if (item.name == name) return &item;
    return nullptr;
  }
  int32_t Add(const std::string& name, int32_t amount) {
    const NaiveItem* item = Find(name);
    if (!item) return 0;
    int32_t added = 0;
    for (NaiveSlot& slot : slots) {
      if (added == amount) break;
      if (slot.count > 0 && slot.name != name) continue;
      if (slot.count == 0) slot.name = name;
      const int32_t n = std::min(amount - added, item->stackSize - slot.count);
      slot.count += n;
      added += n;
    }
    return added;
  }
  int32_t Remove(const std::string& name, int32_t amount) {
    int32_t removed = 0;
    for (NaiveSlot& slot : slots) {
      if (removed == amount) break;
      if (slot.count == 0 || slot.name != name) continue;
      const int32_t n = std::min(amount - removed, slot.count);
      slot.count -= n;
      removed += n;
    }
    return removed;
  }
  int32_t Count(const std::string& name) const {
    int32_t count = 0;
    for (const NaiveSlot& slot : slots)
      if (slot.count > 0 && slot.name == name) count += slot.count;
    return count;
  }
};

// Forty slots, 39 of them holding other items, and a partial stack of logs at the end: one log
// added, then one taken, each iteration (the stack stays partial).
void FillWithOthers(ItemContainer& container) {
  const std::vector<std::string> others = Database().GetAllItemNames();
  int32_t added = 0;
  for (int i = 0, n = 0; i < SLOTS - 1; ++n) {
    const std::string& name = others[static_cast<size_t>(n) % others.size()];
    if (name == "Log") continue;
    container.GetHolder(static_cast<size_t>(i))->TryAddItem(*Database().FindItemByName(name), 1, added);
    ++i;
  }
  container.TryAddItem("Log", 5, added);
}

void BM_Container_StackAddRemove(benchmark::State& state) {
  Scene scene;
  FillWithOthers(*scene.container);
  const uint64_t before = bench::g_allocations;
  for (auto _ : state) {
    int32_t added = 0, removed = 0;
    scene.container->TryAddItem("Log", 1, added);
    scene.container->RemoveItems("Log", 1, removed);
    benchmark::DoNotOptimize(added + removed);
  }
  ReportAllocations(state, before, 2);
}
BENCHMARK(BM_Container_StackAddRemove);

void BM_Naive_StackAddRemove(benchmark::State& state) {
  NaiveInventory naive;
  const std::vector<std::string> others = Database().GetAllItemNames();
  for (int i = 0, n = 0; i < SLOTS - 1; ++n) {
    const std::string& name = others[static_cast<size_t>(n) % others.size()];
    if (name == "Log") continue;
    naive.slots[static_cast<size_t>(i++)] = {name, 1};
  }
  naive.Add("Log", 5);
  const uint64_t before = bench::g_allocations;
  for (auto _ : state) {
    benchmark::DoNotOptimize(naive.Add("Log", 1) + naive.Remove("Log", 1));
  }
  ReportAllocations(state, before, 2);
}
BENCHMARK(BM_Naive_StackAddRemove);

// Filling all 40 slots with new stacks of a tool with durability (one unit per slot), then
// emptying them: one operation = one slot filled or emptied.
void BM_Container_FillAndEmpty(benchmark::State& state) {
  Scene scene;
  const ItemData& hatchet = *Database().FindItemByName("StoneHatchet");
  const uint64_t before = bench::g_allocations;
  for (auto _ : state) {
    int32_t added = 0, removed = 0;
    scene.container->TryAddItem(hatchet, SLOTS, added);
    scene.container->RemoveItems("StoneHatchet", SLOTS, removed);
    benchmark::DoNotOptimize(added + removed);
  }
  ReportAllocations(state, before, 2 * SLOTS);
}
BENCHMARK(BM_Container_FillAndEmpty);

void BM_Naive_FillAndEmpty(benchmark::State& state) {
  NaiveInventory naive;
  const uint64_t before = bench::g_allocations;
  for (auto _ : state) {
    benchmark::DoNotOptimize(naive.Add("StoneHatchet", SLOTS) + naive.Remove("StoneHatchet", SLOTS));
  }
  ReportAllocations(state, before, 2 * SLOTS);
}
BENCHMARK(BM_Naive_FillAndEmpty);

// A pocket of 40 slots and a bag of 40 holding the resources of the game in small stacks; every
// craftable item's recipe is checked once per iteration (one operation = one item checked).
void FillWithResources(Scene& scene) {
  const char* resources[] = {"Stone", "Log", "Plank", "PlantFiber", "Rope", "Cloth", "Bone",
                             "Leather", "IronIngot", "AnimalRawhide", "Coal", "Sulfur"};
  int32_t added = 0;
  for (int i = 0; i < SLOTS; ++i) {
    const ItemData& item = *Database().FindItemByName(resources[i % 12]);
    scene.container->GetHolder(static_cast<size_t>(i))->TryAddItem(item, 3, added);
    scene.bag->GetHolder(static_cast<size_t>(i))->TryAddItem(item, 2, added);
  }
}

void BM_Inventory_IsEnoughResourcesToCraft(benchmark::State& state) {
  Scene scene;
  FillWithResources(scene);
  PlayerInventory inventory(scene.container, scene.bag, [] { return true; });
  std::vector<const ItemData*> craftable;
  for (const std::string& name : Database().GetAllCraftableItemNames()) craftable.push_back(Database().FindItemByName(name));
  const uint64_t before = bench::g_allocations;
  for (auto _ : state) {
    int32_t enough = 0;
    for (const ItemData* item : craftable) enough += inventory.IsEnoughResourcesToCraft(*item) ? 1 : 0;
    benchmark::DoNotOptimize(enough);
  }
  ReportAllocations(state, before, static_cast<double>(craftable.size()));
  state.counters["craftable_items"] = static_cast<double>(craftable.size());
}
BENCHMARK(BM_Inventory_IsEnoughResourcesToCraft);

void BM_Naive_IsEnoughResourcesToCraft(benchmark::State& state) {
  NaiveInventory pocket, bag;
  const char* resources[] = {"Stone", "Log", "Plank", "PlantFiber", "Rope", "Cloth", "Bone",
                             "Leather", "IronIngot", "AnimalRawhide", "Coal", "Sulfur"};
  for (int i = 0; i < SLOTS; ++i) {
    pocket.slots[static_cast<size_t>(i)] = {resources[i % 12], 3};
    bag.slots[static_cast<size_t>(i)] = {resources[i % 12], 2};
  }
  const std::vector<std::string> craftable = Database().GetAllCraftableItemNames();
  const uint64_t before = bench::g_allocations;
  for (auto _ : state) {
    int32_t enough = 0;
    for (const std::string& name : craftable) {
      const NaiveItem* item = pocket.Find(name);  // the definition by name, as a naive caller would
      bool ok = true;
      for (const auto& [required, amount] : item->recipe) ok = ok && pocket.Count(required) + bag.Count(required) >= amount;
      enough += ok ? 1 : 0;
    }
    benchmark::DoNotOptimize(enough);
  }
  ReportAllocations(state, before, static_cast<double>(craftable.size()));
}
BENCHMARK(BM_Naive_IsEnoughResourcesToCraft);

}  // namespace
