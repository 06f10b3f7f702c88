// What bringing a station back after the game was closed costs: the catch-up of a campfire's
// record in one step, after 1 hour and after 7 days away (the goal: the same, constant time),
// beside a naive catch-up that replays the fire's 0.1 s ticks one by one over the same time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "config/StationRecords.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "world/stations/StationCatchUp.h"

namespace {

using namespace drovanel;

constexpr double HOUR = 3600;

const ItemDatabase& Database() {
  static const std::shared_ptr<const ItemDatabase> database = ItemDatabaseLoader::LoadFromText(R"({"categories": [
    {"name": "A", "items": [
      {"name": "Log", "stackSize": 100000, "properties": [{"name": "Fuel Time", "type": "Float", "value": 30}]},
      {"name": "Meat", "stackSize": 100000, "properties": [{"name": "Burn Time", "type": "Float", "value": 10},
        {"name": "Campfire", "type": "String", "value": "Steak"}]},
      {"name": "Steak", "stackSize": 100000, "isMadable": true, "madableRecipe": {"duration": 10,
        "workstation": "Campfire", "requiredItems": [{"name": "Meat", "amount": 1}]}}]}]})",
                                                                                               "bench.json")
                                                                  .Database;
  return *database;
}

// A fire with enough fuel and meat to burn for the whole week.
SmeltingStationDto Record() {
  SmeltingStationDto record;
  record.FuelItem = ItemDto();
  record.FuelItem->itemName = "Log";
  record.FuelItem->itemCount = 30000;
  record.FuelItem->propertyNames = {"Fuel Time"};
  record.FuelItem->propertyValues = {30};
  record.InputItem = ItemDto();
  record.InputItem->itemName = "Meat";
  record.InputItem->itemCount = 70000;
  record.InputItem->propertyNames = {"Burn Time"};
  record.InputItem->propertyValues = {10};
  return record;
}

void BM_CatchUpInOneStep(benchmark::State& state) {
  const double away = static_cast<double>(state.range(0)) * HOUR;
  const ItemDatabase& database = Database();
  const SmeltingStationDto saved = Record();
  for (auto _ : state) {
    SmeltingStationDto record = saved;
    const CatchUpResult result = CatchUpBurning(database, "Campfire", "Fuel Time", "Burn Time", record, away);
    benchmark::DoNotOptimize(result.produced);
  }
}
BENCHMARK(BM_CatchUpInOneStep)->Arg(1)->Arg(7 * 24)->ArgName("hours");

// The baseline: the live fire's rule replayed tick by tick on the record's numbers.
void BM_NaiveTickReplay(benchmark::State& state) {
  const double away = static_cast<double>(state.range(0)) * HOUR;
  const SmeltingStationDto saved = Record();
  for (auto _ : state) {
    int32_t fuel = saved.FuelItem->itemCount, input = saved.InputItem->itemCount, made = 0;
    float fuelLeft = 30, burnLeft = 10;
    const int64_t ticks = static_cast<int64_t>(away * 10);
    for (int64_t t = 0; t < ticks && fuel > 0 && input > 0; ++t) {
      burnLeft -= 0.1f;
      if (burnLeft <= 1e-4f) {
        ++made;
        --input;
        burnLeft = 10;
      }
      fuelLeft -= 0.1f;
      if (fuelLeft <= 1e-4f) {
        --fuel;
        fuelLeft = 30;
      }
    }
    benchmark::DoNotOptimize(made);
  }
}
BENCHMARK(BM_NaiveTickReplay)->Arg(1)->Arg(7 * 24)->ArgName("hours")->Unit(benchmark::kMicrosecond);

}  // namespace
