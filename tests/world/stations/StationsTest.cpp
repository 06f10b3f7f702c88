// The stations live and across a restart: the fire's ticks, the workstation's batches, the
// anvil's repairs; their records written, read back and compared; and a station saved, left for a
// while (or with the clock turned back) and brought back before its first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/StationRecords.h"
#include "entities/PlayerEventHandler.h"
#include "platform/scene/GameObject.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"
#include "world/ItemPickup.h"
#include "world/stations/Anvil.h"
#include "world/stations/BurnableItemInteractable.h"
#include "world/stations/OneItemInteractable.h"
#include "world/stations/StationScene.h"

namespace drovanel {
namespace {

using testing::StationScene;

// Stations are built in a small simulated world, and what their slots hold is checked after a
// known stretch of game time. Live tests put items into a station's holders, run frames of a tenth
// of a second and read the holders back. Restart tests turn a station into a record, move its
// saved time, and hand the text to a new station before that station's first frame, where the
// catch-up happens. The scene's UTC clock stands still while frames run, so the time away comes
// from the shifted stamp alone. Record tests need no world and go straight from struct to text and
// back.
class StationsTest : public ::testing::Test {
 protected:
  // A campfire, set up by `prepare` before its first frame, after that frame.
  template <class Prepare>
  BurnableItemInteractable& Campfire(Prepare prepare) {
    BurnableItemInteractable& fire = scene.world.Create("Campfire").AddComponent<BurnableItemInteractable>();
    // The name has to match the item data: Meat names its result under a property called
    // "Campfire", and Steak's recipe names the same workstation.
    fire.m_WorkstationName = "Campfire";
    prepare(fire);
    // A frame of zero seconds gives the fire its first frame without any cooking time passing, so
    // restored times can be checked to a thousandth of a second.
    scene.world.Step(1, 0);
    return fire;
  }
  BurnableItemInteractable& Campfire() {
    return Campfire([](BurnableItemInteractable&) {});
  }
  // Works as Campfire does: `prepare` runs before the first frame, which is where a test must call
  // RestoreData. The name "Rack" is both the property on Hide, Strip and Mud and the workstation
  // in their recipes.
  template <class Prepare>
  OneItemInteractable& Rack(Prepare prepare) {
    OneItemInteractable& rack = scene.world.Create("Rack").AddComponent<OneItemInteractable>();
    rack.m_WorkstationName = "Rack";
    prepare(rack);
    scene.world.Step(1, 0);
    return rack;
  }
  OneItemInteractable& Rack() {
    return Rack([](OneItemInteractable&) {});
  }

  // GoogleTest builds a new fixture for every test, so pocket, clock and in-memory store start
  // fresh each time. The scene's destructor takes the storage backend away again, so stations must
  // not be used beyond it.
  StationScene scene;
};

// One Log gives 10 s and a Meat needs 4 s: steaks come at 4 s and 8 s, and the third Meat gets the
// remaining 2 s. The checks sit a little before or after these moments because time moves in steps
// of 0.1 s.
TEST_F(StationsTest, AFireCooksOneItemAfterAnotherUntilTheFuelRunsOut) {
  BurnableItemInteractable& fire = Campfire();
  fire.FuelHolder().SetItem(scene.Item("Log", 1));
  fire.InputHolder().SetItem(scene.Item("Meat", 3));
  EXPECT_TRUE(fire.IsBurning.Get());
  scene.Run(3.9f);
  EXPECT_EQ(StationScene::Content(fire.OutputHolder()), "-");
  scene.Run(0.2f);
  EXPECT_EQ(StationScene::Content(fire.OutputHolder()), "Steak 1") << "after about 4 s";
  EXPECT_GT(fire.Progress.Get(), 0);
  scene.Run(4.0f);
  EXPECT_EQ(StationScene::Content(fire.OutputHolder()), "Steak 2") << "after about 8 s";
  // The runs add up to 3.9 + 0.2 + 4.0 + 2.0 = 10.1 s, one frame past the end of the log.
  scene.Run(2.0f);
  EXPECT_FALSE(fire.IsBurning.Get()) << "the log burnt out at about 10 s";
  EXPECT_EQ(StationScene::Content(fire.FuelHolder()), "-");
  // A unit leaves the input when it is done, not when it starts cooking, so the half-cooked Meat
  // is still counted here and keeps its 2 s left.
  EXPECT_EQ(StationScene::Content(fire.InputHolder()), "Meat 1");
  EXPECT_NEAR(StationScene::Left(fire.InputHolder(), "Burn Time"), 2, 0.15);
  // Progress and remaining time fall to 0 when the fire goes out, even though the item in the slot
  // is partly cooked; its own "Burn Time" holds the state.
  EXPECT_EQ(fire.Progress.Get(), 0);
  EXPECT_EQ(fire.TimeToFinish.Get(), 0);
}

TEST_F(StationsTest, TakingTheFuelStopsTheFireAndPuttingItBackGoesOnWhereItStood) {
  BurnableItemInteractable& fire = Campfire();
  fire.FuelHolder().SetItem(scene.Item("Log", 2));
  fire.InputHolder().SetItem(scene.Item("Meat", 1));
  scene.Run(1.0f);
  // Copying the pointer keeps this very log alive while the slot is empty, so the same item can go
  // back in later.
  auto log = fire.FuelHolder().CurrentItem();
  fire.FuelHolder().SetItem(nullptr);
  EXPECT_FALSE(fire.IsBurning.Get());
  const float left = StationScene::Left(fire.InputHolder(), "Burn Time");
  EXPECT_NEAR(left, 3, 0.15);
  scene.Run(2.0f);
  // Exact equality is meant: with no fire, not even one frame may be taken off the time left.
  EXPECT_FLOAT_EQ(StationScene::Left(fire.InputHolder(), "Burn Time"), left) << "no fire, no cooking";
  fire.FuelHolder().SetItem(log);
  // About 3 s were left on the Meat; 3.1 s carries it just past the end.
  scene.Run(3.1f);
  EXPECT_EQ(StationScene::Content(fire.OutputHolder()), "Steak 1");
}

// The output full used to let the fire burn on and throw the results away.
TEST_F(StationsTest, AFullOutputPutsTheFireOutUntilItIsEmptied) {
  BurnableItemInteractable& fire = Campfire();
  fire.OutputHolder().SetItem(scene.Item("Steak", 19));
  fire.FuelHolder().SetItem(scene.Item("Log", 5));
  fire.InputHolder().SetItem(scene.Item("Meat", 3));
  // 8.5 s would be enough for two Meats, but the first one brings the output from 19 to the stack
  // limit of 20, and the fire stops there.
  scene.Run(8.5f);
  EXPECT_EQ(StationScene::Content(fire.OutputHolder()), "Steak 20");
  EXPECT_FALSE(fire.IsBurning.Get());
  EXPECT_EQ(StationScene::Content(fire.InputHolder()), "Meat 2") << "the meat not cooked stays";
  fire.OutputHolder().SetItem(nullptr);
  // No frame runs between emptying the output and this check, so the fire has to relight in
  // response to the slot change itself.
  EXPECT_TRUE(fire.IsBurning.Get());
}

TEST_F(StationsTest, ASkipFinishesOnlyTheCurrentItemAndTakesTheCoins) {
  BurnableItemInteractable& fire = Campfire();
  fire.FuelHolder().SetItem(scene.Item("Log", 5));
  fire.InputHolder().SetItem(scene.Item("Meat", 3));
  RpgData::Coins().Set(10);
  // Half a second of cooking puts the first Meat part of the way, so the skip is tried on an item
  // already in progress.
  scene.Run(0.5f);
  ASSERT_TRUE(fire.Skip.Try(4));
  // The skipped item is delivered by the next frame, so one is run before looking at the slots.
  scene.Run(0.1f);
  EXPECT_EQ(RpgData::Coins().Get(), 6);
  EXPECT_EQ(StationScene::Content(fire.OutputHolder()), "Steak 1");
  EXPECT_EQ(StationScene::Content(fire.InputHolder()), "Meat 2");
  // The tolerance is far below one frame of 0.1 s: the frame that finishes the skipped Meat must
  // not take time off the next one, which starts with its full 4 s.
  EXPECT_NEAR(StationScene::Left(fire.InputHolder(), "Burn Time"), 4, 0.01);
}

TEST_F(StationsTest, AFuelOfNoTimeNeverLightsAndIsReportedOnce) {
  testing::LogCapture log;
  BurnableItemInteractable& fire = Campfire();
  fire.FuelHolder().SetItem(scene.Item("Wet", 3));
  fire.InputHolder().SetItem(scene.Item("Meat", 3));
  // Changing the input again gives the station a second occasion to complain; the count below must
  // still be 1.
  fire.InputHolder().SetItem(scene.Item("Meat", 2));
  scene.Run(5);
  EXPECT_FALSE(fire.IsBurning.Get());
  EXPECT_EQ(log.CountContaining("Fuel Time of 0"), 1u);
}

// A workstation: one batch after another, each of the recipe's duration and amount.
TEST_F(StationsTest, ARackWorksBatchAfterBatchUntilTheInputIsGone) {
  OneItemInteractable& rack = Rack();
  rack.InputHolder().SetItem(scene.Item("Hide", 3));
  EXPECT_TRUE(rack.Processing());
  // 299 frames come to 29.9 s, just short of Leather's 30 s; the next two frames take it past the
  // end.
  scene.Run(29.9f);
  EXPECT_EQ(StationScene::Content(rack.OutputHolder()), "-");
  scene.Run(0.2f);
  EXPECT_EQ(StationScene::Content(rack.OutputHolder()), "Leather 1");
  // Two more batches of 30 s follow without anyone touching the rack: it starts the next one by
  // itself as long as input is left.
  scene.Run(60);
  EXPECT_EQ(StationScene::Content(rack.OutputHolder()), "Leather 3");
  EXPECT_FALSE(rack.Processing());
  EXPECT_EQ(StationScene::Content(rack.InputHolder()), "-");
}

// The batch used to start on any input, then take more than was there.
TEST_F(StationsTest, LessThanOneBatchOfInputDoesNotStart) {
  OneItemInteractable& rack = Rack();
  rack.InputHolder().SetItem(scene.Item("Strip", 1));
  // 20 s is twice Jerky's duration, so a batch started wrongly on a single Strip would show up in
  // the output.
  scene.Run(20);
  EXPECT_FALSE(rack.Processing());
  EXPECT_EQ(StationScene::Content(rack.OutputHolder()), "-");
  EXPECT_EQ(StationScene::Content(rack.InputHolder()), "Strip 1");
  rack.InputHolder().SetItem(scene.Item("Strip", 5));
  // Five Strips make two batches of two in 20 s; the fifth is less than a batch and stays, which
  // also ends the processing.
  scene.Run(20.1f);
  EXPECT_EQ(StationScene::Content(rack.OutputHolder()), "Jerky 2");
  EXPECT_EQ(StationScene::Content(rack.InputHolder()), "Strip 1");
  EXPECT_FALSE(rack.Processing());
}

TEST_F(StationsTest, ARecipeOfNoDurationMakesNothingAndIsReportedOnce) {
  testing::LogCapture log;
  OneItemInteractable& rack = Rack();
  rack.InputHolder().SetItem(scene.Item("Mud", 5));
  // A second stack is set for the same reason as with the wet fuel: the fault may be met again,
  // but must be logged once.
  rack.InputHolder().SetItem(scene.Item("Mud", 4));
  scene.Run(2);
  EXPECT_FALSE(rack.Processing());
  EXPECT_EQ(StationScene::Content(rack.OutputHolder()), "-");
  EXPECT_EQ(log.CountContaining("duration 0"), 1u);
}

// Golden round trips: a record written, read back and written again is the same text.
TEST(StationRecordsTest, RecordsReadBackAsTheyWereWritten) {
  SmeltingStationDto fire;
  fire.objName = "Campfire";
  fire.position = {1.5f, 2, -3};
  fire.rotation = {0, 90, 0};
  // The slot is an optional and starts empty, so it needs a value before its fields can be set.
  fire.FuelItem = ItemDto();
  fire.FuelItem->itemName = "Log";
  fire.FuelItem->itemCount = 2;
  fire.FuelItem->propertyNames = {"Fuel Time"};
  fire.FuelItem->propertyValues = {7.5f};
  fire.LootItem = SimpleItemDto("Steak", 3);
  // This value is beyond what a double can hold exactly; doubles of this size lie 128 apart. The
  // trailing 123 survives only if the stamp stays a 64-bit integer both ways.
  fire.BackupTime = 638'000'000'000'000'123;
  const std::string text = StationRecordText(fire);
  // The literal fixes the order of the keys, the ".0" on whole floats, null for an empty slot and
  // the shorter form of the loot item. Changing any of these changes the saved format.
  EXPECT_EQ(
      text,
      R"({"objName":"Campfire","position":{"X":1.5,"Y":2.0,"Z":-3.0},"rotation":{"X":0.0,"Y":90.0,"Z":0.0},)"
      R"("FuelItem":{"itemName":"Log","itemCount":2,"slotId":-1,"parentContainer":"","propertyNames":["Fuel Time"],)"
      R"("propertyValues":[7.5]},"InputItem":null,"LootItem":{"itemName":"Steak","itemCount":3},)"
      R"("BackupTime":638000000000000123})");
  SmeltingStationDto back;
  std::vector<std::string> problems;
  ASSERT_TRUE(ReadStationRecord(text, back, problems));
  EXPECT_TRUE(problems.empty());
  // The floats used here, such as 1.5 and 7.5, are exact in binary, so the records can be compared
  // with plain equality.
  EXPECT_EQ(back, fire);

  OneItemDto rack;
  rack.objName = "DryingRack";
  rack.InputItem = ItemDto();
  rack.InputItem->itemName = "Strip";
  rack.InputItem->itemCount = 5;
  rack.elapsedTime = 2.5f;
  rack.BackupTime = 42;
  OneItemDto rackBack;
  // `problems` is passed on without being cleared, so the check at the end of the test covers the
  // rack's and the anvil's reading together.
  ASSERT_TRUE(ReadStationRecord(StationRecordText(rack), rackBack, problems));
  EXPECT_EQ(rackBack, rack);

  AnvilDto anvil;
  anvil.objName = "Anvil";
  anvil.ItemToRepair = FloatPropertyItemDto("Axe", 1, "Durability", 4.5f);
  anvil.elapsedTime = 6;
  anvil.BackupTime = 7;
  AnvilDto anvilBack;
  ASSERT_TRUE(ReadStationRecord(StationRecordText(anvil), anvilBack, problems));
  EXPECT_EQ(anvilBack, anvil);
  EXPECT_TRUE(problems.empty());
}

// Text saved by earlier versions of the game reads into the same record and is written back
// letter for letter: the format on players' devices never changes under them.
TEST(StationRecordsTest, SavedTextReadsAndWritesBackUnchanged) {
  const std::string rack =
      R"({"objName":"DryingRack","position":{"X":4.0,"Y":1.5,"Z":-70.0},"rotation":{"X":0.0,"Y":180.0,"Z":0.0},)"
      R"("InputItem":{"itemName":"Strip","itemCount":5,"slotId":0,"parentContainer":"","propertyNames":[],)"
      R"("propertyValues":[]},"OutputItem":null,"elapsedTime":2.5,"BackupTime":639000000000000042})";
  // The anvil's item carries a single propertyName and propertyValue, unlike the rack's item with
  // its two arrays.
  const std::string anvil =
      R"({"objName":"Anvil","position":{"X":1.0,"Y":2.0,"Z":3.0},"rotation":{"X":0.0,"Y":0.0,"Z":0.0},)"
      R"("ItemToRepair":{"itemName":"Axe","itemCount":1,"propertyName":"Durability","propertyValue":4.5},)"
      R"("ItemRepaired":null,"elapsedTime":6.0,"BackupTime":639000000000000007})";
  std::vector<std::string> problems;
  OneItemDto rackRecord;
  ASSERT_TRUE(ReadStationRecord(rack, rackRecord, problems));
  EXPECT_EQ(rackRecord.InputItem->itemCount, 5);
  // Comparing the text rather than the fields also catches a changed key order or number format,
  // such as "4" for "4.0".
  EXPECT_EQ(StationRecordText(rackRecord), rack);
  AnvilDto anvilRecord;
  ASSERT_TRUE(ReadStationRecord(anvil, anvilRecord, problems));
  EXPECT_EQ(anvilRecord.ItemToRepair->propertyValue, 4.5f);
  EXPECT_EQ(StationRecordText(anvilRecord), anvil);
  EXPECT_TRUE(problems.empty());
}

TEST(StationRecordsTest, AKeyOfTheWrongTypeIsReportedAndTheRestStillReads) {
  SmeltingStationDto record;
  std::vector<std::string> problems;
  // Three values have the wrong type: the number for FuelItem, the word for itemCount and the word
  // for BackupTime. Reading still succeeds, and each of them adds one problem.
  ASSERT_TRUE(
      ReadStationRecord(R"({"objName":"Campfire","FuelItem":5,"InputItem":{"itemName":"Meat","itemCount":"two"},)"
                        R"("LootItem":{"itemName":"Steak","itemCount":3},"BackupTime":"yesterday"})",
                        record, problems));
  EXPECT_EQ(problems.size(), 3u);
  EXPECT_EQ(record.objName, "Campfire");
  EXPECT_EQ(record.LootItem, SimpleItemDto("Steak", 3));
  EXPECT_FALSE(record.FuelItem);
  // A bad count drops the whole item, even though its name was readable; a slot is never filled
  // with half an item.
  EXPECT_FALSE(record.InputItem);
  EXPECT_EQ(record.BackupTime, 0);
  SmeltingStationDto untouched;
  problems.clear();
  // Text that is not a JSON object, or not JSON at all, fails as a whole instead of giving a
  // partly filled record; each attempt reports one problem.
  EXPECT_FALSE(ReadStationRecord("[1, 2]", untouched, problems));
  EXPECT_FALSE(ReadStationRecord("{not json", untouched, problems));
  EXPECT_EQ(problems.size(), 2u);
}

// The game quit with a campfire holding fuel and raw meat; the saved record's time is set back as
// if the game had been closed that long; the next start brings the campfire back from the text.
class CampfireAcrossARestart : public StationsTest {
 protected:
  // Returns the record of a fire just lit with five Logs and three Meats, no cooking time having
  // passed. The text is taken while the fire exists; the fire is then destroyed so that the
  // restored one stands in its place.
  std::string Saved() {
    BurnableItemInteractable& fire = Campfire();
    fire.FuelHolder().SetItem(scene.Item("Log", 5));
    fire.InputHolder().SetItem(scene.Item("Meat", 3));
    const std::string text = fire.GetStorageData({"Campfire", {-9, 1.5f, -73}, {0, 45, 0}});
    scene.world->Destroy(fire.Object());
    scene.world.Step(1, 0);
    return text;
  }
  // Both the cap and the record are handed over inside `prepare`, since the first frame already
  // credits the time away. The default cap of 168 hours is well above the times most tests use.
  BurnableItemInteractable& Restarted(const std::string& text, float maxHours = 7 * 24) {
    return Campfire([&](BurnableItemInteractable& fire) {
      fire.m_MaxOfflineHours = maxHours;
      fire.RestoreData(text);
    });
  }
  // The saved record with `count` units in its input slot.
  std::string WithInputCount(int32_t count) {
    SmeltingStationDto record;
    std::vector<std::string> problems;
    // EXPECT is used because GoogleTest's ASSERT macros return without a value and so do not
    // compile in a function that returns a string.
    EXPECT_TRUE(ReadStationRecord(Saved(), record, problems));
    record.InputItem->itemCount = count;
    return StationRecordText(record);
  }
  // The record with its saved time moved by `seconds`.
  static std::string Shifted(const std::string& text, double seconds) {
    SmeltingStationDto record;
    std::vector<std::string> problems;
    EXPECT_TRUE(ReadStationRecord(text, record, problems));
    // The stamp counts in ticks of 100 ns, 10 million to the second: -600 s moves it back by
    // 6,000,000,000 ticks. A negative shift means time spent away, a positive one a clock behind
    // the saved time.
    record.BackupTime += static_cast<int64_t>(seconds * 1e7);
    return StationRecordText(record);
  }
};

TEST_F(CampfireAcrossARestart, TenMinutesClosedCooksTheMeat) {
  const std::string text = Shifted(Saved(), -600);
  BurnableItemInteractable& fire = Restarted(text);
  EXPECT_EQ(StationScene::Content(fire.OutputHolder()), "Steak 3");
  EXPECT_EQ(StationScene::Content(fire.InputHolder()), "-");
  // Three Meats take 12 s, though 600 s have gone by. That burns one Log of 10 s and 2 s of the
  // next, leaving four with 8 s on the current one; with no input left, no more fuel is used.
  EXPECT_EQ(StationScene::Content(fire.FuelHolder()), "Log 4") << "12 s of a log's 10 s each";
  EXPECT_NEAR(StationScene::Left(fire.FuelHolder(), "Fuel Time"), 8, 1e-3);
}

TEST_F(CampfireAcrossARestart, WithTheClockBeforeTheSavedTimeNothingIsMadeAndNothingLost) {
  // The saved time lies 600 s after the scene's clock, so the time away comes out as -600 s.
  const std::string text = Shifted(Saved(), 600);
  BurnableItemInteractable& fire = Restarted(text);
  EXPECT_EQ(StationScene::Content(fire.OutputHolder()), "-");
  EXPECT_EQ(StationScene::Content(fire.InputHolder()), "Meat 3");
  EXPECT_EQ(StationScene::Content(fire.FuelHolder()), "Log 5");
  EXPECT_NEAR(StationScene::Left(fire.InputHolder(), "Burn Time"), 4, 1e-3);
}

// Saved again before its first frame (the game quit at once), the station writes the record it
// was handed, stamp and all: nothing is lost, and the time away is still to be credited once.
TEST_F(CampfireAcrossARestart, SavedBeforeItsFirstFrameItKeepsTheRecordItWasHanded) {
  const std::string text = Shifted(Saved(), -600);
  // The fire is built by hand here because the Campfire helper would run the first frame, and the
  // save has to happen before it.
  BurnableItemInteractable& fire = scene.world.Create("Campfire").AddComponent<BurnableItemInteractable>();
  fire.m_WorkstationName = "Campfire";
  fire.RestoreData(text);
  SmeltingStationDto before;
  std::vector<std::string> problems;
  ASSERT_TRUE(ReadStationRecord(text, before, problems));
  const SmeltingStationDto again = fire.StorageRecord({"Campfire", {2, 1, 3}, {0, 90, 0}});
  EXPECT_EQ(again.FuelItem, before.FuelItem);
  EXPECT_EQ(again.InputItem, before.InputItem);
  // A fresh stamp with the old slots would lose the 600 s still to be credited.
  EXPECT_EQ(again.BackupTime, before.BackupTime);
  EXPECT_EQ(again.position, (Vector3Dto{2, 1, 3})) << "where the piece stands now";
  scene.world.Step(1, 0);
  EXPECT_EQ(StationScene::Content(fire.OutputHolder()), "Steak 3");
  // Once the time has been credited the stamp must move on; with the old one, the next start would
  // credit the same 600 s again.
  EXPECT_GT(fire.StorageRecord({"Campfire", {}, {}}).BackupTime, before.BackupTime);
}

TEST_F(CampfireAcrossARestart, TheTimeCreditedStopsAtTheCap) {
  const std::string saved = Saved();
  // Thirty days away with a cap of a few seconds' worth of hours: 6 s are credited.
  BurnableItemInteractable& fire = Restarted(Shifted(saved, -30 * 24 * 3600.0), 6.f / 3600.f);
  // Of the 6 s credited, 4 s finish the first Meat and 2 s go into the second, which has 2 s left.
  EXPECT_EQ(StationScene::Content(fire.OutputHolder()), "Steak 1");
  EXPECT_EQ(StationScene::Content(fire.InputHolder()), "Meat 2");
  EXPECT_NEAR(StationScene::Left(fire.InputHolder(), "Burn Time"), 2, 1e-3);
}

TEST_F(CampfireAcrossARestart, ABadCapIsReportedAndTheDefaultUsed) {
  testing::LogCapture log;
  BurnableItemInteractable& fire = Restarted(Shifted(Saved(), -600), -1);
  // All three Meats being done shows that the negative cap was not taken as no time at all: the
  // default lets at least the 12 s needed through.
  EXPECT_EQ(StationScene::Content(fire.OutputHolder()), "Steak 3");
  EXPECT_EQ(log.CountContaining("m_MaxOfflineHours"), 1u);
}

TEST_F(CampfireAcrossARestart, AnUnknownSavedItemIsReportedAndTheRestRestored) {
  testing::LogCapture log;
  SmeltingStationDto record;
  std::vector<std::string> problems;
  ASSERT_TRUE(ReadStationRecord(Saved(), record, problems));
  record.FuelItem->itemName = "Unobtainium";
  // The stamp is not shifted, so no time is credited, and the Meat staying at 3 shows the
  // restoring alone.
  BurnableItemInteractable& fire = Restarted(StationRecordText(record));
  EXPECT_EQ(StationScene::Content(fire.FuelHolder()), "-");
  EXPECT_EQ(StationScene::Content(fire.InputHolder()), "Meat 3");
  EXPECT_TRUE(log.Contains("Unobtainium"));
}

// A record holding more than a slot takes (a stack size lowered since) loses nothing.
TEST_F(CampfireAcrossARestart, SavedUnitsBeyondTheSlotGoToThePocket) {
  BurnableItemInteractable& fire = Restarted(WithInputCount(25));
  EXPECT_EQ(StationScene::Content(fire.InputHolder()), "Meat 20");
  EXPECT_EQ(scene.pocket->GetItemCount("Meat"), 5);
}

// With the pocket full too, the rest lies as pickups at the player's feet (beside the fire when
// there is no player), in stacks the item allows, with nothing lost.
TEST_F(CampfireAcrossARestart, SavedUnitsThatFitNowhereLieAtThePlayersFeet) {
  for (const bool withPlayer : {true, false}) {
    SCOPED_TRACE(withPlayer ? "with a player" : "without a player");
    // Eight full stacks of Planks leave no slot and no started stack that could take Meat. Filling
    // them on each pass also resets the pocket for the second one.
    for (const auto& holder : scene.pocket->ItemHolders()) holder->SetItem(scene.Item("Plank", 20));
    GameObject* player = nullptr;
    if (withPlayer) {
      player = &scene.world.Create("Player");
      player->AddComponent<PlayerEventHandler>();
      // The player gets a place of its own, while the fire is created without one, so the distance
      // check can tell which of the two the pickups lie beside.
      player->GetTransform().SetPosition({30, 0, 30});
    }
    // Of 45 units the slot takes 20; the 25 left over have to become one full stack of 20 and one
    // of 5.
    BurnableItemInteractable& fire = Restarted(WithInputCount(45));
    EXPECT_EQ(StationScene::Content(fire.InputHolder()), "Meat 20");
    EXPECT_EQ(scene.pocket->GetItemCount("Meat"), 0);
    const Vector3 near = player ? player->GetTransform().Position() : fire.GetTransform().Position();
    std::vector<int32_t> stacks;
    for (ItemPickup* pickup : scene.world->FindObjectsOfType<ItemPickup>()) {
      ASSERT_NE(pickup->ItemToAdd(), nullptr);
      EXPECT_EQ(pickup->ItemToAdd()->Name(), "Meat");
      EXPECT_LT(glm::distance(pickup->GetTransform().Position(), near), 2.f);
      stacks.push_back(pickup->ItemToAdd()->CurrentInStack());
      // Pickups left lying would be counted again in the second pass.
      pickup->Object().Destroy();
    }
    // Sorting makes the comparison independent of the order in which the world lists its pickups.
    std::sort(stacks.begin(), stacks.end());
    EXPECT_EQ(stacks, (std::vector<int32_t>{5, 20}));
    scene.world->Destroy(fire.Object());
    // The player has to go before the next pass, which checks the case where none is found.
    if (player) scene.world->Destroy(*player);
    scene.world.Step(1, 0);
  }
}

TEST_F(StationsTest, ARackComesBackWithTheBatchesOfTheTimeAway) {
  OneItemInteractable& rack = Rack();
  rack.InputHolder().SetItem(scene.Item("Hide", 3));
  scene.Run(10);
  OneItemDto record = rack.StorageRecord({"DryingRack", {}, {}});
  EXPECT_NEAR(record.elapsedTime, 10, 0.06);
  // The live value may be off by part of a frame; setting it to exactly 10 lets the result below
  // be checked to a thousandth.
  record.elapsedTime = 10;
  // 10 s done plus 55 s away make 65 s: two batches of 30 s and 5 s of the third.
  record.BackupTime -= static_cast<int64_t>(55 * 1e7);
  OneItemInteractable& back = Rack([&](OneItemInteractable& r) { r.RestoreData(StationRecordText(record)); });
  EXPECT_EQ(StationScene::Content(back.OutputHolder()), "Leather 2");
  EXPECT_EQ(StationScene::Content(back.InputHolder()), "Hide 1");
  EXPECT_TRUE(back.Processing());
  EXPECT_NEAR(back.ElapsedTime(), 5, 1e-3) << "the last batch goes on from 5 s";
}

// The anvil: the price and time of a repair follow the wear.
TEST_F(StationsTest, ARepairCostsAShareOfTheRecipeScaledByTheWear) {
  Anvil& anvil = scene.world.Create("Anvil").AddComponent<Anvil>();
  scene.world.Step(1, 0);
  const Recipe& recipe = *scene.db->FindItemByName("Axe")->Recipe();
  struct Case {
    float ratio;
    int32_t planks;
    int32_t ropes;
  };
  // The ratio is the durability left, so 0.9 is hardly worn and 0 is worn out. Needs are whole
  // units and do not simply follow the ratio: even at 0.9 one of each is asked, and at 0 it is 3
  // of the recipe's 4 Planks.
  for (const Case& c : {Case{0.5f, 2, 2}, Case{0.9f, 1, 1}, Case{0.f, 3, 2}}) {
    const auto items = anvil.CalculateRequiredItems(recipe, c.ratio);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Needs, c.planks) << c.ratio;
    EXPECT_EQ(items[1].Needs, c.ropes) << c.ratio;
  }
  auto axe = scene.Item("Axe");
  // `half` is a local copy of the property's value; changing it does nothing to the axe until
  // SetValue writes it back.
  ItemProperty::Float half = axe->GetPropertyValue("Durability")->Float();
  half.SetCurrent(5);
  axe->GetPropertyValue("Durability")->SetValue(ItemProperty::Type::Float, half);
  anvil.InputHolder().SetItem(axe);
  EXPECT_TRUE(anvil.InputItemReadyForRepair.Get());
  // The recipe takes 20 s and the axe has lost half its durability, 5 of 10, so the repair takes
  // 10 s.
  EXPECT_FLOAT_EQ(anvil.RequiredTime(), 10);
  EXPECT_FALSE(anvil.TryStartRepairing()) << "no planks or ropes yet";
  // A ratio of 0.5 asks for 2 Planks and 2 Ropes, so one Plank must be left over at the end.
  scene.pocket->TryAddItem("Plank", 3);
  scene.pocket->TryAddItem("Rope", 2);
  ASSERT_TRUE(anvil.TryStartRepairing());
  scene.Run(10.1f);
  EXPECT_EQ(StationScene::Content(anvil.ResultHolder()), "Axe 1");
  EXPECT_FLOAT_EQ(StationScene::Left(anvil.ResultHolder(), "Durability"), 10);
  EXPECT_EQ(scene.pocket->GetItemCount("Plank"), 1);
  EXPECT_EQ(scene.pocket->GetItemCount("Rope"), 0);
}

TEST_F(StationsTest, UsingUpTheMaterialsStopsARepairWhichGoesOnWhereItStood) {
  Anvil& anvil = scene.world.Create("Anvil").AddComponent<Anvil>();
  scene.world.Step(1, 0);
  auto axe = scene.Item("Axe");
  ItemProperty::Float half = axe->GetPropertyValue("Durability")->Float();
  half.SetCurrent(5);
  axe->GetPropertyValue("Durability")->SetValue(ItemProperty::Type::Float, half);
  anvil.InputHolder().SetItem(axe);
  scene.pocket->TryAddItem("Plank", 2);
  scene.pocket->TryAddItem("Rope", 2);
  ASSERT_TRUE(anvil.TryStartRepairing());
  scene.Run(4);
  // The repair checks its materials while it runs: they are still in the pocket after the start,
  // and one Plank fewer than the 2 needed stops it.
  scene.pocket->RemoveItems("Plank", 1);
  scene.Run(0.2f);
  EXPECT_FALSE(anvil.Repairing());
  EXPECT_NEAR(anvil.ElapsedTime(), 4, 0.15);
  // Taken off and put back, the same item goes on from there once the planks are back.
  anvil.InputHolder().SetItem(nullptr);
  anvil.InputHolder().SetItem(axe);
  // One Plank is enough to start again because the other was never taken.
  scene.pocket->TryAddItem("Plank", 1);
  ASSERT_TRUE(anvil.TryStartRepairing());
  // With about 4 s of the 10 s done, 6.1 s more finish the repair; starting over would leave the
  // result slot empty here.
  scene.Run(6.1f);
  EXPECT_EQ(StationScene::Content(anvil.ResultHolder()), "Axe 1");
}

// The anvil's record used to be written nowhere; now it brings back an interrupted repair.
TEST_F(StationsTest, AnAnvilComesBackWithItsRepairAndTheTimeAwayCountedIn) {
  AnvilDto record;
  record.objName = "Anvil";
  record.ItemToRepair = FloatPropertyItemDto("Axe", 1, "Durability", 5);
  record.elapsedTime = 6;
  // Saved 3 s before the scene's clock with 6 s done, so the first frame should find the repair at
  // 9 s of its 10.
  record.BackupTime = StationScene::Ticks(StationScene::T0 - 3);
  Anvil& anvil = scene.world.Create("Anvil").AddComponent<Anvil>();
  anvil.RestoreData(StationRecordText(record));
  scene.world.Step(1, 0);
  EXPECT_TRUE(anvil.Repairing());
  EXPECT_NEAR(anvil.ElapsedTime(), 9, 1e-3);
  // 0.8 s brings the repair to about 9.8 s, not yet done; the 0.4 s after that carry it past 10 s.
  scene.Run(0.8f);
  EXPECT_EQ(StationScene::Content(anvil.ResultHolder()), "-");
  scene.Run(0.4f);
  EXPECT_EQ(StationScene::Content(anvil.ResultHolder()), "Axe 1") << "about 1 s after its first frame";
  // With the clock before the saved time the repair resumes where it was, no further.
  record.BackupTime = StationScene::Ticks(StationScene::T0 + 600);
  Anvil& early = scene.world.Create("Anvil").AddComponent<Anvil>();
  early.RestoreData(StationRecordText(record));
  scene.world.Step(1, 0);
  EXPECT_NEAR(early.ElapsedTime(), 6, 1e-3);
  const AnvilDto saved = early.StorageRecord({"Anvil", {}, {}});
  ASSERT_TRUE(saved.ItemToRepair);
  // A repair under way is saved with the wear it started from: durability comes back when the
  // repair is finished, not bit by bit.
  EXPECT_FLOAT_EQ(saved.ItemToRepair->propertyValue, 5);
}

}  // namespace
}  // namespace drovanel
