/*
 * Checks the start state of the player's event hub and the values it reads from elsewhere. Level,
 * experience and name come from the static RpgData record, while the experience and learning
 * points of a level come from lists in the AppModel configuration, picked by the stored level.
 * Both sources outlive a single hub, so the fixture resets the record around each test and the
 * level tests fill or clear the lists themselves.
 */
#include "entities/PlayerEventHandler.h"

#include <gtest/gtest.h>

#include "app/AppModel.h"
#include "storage/LocalStorage.h"
#include "storage/PrefsStorage.h"
#include "storage/RpgData.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

class PlayerEventHandlerTest : public ::testing::Test {
 protected:
  PlayerEventHandlerTest() {
    // The in-memory backend goes in before the reset, so the record starts over on top of it and
    // not on stored preferences.
    LocalStorage::SetBackend(PrefsStorage::InMemory());
    RpgData::ResetForTests();
  }
  // Runs before the world member is destroyed, so the player object still exists while the record
  // is reset.
  ~PlayerEventHandlerTest() override { RpgData::ResetForTests(); }

  PlayerEventHandler& MakePlayer() { return world.Create("player").AddComponent<PlayerEventHandler>(); }

  testing::TestWorld world;
};

TEST_F(PlayerEventHandlerTest, ChannelsStartAsANewPlayer) {
  PlayerEventHandler& p = MakePlayer();
  EXPECT_EQ(p.Stamina.Get(), 100);
  EXPECT_EQ(p.Thirst.Get(), 100);
  EXPECT_EQ(p.Hunger.Get(), 100);
  EXPECT_EQ(p.MovementSpeedFactor.Get(), 1);
  EXPECT_EQ(p.Defense.Get(), 0);
  EXPECT_FALSE(p.IsStatsInited);
  EXPECT_FALSE(p.ViewLocked.Get());
  EXPECT_TRUE(p.IsGrounded.Get());
  EXPECT_FALSE(p.Sleep.Active());
  EXPECT_FALSE(p.Run.Active());
  EXPECT_EQ(p.EquippedItem.Get(), nullptr);
  EXPECT_EQ(p.RaycastData.Get(), nullptr);
  EXPECT_FALSE(p.AimTarget.Get().Id());
  EXPECT_TRUE(p.NearLadders.empty());
}

TEST_F(PlayerEventHandlerTest, UnguardedRequestsFollowTheirForm) {
  PlayerEventHandler& p = MakePlayer();
  EXPECT_TRUE(p.AttackOnce.Try());
  // Nothing is attached to these requests. The one without arguments succeeds, while the three
  // that carry arguments answer false.
  EXPECT_FALSE(p.IncreaseXp.Try(10));
  EXPECT_FALSE(p.AdditionalTool.Try("torch"));
  EXPECT_FALSE(p.ChangeEquippedItem.Try(nullptr, true));
}

TEST_F(PlayerEventHandlerTest, LevelExperienceAndNameComeFromThePlayerRecord) {
  PlayerEventHandler& p = MakePlayer();
  EXPECT_EQ(p.Level(), RpgData::STARTING_LEVEL);
  RpgData::PlayerLevel().Set(4);
  RpgData::XP().Set(120);
  RpgData::Name().Set("Mara");
  EXPECT_EQ(p.Level(), 4);
  EXPECT_EQ(p.XP(), 120);
  EXPECT_EQ(p.Name(), "Mara");
}

// Stored level -> experience needed and learning points granted, from the lists in force.
struct LevelCase {
  const char* name;
  int32_t level;
  int32_t xp;
  int32_t points;
};
class PlayerLevelTable : public PlayerEventHandlerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(PlayerLevelTable, EntriesOfTheStoredLevel) {
  InGameConfigDto& config = AppModel::GameState().InGameConfig();
  config.xpPerLevel = {149, 249, 379};
  config.learningPoints = {3, 2};
  PlayerEventHandler& p = MakePlayer();
  // The stored level counts from 1 and the lists from 0: level 2 reads index 1, giving 249 and 2.
  // Level 9 is past both ends and takes the last entries, 379 and 2; 0 and -5 read as level 1.
  RpgData::PlayerLevel().Set(GetParam().level);
  EXPECT_EQ(p.XpForCurrentLevel(), GetParam().xp);
  EXPECT_EQ(p.LearningPointsCurrentLevel(), GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayerLevelTable,
                         ::testing::Values(LevelCase{"First", 1, 149, 3}, LevelCase{"Second", 2, 249, 2},
                                           LevelCase{"BeyondThePointsListItsLast", 3, 379, 2},
                                           LevelCase{"BeyondBothLists", 9, 379, 2},
                                           LevelCase{"ZeroReadsAsOne", 0, 149, 3},
                                           LevelCase{"NegativeReadsAsOne", -5, 149, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerEventHandlerTest, EmptyLevelListsAnswerZero) {
  InGameConfigDto& config = AppModel::GameState().InGameConfig();
  config.xpPerLevel.clear();
  config.learningPoints.clear();
  PlayerEventHandler& p = MakePlayer();
  // An empty list has no last entry to fall back on, so the answer must be 0.
  EXPECT_EQ(p.XpForCurrentLevel(), 0);
  EXPECT_EQ(p.LearningPointsCurrentLevel(), 0);
}

}  // namespace
}  // namespace drovanel
