/*
 * Checks how PlayerStats restores and saves the player record, consumes items, sums up the defence
 * of worn clothing and turns experience into levels. Stored values, configuration changes and
 * helper components go in first, because Build() creates the player and runs the frame at whose
 * end the record is restored. After that the tests act through the player's hub or call
 * ConsumeFrom(), and read the outcome from the hub, RpgData, LocalStorage and the log. Items come
 * from a small database written out below, so the expected sums can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>

#include "player/PlayerFixture.h"
#include "app/AppModel.h"
#include "player/PlayerStats.h"
#include "core/IInventoryScreens.h"
#include "items/InventoryController.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/Slot.h"
#include "services/AnalyticsController.h"
#include "testkit/AnalyticsEvents.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"
#include "testkit/CaseName.h"
#include "testkit/RecordingSaves.h"

namespace drovanel {
namespace {

using testing::PlayerFixture;

// Fixed draws: every random range below is one number wide.
std::shared_ptr<const ItemDatabase> Food() {
  // The upper bound is exclusive: Water gives 30 thirst, Stew 25 hunger, -3 thirst and 10 health.
  // Bark has a hunger change but no Can Consume, and Scarf has no Defense, so they serve the cases
  // of an item that is refused and of clothing that adds nothing.
  ItemDatabaseLoader::Result result = ItemDatabaseLoader::LoadFromText(R"({"categories": [
    {"name": "Food", "items": [
      {"name": "Water", "stackSize": 5, "properties": [
        {"name": "Can Consume", "type": "None"},
        {"name": "Thirst Change", "type": "RandomInt", "min": 30, "max": 31}]},
      {"name": "Stew", "stackSize": 5, "properties": [
        {"name": "Can Consume", "type": "None"},
        {"name": "Hunger Change", "type": "RandomInt", "min": 25, "max": 26},
        {"name": "Thirst Change", "type": "RandomInt", "min": -3, "max": -2},
        {"name": "Health Change", "type": "RandomInt", "min": 10, "max": 11}]},
      {"name": "Bark", "stackSize": 5, "properties": [
        {"name": "Hunger Change", "type": "RandomInt", "min": 5, "max": 6}]}]},
    {"name": "Cloth", "items": [
      {"name": "Helmet", "properties": [{"name": "Defense", "type": "Int", "value": 3}]},
      {"name": "Boots", "properties": [{"name": "Defense", "type": "Int", "value": 2}]},
      {"name": "Scarf"}]}]})",
                                                                       "food.json");
  // An ASSERT needs a function returning void, so a load error is recorded as a failure here and
  // the result is handed on regardless.
  EXPECT_TRUE(result.Errors.empty()) << (result.Errors.empty() ? "" : result.Errors.front());
  return result.Database;
}

// A stand-in for the character screen: four cloth and four tool holders.
class FakeCharacter : public Component, public ICharacterEquipment {
 public:
  // The lists are public so that a test can dress the player directly. Setting a holder here sends
  // no EquipmentChanged; the test does that itself.
  FakeCharacter()
      : cloth(InventoryController::CreateListOfHolders(4)), tools(InventoryController::CreateListOfHolders(4)) {}
  const std::vector<std::shared_ptr<ItemHolder>>& ClothHolders() const override { return cloth; }
  const std::vector<std::shared_ptr<ItemHolder>>& ToolsHolders() const override { return tools; }
  bool UpdateMainTool(const std::shared_ptr<SavableItem>& tool, bool) override {
    tools[0]->SetItem(tool);
    return true;
  }
  std::vector<std::shared_ptr<ItemHolder>> cloth, tools;
};

class PlayerStatsTest : public PlayerFixture {
 protected:
  // The name must be one of those in Food(), since the lookup is dereferenced unchecked. Each call
  // makes a holder and a stack of its own, so using up one does not touch another.
  std::shared_ptr<ItemHolder> Holding(const char* name, int32_t count) {
    auto holder = std::make_shared<ItemHolder>();
    holder->SetItem(std::make_shared<SavableItem>(*db->FindItemByName(name), count));
    return holder;
  }
  std::shared_ptr<const ItemDatabase> db = Food();
};

// ---- the player record ----

TEST_F(PlayerStatsTest, TheStoredVitalsAreRestoredAtTheEndOfTheFirstFrame) {
  LocalStorage::SetFloat("ostrik_player_health", 40);
  LocalStorage::SetFloat("ostrik_player_thirst", 30);
  LocalStorage::SetFloat("ostrik_player_stamina", 20);
  LocalStorage::SetFloat("ostrik_player_hunger", 10);
  // The player is put together by hand because Build() would already run the first frame, and the
  // state before it is what the next checks look at. The members vitals and stats stay null in
  // this test.
  GameObject& object = world.Create("Player");
  player = &object.AddComponent<PlayerEventHandler>();
  object.AddComponent<PlayerVitals>();
  object.AddComponent<PlayerStats>();
  EXPECT_EQ(player->Health.Current(), 100) << "the configuration's maximum until then";
  EXPECT_FALSE(player->IsStatsInited);
  world.Step();
  EXPECT_TRUE(player->IsStatsInited);
  EXPECT_EQ(player->Health.Current(), 40);
  EXPECT_EQ(player->Thirst.Get(), 30);
  EXPECT_EQ(player->Stamina.Get(), 20);
  EXPECT_EQ(player->Hunger.Get(), 10);
}

TEST_F(PlayerStatsTest, ChangesAreWrittenBackOnceTheyAddUp) {
  Build();
  player->Health.SetCurrent(80);
  EXPECT_FLOAT_EQ(LocalStorage::GetFloat("ostrik_player_health", -1), 80);
  // The difference is taken from the stored value, not from the previous one: 79.8 is 0.2 away
  // from the stored 80 and is skipped, while 79.4 is only 0.4 below 79.8 but 0.6 below 80 and is
  // written. Small changes therefore add up instead of getting lost.
  player->Health.SetCurrent(79.8f);
  EXPECT_FLOAT_EQ(LocalStorage::GetFloat("ostrik_player_health", -1), 80) << "0.2 is not worth a write";
  player->Health.SetCurrent(79.4f);
  EXPECT_FLOAT_EQ(LocalStorage::GetFloat("ostrik_player_health", -1), 79.4f);
  player->Hunger.Set(50);
  EXPECT_FLOAT_EQ(LocalStorage::GetFloat("ostrik_player_hunger", -1), 50);
}

// Saved vitals that are not numbers or out of range are mended, each reported once.
TEST_F(PlayerStatsTest, BadStoredVitalsAreHeldInRangeOrReplacedAndReported) {
  testing::LogCapture log;
  // One kind of damage per vital: a text, a number above the range, one below it and a NaN.
  // Numbers move to the nearest bound, 150 to 100 and -5 to 0; what is no number becomes the
  // maximum.
  LocalStorage::SetString("ostrik_player_health", "lots");
  LocalStorage::SetFloat("ostrik_player_thirst", 150);
  LocalStorage::SetFloat("ostrik_player_stamina", -5);
  LocalStorage::SetFloat("ostrik_player_hunger", std::numeric_limits<float>::quiet_NaN());
  Build();
  EXPECT_EQ(player->Health.Current(), 100) << "a text is no health: the maximum";
  EXPECT_EQ(player->Thirst.Get(), 100);
  EXPECT_EQ(player->Stamina.Get(), 0);
  EXPECT_EQ(player->Hunger.Get(), 100);
  EXPECT_EQ(log.CountContaining("ostrik_player_health is not a number"), 1u);
  EXPECT_EQ(log.CountContaining("ostrik_player_thirst = 150 is outside"), 1u);
  EXPECT_EQ(log.CountContaining("ostrik_player_stamina = -5 is outside"), 1u);
  EXPECT_EQ(log.CountContaining("ostrik_player_hunger is not a number"), 1u);
  EXPECT_FLOAT_EQ(LocalStorage::GetFloat("ostrik_player_health", -1), 100) << "the mended value is saved";
  // Sixty more frames must add no report. The prefix matches all four messages, so the total stays
  // at 4.
  Run(1);
  EXPECT_EQ(log.CountContaining("ostrik_player_"), 4u) << "reported once, not every frame";
}

TEST_F(PlayerStatsTest, ALevelBelowOneBecomesTheFirstWithoutALevelUp) {
  testing::LogCapture log;
  LocalStorage::SetInt("ostrik_playerLevel", -3);
  // Going from -3 to 1 changes the level without earning it, so no learning points may be granted
  // on the way.
  Build();
  EXPECT_EQ(RpgData::PlayerLevel().Get(), 1);
  EXPECT_EQ(LocalStorage::GetInt("ostrik_playerLevel", 0), 1);
  EXPECT_EQ(RpgData::LearnPoints().Get(), 0) << "mending the level grants nothing";
  EXPECT_EQ(log.CountContaining("ostrik_playerLevel = -3"), 1u);
}

TEST_F(PlayerStatsTest, ExperienceStoredWiderThan32BitsIsHeldAtTheLargestValue) {
  testing::LogCapture log;
  // The largest 32-bit value is 2,147,483,647, far below this number. Cutting off the upper bits
  // would give an unrelated amount, so the value is held at the limit and saved that way.
  LocalStorage::SetLong("ostrik_player_xp", 99'999'999'999);
  // No level requirement: the experience just stays.
  AppModel::GameState().InGameConfig().xpPerLevel.clear();
  Build();
  EXPECT_EQ(RpgData::XP().Get(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(LocalStorage::GetInt("ostrik_player_xp", 0), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(log.CountContaining("does not fit a 32-bit"), 1u);
  // The sum would pass the 32-bit limit, so the gain has to be capped as well, not just the stored
  // value.
  player->IncreaseXp.Try(1000);
  EXPECT_EQ(RpgData::XP().Get(), std::numeric_limits<int32_t>::max()) << "a gain never wraps round";
}

// ---- consumption ----

TEST_F(PlayerStatsTest, DrinkingAddsThirstWithoutClampingAndUsesOneUnit) {
  Build();
  player->Thirst.Set(90);
  auto water = Holding("Water", 3);
  EXPECT_TRUE(stats->ConsumeFrom(*water));
  EXPECT_EQ(player->Thirst.Get(), 120) << "the next thirst update brings it back to 100";
  EXPECT_EQ(water->CurrentItem()->CurrentInStack(), 2);
  // Vitals update every half second, so 0.6 s is sure to include the update that brings 120 back
  // within range.
  Run(0.6f);
  EXPECT_LE(player->Thirst.Get(), 100);
}

TEST_F(PlayerStatsTest, EatingAppliesEveryChangeAndStillUsesTheItemAtFullHealth) {
  Build();
  player->Hunger.Set(50);
  auto stew = Holding("Stew", 1);
  bool told = false;
  EXPECT_TRUE(stats->ConsumeFrom(*stew, [&] { told = true; }));
  // Traced from the database: 50 + 25 = 75 hunger and 100 - 3 = 97 thirst. Exact equality holds
  // because the one frame run by Build() has not lowered thirst yet.
  EXPECT_EQ(player->Hunger.Get(), 75);
  EXPECT_EQ(player->Thirst.Get(), 97);
  EXPECT_EQ(player->Health.Current(), 100) << "healing at full health is refused";
  // A used-up stack stays in its holder with a count of 0, so it can still be read here.
  EXPECT_EQ(stew->CurrentItem()->CurrentInStack(), 0) << "used up all the same";
  EXPECT_TRUE(told);
}

TEST_F(PlayerStatsTest, TheHealthChangeGoesThroughTheVitals) {
  Build();
  player->Health.SetCurrent(50);
  player->Defense.Set(50);
  auto stew = Holding("Stew", 1);
  EXPECT_TRUE(stats->ConsumeFrom(*stew));
  // Consumption sends its health change through the same request as damage. Healing meets the
  // defence but not the resistance: 50 + 10 * 0.5 = 55.
  EXPECT_FLOAT_EQ(player->Health.Current(), 55) << "10, halved by the defence";
}

TEST_F(PlayerStatsTest, ASecondConsumptionWithinATenthOfASecondIsRefused) {
  Build();
  auto water = Holding("Water", 5);
  ASSERT_TRUE(stats->ConsumeFrom(*water));
  world.Step(3);  // 0.05 s
  EXPECT_FALSE(stats->ConsumeFrom(*water));
  EXPECT_EQ(water->CurrentItem()->CurrentInStack(), 4) << "a refused consumption leaves the item";
  // Seven frames after the first drink but just four (0.067 s) after the refused one. That this
  // attempt succeeds shows that a refusal does not start the waiting time anew.
  world.Step(4);  // 0.117 s after the first
  EXPECT_TRUE(stats->ConsumeFrom(*water));
  EXPECT_EQ(water->CurrentItem()->CurrentInStack(), 3);
}

TEST_F(PlayerStatsTest, AnItemThatCannotBeConsumedIsLeftAlone) {
  Build();
  player->Hunger.Set(50);
  auto bark = Holding("Bark", 2);
  // The hunger change alone does not make an item edible; without Can Consume neither the vital
  // nor the stack may change.
  EXPECT_FALSE(stats->ConsumeFrom(*bark));
  EXPECT_EQ(player->Hunger.Get(), 50);
  EXPECT_EQ(bark->CurrentItem()->CurrentInStack(), 2);
  ItemHolder empty;
  EXPECT_FALSE(stats->ConsumeFrom(empty));
}

TEST_F(PlayerStatsTest, TheConsumeRequestOfTheHubConsumesTheSlotsItem) {
  Build();
  player->Thirst.Set(50);
  GameObject& slotObject = world.Create("Slot");
  auto& slot = slotObject.AddComponent<Slot>();
  auto water = Holding("Water", 2);
  slot.LinkWithHolder(water);
  EXPECT_TRUE(player->ConsumeItem.Try(Ref<Slot>(&slot)));
  EXPECT_EQ(player->Thirst.Get(), 80);
  EXPECT_EQ(water->CurrentItem()->CurrentInStack(), 1);
  EXPECT_FALSE(player->ConsumeItem.Try(Ref<Slot>())) << "no slot, nothing to consume";
}

// ---- defence ----

TEST_F(PlayerStatsTest, DefenceIsTheSumOfTheWornClothing) {
  // The character screen and the inventory exist before Build(), so the player can find them at
  // the start and count the helmet already worn, with no event sent.
  GameObject& screens = world.Create("Screens");
  auto& character = screens.AddComponent<FakeCharacter>();
  auto& inventory = world.Create("Inventory").AddComponent<InventoryController>();
  inventory.SetDatabase(db);
  character.cloth[0]->SetItem(std::make_shared<SavableItem>(*db->FindItemByName("Helmet"), 1));
  Build();
  EXPECT_EQ(player->Defense.Get(), 3);
  character.cloth[3]->SetItem(std::make_shared<SavableItem>(*db->FindItemByName("Boots"), 1));
  character.cloth[1]->SetItem(std::make_shared<SavableItem>(*db->FindItemByName("Scarf"), 1));
  // One event for the boots is enough to count the whole outfit: 3 + 2 + 0 for the scarf, which
  // has no Defense, gives 5.
  inventory.EquipmentChanged.Send(*character.cloth[3]);
  EXPECT_EQ(player->Defense.Get(), 5);
  character.cloth[0]->SetItem(nullptr);
  // The holder passed along is already empty, so the sum over what is still worn has to show the
  // loss: 5 - 3 = 2.
  inventory.EquipmentChanged.Send(*character.cloth[0]);
  EXPECT_EQ(player->Defense.Get(), 2);
}

// ---- experience and levels (default table: 149, 249, 379 ...; learning points 3, 2, 1 ...) ----

TEST_F(PlayerStatsTest, ExperienceUpToTheRequirementDoesNotLevelUpAndOneMoreDoes) {
  LocalStorage::SetInt("ostrik_player_xp", 140);
  Build();
  player->Hunger.Set(20);
  // The requirement has to be exceeded, not just met: 140 + 9 = 149 stays at level 1, and one more
  // makes 150, which leaves 150 - 149 = 1.
  ASSERT_TRUE(player->IncreaseXp.Try(9));
  EXPECT_EQ(RpgData::XP().Get(), 149);
  EXPECT_EQ(RpgData::PlayerLevel().Get(), 1);
  ASSERT_TRUE(player->IncreaseXp.Try(1));
  EXPECT_EQ(RpgData::PlayerLevel().Get(), 2);
  EXPECT_EQ(RpgData::XP().Get(), 1) << "the surplus carries into level 2";
  // The table is read at the level just reached: its second entry, 2, counts here, and the 3 of
  // level 1 is not granted.
  EXPECT_EQ(RpgData::LearnPoints().Get(), 2) << "the points of level 2";
  EXPECT_EQ(RpgData::TotalLearnPoints().Get(), 2);
  EXPECT_EQ(player->Hunger.Get(), 100) << "a level-up refills the vitals";
  EXPECT_EQ(LocalStorage::GetInt("ostrik_playerLevel", 0), 2);
  // The level-up is one parseable JSON line of the data folder's analytics file.
  ASSERT_TRUE(testing::FlushAppAnalytics());
  const std::vector<json::Json> lines = testing::ReadAnalyticsLines(world.DataDir());
  // Guards the access to the last two lines. Their order is fixed: CurrentLevel_2 comes first,
  // then level_up.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2]["name"], "CurrentLevel_2");
  const json::Json& levelUp = lines.back();
  ASSERT_TRUE(levelUp.is_object()) << "not a JSON line";
  EXPECT_EQ(levelUp["name"], "level_up");
  EXPECT_EQ(levelUp["params"], json::Json::parse(R"({"level": 2})"));
  EXPECT_TRUE(levelUp["time"].is_string());
  EXPECT_EQ(levelUp["run"].get<std::string>().size(), 16u);
}

// A level is lasting progress: each level-up asks for a commit, experience alone does not.
TEST_F(PlayerStatsTest, EveryLevelUpAsksForASave) {
  // Created before Build() so that it is in place when the player starts. It tells saves asked for
  // in requested from immediate ones in now, and a level-up must use the first kind.
  auto& saves = world.Create("Saves").AddComponent<testing::RecordingSaves>();
  Build();
  // 100 is below the 149 needed. The next gain makes 500 in all: 500 - 149 = 351 reaches level 2
  // and 351 - 249 = 102 reaches level 3, hence two requests.
  ASSERT_TRUE(player->IncreaseXp.Try(100));
  EXPECT_TRUE(saves.requested.empty());
  ASSERT_TRUE(player->IncreaseXp.Try(400));  // 149 to level 2, 249 to level 3
  EXPECT_EQ(saves.requested, (std::vector<std::string>{"level-up", "level-up"}));
  EXPECT_TRUE(saves.now.empty());
}

TEST_F(PlayerStatsTest, OneLargeGainClimbsSeveralLevels) {
  Build();
  ASSERT_TRUE(player->IncreaseXp.Try(500));  // 149 to level 2, 249 to level 3, 102 left
  EXPECT_EQ(RpgData::PlayerLevel().Get(), 3);
  EXPECT_EQ(RpgData::XP().Get(), 102);
  // Level 2 grants 2 points and level 3 grants 1; no level is skipped when one gain passes
  // several.
  EXPECT_EQ(RpgData::LearnPoints().Get(), 2 + 1);
}

// While a boost runs each surplus is boosted again when it is carried over.
struct BoostCase {
  const char* what;
  // A negative value puts the end in the past, so the boost no longer counts.
  double boostEndsIn;  // seconds from now
  int32_t storedXp, gain, level, xp;
};
class PlayerStatsBoostTest : public PlayerFixture, public ::testing::WithParamInterface<BoostCase> {};

TEST_P(PlayerStatsBoostTest, ABoostMultipliesTheGainAndEverySurplus) {
  const BoostCase& c = GetParam();
  LocalStorage::SetInt("ostrik_player_xp", c.storedXp);
  LocalStorage::SetFloat("ostrik_player_xp_boost_factor", 2);
  // The end is set on the world's own clock, not the real one, because that is the time the boost
  // is compared with in the game.
  RpgData::SetXpBoostExpiredDate(DateTime::FromUnixSeconds(world->GetClock().UtcNowSeconds() + c.boostEndsIn));
  Build();
  ASSERT_TRUE(player->IncreaseXp.Try(c.gain));
  EXPECT_EQ(RpgData::PlayerLevel().Get(), c.level);
  EXPECT_EQ(RpgData::XP().Get(), c.xp);
}

// In the first case the gain of 10 counts as 20: 140 + 20 = 160 is 11 over 149, and carrying that
// over doubles it to 22. Without a boost the same gain leaves 150 - 149 = 1. Below the requirement
// there is no surplus, so the gain is doubled just once, to 20.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerStatsBoostTest,
                         ::testing::Values(BoostCase{"crossing a level", 3600, 140, 10, 2, 2 * (140 + 20 - 149)},
                                           BoostCase{"below the requirement", 3600, 0, 10, 1, 20},
                                           BoostCase{"after the boost ended", -1, 140, 10, 2, 1}),
                         [](const auto& info) { return testing::CaseName(info.param.what); });

class PlayerStatsRequirementTest : public PlayerFixture, public ::testing::WithParamInterface<std::vector<int32_t>> {};

TEST_P(PlayerStatsRequirementTest, ARequirementOfZeroOrLessNeverLevelsUp) {
  AppModel::GameState().InGameConfig().xpPerLevel = GetParam();
  Build();
  // With a requirement of 0, 50 would exceed it and subtracting nothing would level up again and
  // again. Such an entry, or a missing one, therefore means that no level can be reached.
  ASSERT_TRUE(player->IncreaseXp.Try(50));
  EXPECT_EQ(RpgData::PlayerLevel().Get(), 1);
  EXPECT_EQ(RpgData::XP().Get(), 50);
  ASSERT_TRUE(player->IncreaseXp.Try(50));
  EXPECT_EQ(RpgData::XP().Get(), 100);
}

// In the last table the entry of level 1 is -5, so the valid 10 behind it must not come into play.
INSTANTIATE_TEST_SUITE_P(Tables, PlayerStatsRequirementTest,
                         ::testing::Values(std::vector<int32_t>{}, std::vector<int32_t>{0},
                                           std::vector<int32_t>{-5, 10}),
                         [](const auto& info) {
                           // Test names allow no minus sign, so -5 becomes minus5 and the last
                           // table is named Requirements_minus5_10. An empty table would leave the
                           // bare prefix, hence its own name.
                           std::string name = "Requirements";
                           for (int32_t xp : info.param) name += (xp < 0 ? "_minus" : "_") + std::to_string(std::abs(xp));
                           return info.param.empty() ? std::string("NoRequirements") : name;
                         });

// A failure while the level-up is announced must not leave the old level with the spent
// experience: the next gain would level up again.
TEST_F(PlayerStatsTest, AFailingLevelListenerDoesNotRepeatTheLevelUp) {
  testing::LogCapture log;
  LocalStorage::SetInt("ostrik_player_xp", 149);
  Build();
  bool thrown = false;
  // Added after Build(), so restoring the record does not set it off. The flag is set before the
  // throw, so the listener fails just once and later changes pass.
  RpgData::PlayerLevel().AddChangeListener([&] {
    if (!thrown) {
      thrown = true;
      throw std::runtime_error("level screen broke");
    }
  });
  // The request still succeeds: the exception is caught and logged, and both the level and the
  // remaining experience are in place.
  EXPECT_TRUE(player->IncreaseXp.Try(1));
  EXPECT_TRUE(thrown);
  EXPECT_EQ(RpgData::PlayerLevel().Get(), 2);
  EXPECT_EQ(RpgData::XP().Get(), 1);
  EXPECT_EQ(log.CountContaining("level screen broke"), 1u);
  EXPECT_TRUE(player->IncreaseXp.Try(1));
  // Had the spent experience stayed at 150, this gain would have raised the level a second time.
  EXPECT_EQ(RpgData::PlayerLevel().Get(), 2);
  EXPECT_EQ(RpgData::XP().Get(), 2);
}

TEST_F(PlayerStatsTest, ABoostedChainThatWouldNeverEndStopsAndKeepsTheRest) {
  testing::LogCapture log;
  RpgData::BoostFactor().Set(3);
  RpgData::SetXpBoostExpiredDate(DateTime::FromUnixSeconds(world->GetClock().UtcNowSeconds() + 60));
  Build();
  // The gain counts as 15000. Carrying over gives (15000 - 149) * 3 = 44553, then (44553 - 249) *
  // 3 = 132912, growing at each level. A surplus shrinks only below one and a half times the
  // requirement, so the limit per gain is what ends the chain.
  ASSERT_TRUE(player->IncreaseXp.Try(5000));  // each surplus tripled outgrows the 1999 needed
  EXPECT_EQ(RpgData::PlayerLevel().Get(), 1 + PlayerStats::MAX_LEVEL_UPS_PER_GAIN);
  // The rest stays above the requirement on purpose: stopping at the limit must not throw
  // experience away.
  EXPECT_GT(RpgData::XP().Get(), 1999);
  EXPECT_EQ(log.CountContaining("levels; the remaining"), 1u);
}

}  // namespace
}  // namespace drovanel
