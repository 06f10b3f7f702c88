// The catch-up of the time the game was closed, worked out in one step from a saved record:
// never more than the slots last, nothing for a clock turned back, nothing for a record the live
// station could not have worked (with the reason), and the answers the live station would give.
#include "world/stations/StationCatchUp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/StationRecords.h"
#include "items/ItemRestorer.h"
#include "items/TestItems.h"
#include "world/stations/StationScene.h"

namespace drovanel {
namespace {

ItemDto Slot(const std::string& name, int32_t count, const std::string& property = "", float left = -1) {
  ItemDto dto;
  dto.itemName = name;
  dto.itemCount = count;
  if (!property.empty()) {
    dto.propertyNames = {property};
    dto.propertyValues = {left};
  }
  return dto;
}

// One saved campfire and the time it was away. Expected counts of 0 mean an empty slot; a time
// left of -1 is not checked.
struct BurnCase {
  const char* name;
  const char* fuel;
  int32_t fuelCount;
  float fuelLeft;  // -1: the record has no value
  const char* input;
  int32_t inputCount;
  float burnLeft;
  const char* loot;
  int32_t lootCount;
  double elapsed;
  int32_t wantFuel;
  float wantFuelLeft;
  int32_t wantInput;
  float wantBurnLeft;
  int32_t wantLoot;
};

const BurnCase BURN_CASES[] = {
    {"no time away changes nothing", "Log", 2, 10, "Meat", 3, 4, nullptr, 0, 0, 2, 10, 3, 4, 0},
    {"less than a second is no time", "Log", 2, 10, "Meat", 3, 4, nullptr, 0, 0.9, 2, 10, 3, 4, 0},
    {"part of the way", "Log", 2, 10, "Meat", 3, 4, nullptr, 0, 6, 2, 4, 2, 2, 1},
    {"exactly the input's time", "Log", 2, 10, "Meat", 3, 4, nullptr, 0, 12, 1, 8, 0, -1, 3},
    {"the fuel runs out first", "Log", 1, 10, "Meat", 5, 4, nullptr, 0, 600, 0, -1, 3, 2, 2},
    {"the output fills first", "Log", 20, 10, "Meat", 10, 4, "Steak", 18, 600, 20, 2, 8, 4, 20},
    {"a full output takes nothing", "Log", 2, 10, "Meat", 3, 4, "Steak", 20, 600, 2, 10, 3, 4, 20},
    {"an output holding something else takes nothing", "Log", 2, 10, "Meat", 3, 4, "Stone", 1, 600, 2, 10, 3, 4, 1},
    {"the clock turned back credits nothing", "Log", 2, 10, "Meat", 3, 4, nullptr, 0, -600, 2, 10, 3, 4, 0},
    {"two of 30 s with 20 s left, 50 s away: both done", "Log", 20, 10, "Roast", 2, 20, nullptr, 0, 50, 15, 10, 0, -1,
     2},
    {"two of 30 s with 20 s left, 35 s away: one done, 15 s left", "Log", 20, 10, "Roast", 2, 20, nullptr, 0, 35, 17, 5,
     1, 15, 1},
    // A record without the saved time used to count -1 s for the top item and run backwards.
    {"a missing time left counts as a fresh item", "Log", -1, -1, "Meat", 2, -1, nullptr, 0, 5, 1, 5, 1, 3, 1},
    // Half a second of fuel used to be a whole-number divisor of 0.
    {"fuel shorter than a second", "Twig", 20, 0.5f, "Meat", 1, 4, nullptr, 0, 600, 12, 0.5f, 0, -1, 1},
};

class BurnCatchUp : public ::testing::TestWithParam<BurnCase> {};

TEST_P(BurnCatchUp, RecountsTheSlotsForTheTimeAway) {
  const BurnCase& c = GetParam();
  const auto db = testing::StationDatabase();
  SmeltingStationDto record;
  record.FuelItem =
      c.fuelLeft < 0 ? Slot(c.fuel, std::abs(c.fuelCount)) : Slot(c.fuel, c.fuelCount, "Fuel Time", c.fuelLeft);
  record.InputItem =
      c.burnLeft < 0 ? Slot(c.input, c.inputCount) : Slot(c.input, c.inputCount, "Burn Time", c.burnLeft);
  if (c.loot) record.LootItem = SimpleItemDto(c.loot, c.lootCount);
  const CatchUpResult result = CatchUpBurning(*db, "Campfire", "Fuel Time", "Burn Time", record, c.elapsed);
  EXPECT_TRUE(result.why.empty()) << result.why;

  EXPECT_EQ(record.FuelItem ? record.FuelItem->itemCount : 0, c.wantFuel);
  if (record.FuelItem && c.wantFuelLeft >= 0)
    EXPECT_NEAR(record.FuelItem->GetPropertyValueByName("Fuel Time"), c.wantFuelLeft, 1e-3);
  EXPECT_EQ(record.InputItem ? record.InputItem->itemCount : 0, c.wantInput);
  if (record.InputItem && c.wantBurnLeft >= 0)
    EXPECT_NEAR(record.InputItem->GetPropertyValueByName("Burn Time"), c.wantBurnLeft, 1e-3);
  EXPECT_EQ(record.LootItem ? record.LootItem->itemCount : 0, c.wantLoot);
  // Nothing is made from nothing: what the output gained, the input lost.
  const int32_t gained = (record.LootItem ? record.LootItem->itemCount : 0) - c.lootCount;
  const int32_t burnt = c.inputCount - (record.InputItem ? record.InputItem->itemCount : 0);
  if (!c.loot || std::string(c.loot) == "Steak") EXPECT_EQ(gained, burnt);
}

INSTANTIATE_TEST_SUITE_P(Cases, BurnCatchUp, ::testing::ValuesIn(BURN_CASES), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
});

// Records the live fire could not work are left alone, and the catch-up says why.
TEST(BurnCatchUpFaults, ARecordTheFireCouldNotWorkIsLeftAsItWasWithTheReason) {
  const auto db = testing::StationDatabase();
  struct Case {
    const char* fuel;
    const char* input;
    const char* reason;
  };
  const Case cases[] = {
      {"Wet", "Meat", "Fuel Time"},    // a fuel time of 0 would divide by zero
      {"Log", "Odd", "no recipe"},     // the result has no recipe at this workstation
      {"Log", "Unknown", "database"},  // the saved input itself is unknown
  };
  for (const Case& c : cases) {
    SmeltingStationDto record;
    record.FuelItem = Slot(c.fuel, 3, "Fuel Time", 5);
    record.InputItem = Slot(c.input, 2, "Burn Time", 3);
    const SmeltingStationDto before = record;
    const CatchUpResult result = CatchUpBurning(*db, "Campfire", "Fuel Time", "Burn Time", record, 3600);
    EXPECT_FALSE(result.ran) << c.input;
    EXPECT_NE(result.why.find(c.reason), std::string::npos) << result.why;
    EXPECT_EQ(record, before) << c.input;
  }
  // A record without fuel or without input has nothing to catch up, and no complaint.
  SmeltingStationDto noFuel;
  noFuel.InputItem = Slot("Meat", 2);
  const CatchUpResult idle = CatchUpBurning(*db, "Campfire", "Fuel Time", "Burn Time", noFuel, 3600);
  EXPECT_FALSE(idle.ran);
  EXPECT_TRUE(idle.why.empty());
  EXPECT_EQ(noFuel.InputItem->itemCount, 2);
}

// The single-item workstation: batches of the recipe's duration, the recipe's amount each.
struct WorkCase {
  const char* name;
  const char* input;
  int32_t inputCount;
  float savedElapsed;
  int32_t outputCount;
  double away;
  int32_t wantInput;
  float wantElapsed;
  int32_t wantOutput;
};

const WorkCase WORK_CASES[] = {
    {"10 s into 3 batches of 30 s, 50 s away", "Hide", 3, 10, 0, 50, 1, 0, 2},
    {"10 s into 3 batches of 30 s, 55 s away", "Hide", 3, 10, 0, 55, 1, 5, 2},
    {"no time away", "Hide", 3, 10, 0, 0, 3, 10, 0},
    {"clock turned back", "Hide", 3, 10, 0, -3600, 3, 10, 0},
    {"all of it and more", "Hide", 3, 0, 0, 3600, 0, 0, 3},
    {"the output fills first", "Hide", 10, 0, 18, 3600, 8, 0, 20},
    // Two strips a batch: the odd strip stays, and the count is of strips, not of batches.
    {"two per batch", "Strip", 5, 0, 0, 25, 1, 0, 2},
    {"two per batch, part of one", "Strip", 6, 0, 0, 15, 4, 5, 1},
    // The live station needs a whole batch of input to start; so does the catch-up.
    {"less than one batch makes nothing", "Strip", 1, 0, 0, 3600, 1, 0, 0},
    {"a broken saved elapsed time counts as none", "Hide", 2, -40, 0, 30, 1, 0, 1},
};

class WorkCatchUp : public ::testing::TestWithParam<WorkCase> {};

TEST_P(WorkCatchUp, RecountsTheInputForTheTimeAway) {
  const WorkCase& c = GetParam();
  const auto db = testing::StationDatabase();
  const ItemRestorer restorer("Rack");
  OneItemDto record;
  record.InputItem = Slot(c.input, c.inputCount);
  record.elapsedTime = c.savedElapsed;
  const std::string result = std::string(c.input) == "Hide" ? "Leather" : "Jerky";
  if (c.outputCount > 0) record.OutputItem = Slot(result, c.outputCount);
  CatchUpWorkstation(*db, restorer, record, c.away);
  EXPECT_EQ(record.InputItem ? record.InputItem->itemCount : 0, c.wantInput);
  EXPECT_NEAR(record.elapsedTime, c.wantElapsed, 1e-3);
  EXPECT_EQ(record.OutputItem ? record.OutputItem->itemCount : 0, c.wantOutput);
  if (record.OutputItem) EXPECT_EQ(record.OutputItem->itemName, result);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkCatchUp, ::testing::ValuesIn(WORK_CASES), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
});

TEST(WorkCatchUpFaults, ARecipeOfNoDurationMakesNothingAndSaysSo) {
  const auto db = testing::StationDatabase();
  OneItemDto record;
  record.InputItem = Slot("Mud", 5);
  const CatchUpResult result = CatchUpWorkstation(*db, ItemRestorer("Rack"), record, 3600);
  EXPECT_FALSE(result.ran);
  EXPECT_NE(result.why.find("duration 0"), std::string::npos) << result.why;
  EXPECT_EQ(record.InputItem->itemCount, 5);
  EXPECT_FALSE(record.OutputItem);
}

// The restorer's two answers, on the examples of the workstation's design.
TEST(ItemRestorerTest, TimeOfTheWholeBatchesLeftAndOfTheRoomInTheOutput) {
  const auto db = drovanel::testing::DatabaseFrom(R"({"categories": [{"name": "A", "items": [
    {"name": "In", "stackSize": 20, "properties": [{"name": "Rack", "type": "String", "value": "Out"}]},
    {"name": "Single", "stackSize": 20, "properties": [{"name": "Rack", "type": "String", "value": "One"}]},
    {"name": "Out", "stackSize": 20, "isMadable": true, "madableRecipe": {"duration": 10, "workstation": "Rack",
      "requiredItems": [{"name": "In", "amount": 2}]}},
    {"name": "One", "stackSize": 20, "isMadable": true, "madableRecipe": {"duration": 10, "workstation": "Rack",
      "requiredItems": [{"name": "Single", "amount": 1}]}}]}]})");
  const ItemRestorer restorer("Rack");
  const Recipe* recipe = nullptr;
  const ItemData* output = nullptr;
  const ItemDto seven = Slot("In", 7);
  EXPECT_FLOAT_EQ(restorer.CalculateTime(*db, &seven, 5, recipe, output), 25) << "3 batches of 10 s, 5 s done";
  ASSERT_NE(recipe, nullptr);
  EXPECT_EQ(output->Name(), "Out");
  const ItemDto one = Slot("In", 1);
  EXPECT_FLOAT_EQ(restorer.CalculateTime(*db, &one, 5, recipe, output), -5) << "no whole batch: already done";
  const ItemDto fifteen = Slot("One", 15);
  const Recipe* single = ItemDatabase::MadableRecipeForWorkstation(*db->FindItemByName("One"), "Rack");
  EXPECT_FLOAT_EQ(restorer.CalculateOutputTime(&fifteen, 12, single, db->FindItemByName("One")), 38);
  const ItemDto unknown = Slot("Nope", 3);
  EXPECT_EQ(restorer.CalculateTime(*db, &unknown, 0, recipe, output), 0);
  EXPECT_EQ(recipe, nullptr);
  EXPECT_EQ(output, nullptr);
  EXPECT_EQ(restorer.CalculateTime(*db, nullptr, 0, recipe, output), 0);
}

}  // namespace
}  // namespace drovanel
