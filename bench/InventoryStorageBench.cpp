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

#include "FullInventory.h"
#include "items/InventoryController.h"
#include "items/InventoryStorage.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/json/Json.h"
#include "storage/LocalStorage.h"


namespace {

using namespace drovanel;
using benchkit::FullInventory;
const auto& KEYS = benchkit::INVENTORY_KEYS;

void Report(benchmark::State& state, size_t bytes, uint64_t allocationsBefore) {
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["allocs_per_op"] =
      static_cast<double>(bench::g_allocations - allocationsBefore) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_SaveFourTexts(benchmark::State& state) {
  FullInventory& scene = FullInventory::Get();
  const uint64_t before = bench::g_allocations;
  for (auto _ : state) scene.storage->Save();
  Report(state, scene.SavedBytes(), before);
}
BENCHMARK(BM_SaveFourTexts);

// Baseline: the library dumping documents already built with the same records.
void BM_Baseline_DumpFourDocuments(benchmark::State& state) {
  FullInventory& scene = FullInventory::Get();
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
  FullInventory& scene = FullInventory::Get();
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
  FullInventory& scene = FullInventory::Get();
  scene.storage->Save();
  std::vector<std::string> texts;
  for (const char* key : KEYS) texts.push_back(LocalStorage::GetString(key));
  const uint64_t before = bench::g_allocations;
  for (auto _ : state)
    for (const auto& text : texts) benchmark::DoNotOptimize(json::Json::parse(text));
  Report(state, scene.SavedBytes(), before);
}
BENCHMARK(BM_Baseline_ParseFourTexts);

// The floor of a load: parsing the same texts, then making each saved item from its name and
// count and putting it back into its holder (no checks, no properties, no reports).
void BM_Baseline_ParseAndMakeItems(benchmark::State& state) {
  FullInventory& scene = FullInventory::Get();
  scene.storage->Save();
  const ItemDatabase& database = *InventoryController::Instance()->Database();
  std::vector<std::string> texts;
  for (const char* key : KEYS) texts.push_back(LocalStorage::GetString(key));
  const uint64_t before = bench::g_allocations;
  for (auto _ : state) {
    for (const auto& holder : scene.holders) holder->SetItem(nullptr);
    size_t next = 0;
    for (const auto& text : texts) {
      const json::Json document = json::Json::parse(text);
      for (const json::Json& record : document) {
        const ItemData* data = database.FindItemByName(record["itemName"].get_ref<const std::string&>());
        scene.holders[next++]->SetItem(std::make_shared<SavableItem>(*data, record["itemCount"].get<int32_t>()));
      }
    }
  }
  Report(state, scene.SavedBytes(), before);
}
BENCHMARK(BM_Baseline_ParseAndMakeItems);

}  // namespace
