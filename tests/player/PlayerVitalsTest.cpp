/*
 * Checks how PlayerVitals changes health, stamina, thirst and hunger over time and on request.
 * Configuration changes go in before Build(), since the vitals read their rates when the player
 * starts. The tests then set a vital or trigger an activity on the hub, run frames of 1/60 s and
 * compare the result with the configured rate. Tolerances cover a frame or one half-second update,
 * so changing a rate or the update interval means reworking the expected numbers.
 */
#include <gtest/gtest.h>

#include "player/PlayerFixture.h"
#include "app/AppModel.h"
#include "player/PlayerVitals.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::PlayerFixture;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PlayerVitalsTest : public PlayerFixture {};

// Pins the shipped numbers that the tests below calculate with, so a changed configuration shows
// up here first.
TEST_F(PlayerVitalsTest, TakesItsRatesFromTheConfiguration) {
  Build();
  EXPECT_FLOAT_EQ(vitals->StaminaDepletionRate(), 2.5f);
  EXPECT_FALSE(vitals->HealthRegeneration().m_Enabled);
  EXPECT_FLOAT_EQ(vitals->StaminaRegeneration().m_Pause, 7);
  EXPECT_FLOAT_EQ(vitals->StaminaRegeneration().m_Speed, 4);
  EXPECT_FLOAT_EQ(vitals->ThirstDepletion().m_DepletionRate, 0.128f);
  EXPECT_FLOAT_EQ(vitals->ThirstDepletion().m_DamagePeriod, 8);
  EXPECT_FLOAT_EQ(vitals->HungerDepletion().m_DepletionRate, 0.151f);
  EXPECT_FLOAT_EQ(vitals->HungerDepletion().m_DamagePeriod, 5);
  EXPECT_EQ(vitals->ThirstDepletion().m_Type, StatMessageType::Thirst);
  EXPECT_EQ(vitals->HungerDepletion().m_Type, StatMessageType::Hunger);
}

// Damage and healing go through the clothing's defence and then the resistance (damage only).
TEST_F(PlayerVitalsTest, DefenceAndResistanceScaleTheChange) {
  struct Case {
    int32_t defense;
    float start;
    float delta;
    float expected;
  };
  // The third case in numbers: 50 * 0.86 = 43 passes the defence, 43 * 0.9 = 38.7 passes the
  // resistance, and 61.3 is left.
  const Case cases[] = {
      {20, 100, -10, 100 - 10 * 0.8f * 0.9f},  // 7.2 taken
      {0, 100, -10, 91},
      {14, 100, -50, 100 - 50 * 0.86f * 0.9f},
      {20, 50, 10, 58},      // healing is scaled by the defence too, not by the resistance
      {250, 100, -40, 100},  // defence beyond 100 blocks everything, it never heals
  };
  Build();
  for (const Case& c : cases) {
    // Setting the value directly bypasses both factors and undoes the previous case, so the cases
    // do not depend on their order.
    player->Health.SetCurrent(c.start);
    player->Defense.Set(c.defense);
    player->ChangeHealth.Try(HealthEventData(c.delta));
    EXPECT_NEAR(player->Health.Current(), c.expected, 1e-4) << "defence " << c.defense << ", change " << c.delta;
  }
}

TEST_F(PlayerVitalsTest, HealthStaysWithinItsBoundsAndTheDeadStayDead) {
  Build();
  EXPECT_FALSE(player->ChangeHealth.Try(HealthEventData(5))) << "no healing at full health";
  // 500 * 0.9 = 450 is more than the 100 there is, so health stops at 0 instead of going negative.
  // From then on healing and damage are both refused.
  EXPECT_TRUE(player->ChangeHealth.Try(HealthEventData(-500)));
  EXPECT_EQ(player->Health.Current(), 0);
  EXPECT_FALSE(player->ChangeHealth.Try(HealthEventData(20)));
  EXPECT_FALSE(player->ChangeHealth.Try(HealthEventData(-20)));
  EXPECT_EQ(player->Health.Current(), 0);
}

TEST_F(PlayerVitalsTest, StaminaRefillsSevenSecondsAfterRunningStopsAtFourPerSecond) {
  Build();
  player->Run.ForceStart();
  // The fixture's Run() lets time pass, while player->Run is the running activity. Two seconds
  // cost 5 stamina, and the tolerance of 0.05 is a little over one frame's worth (2.5 / 60 =
  // 0.042).
  Run(2);
  EXPECT_NEAR(player->Stamina.Get(), 100 - 2.5f * 2, 0.05f);
  player->Run.ForceStop();
  const float afterRun = player->Stamina.Get();
  Run(6.9f);
  EXPECT_FLOAT_EQ(player->Stamina.Get(), afterRun) << "still paused";
  // Together with the 6.9 s before, the first 0.1 s completes the pause of 7 s; the remaining
  // second refills 4.
  Run(0.1f + 1.0f);
  EXPECT_NEAR(player->Stamina.Get(), afterRun + 4, 0.1f) << "one second of refill";
  Run(5);
  EXPECT_EQ(player->Stamina.Get(), 100) << "never above 100";
}

TEST_F(PlayerVitalsTest, AJumpTakesFifteenStaminaAndNeverBelowZero) {
  Build();
  player->Jump.ForceStart();
  EXPECT_FLOAT_EQ(player->Stamina.Get(), 85);
  player->Jump.ForceStop();
  // Less than the 15 a jump costs: the jump still happens and takes what is there.
  player->Stamina.Set(10);
  player->Jump.ForceStart();
  EXPECT_EQ(player->Stamina.Get(), 0);
}

TEST_F(PlayerVitalsTest, ThirstAndHungerFallAtTheConfiguredRates) {
  Build();
  // Time is read from the clock, because Build() has already run a frame. After 60 s thirst should
  // be near 100 - 7.68 = 92.32 and hunger near 100 - 9.06 = 90.94.
  const float start = Now();
  Run(60);
  const float elapsed = Now() - start;
  // Updates come every half second: at most one interval is still pending.
  EXPECT_NEAR(player->Thirst.Get(), 100 - 0.128f * elapsed, 0.128f * 0.5f + 1e-3f);
  EXPECT_NEAR(player->Hunger.Get(), 100 - 0.151f * elapsed, 0.151f * 0.5f + 1e-3f);
  // Bounds the delay from the other side: at least the time up to the last half second must have
  // been taken off.
  EXPECT_LT(player->Thirst.Get(), 100 - 0.128f * (elapsed - 0.5f) + 1e-3f);
}

// An empty thirst hurts at most every 8 s and warns on the first, fourth and seventh hit.
TEST_F(PlayerVitalsTest, EmptyThirstHurtsEveryEightSecondsAndWarnsOnHitsOneFourSeven) {
  Build();
  player->Thirst.Set(0);
  std::vector<float> hitTimes;
  std::vector<size_t> warnedOnHit;
  // Healing also reaches this listener, so the sign of the change picks out the hits.
  player->Health.AddChangeListener([&](float delta) {
    if (delta < 0) hitTimes.push_back(Now());
  });
  size_t warnings = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    world.Step();
    // Compared after each frame, so a new warning is matched with the number of hits so far,
    // including one from the same frame.
    if (displayer->statsMessages.size() != warnings) {
      warnings = displayer->statsMessages.size();
      warnedOnHit.push_back(hitTimes.size());
    }
  }
  ASSERT_GE(hitTimes.size(), 7u);
  for (size_t i = 1; i < hitTimes.size(); ++i) EXPECT_GT(hitTimes[i] - hitTimes[i - 1], 8.f);
  // 8 s of waiting, up to 0.5 s until the next update, and a little slack for the frames.
  for (size_t i = 1; i < hitTimes.size(); ++i) EXPECT_LT(hitTimes[i] - hitTimes[i - 1], 8.6f);
  // Each hit of 1 is reduced by the resistance to 0.9, as ordinary damage is.
  EXPECT_NEAR(player->Health.Current(), 100 - 0.9f * static_cast<float>(hitTimes.size()), 1e-3);
  // The next warning would come with hit 10, at least 72 s after the first and so beyond the 60 s
  // run here.
  EXPECT_EQ(warnedOnHit, (std::vector<size_t>{1, 4, 7}));
  for (int32_t type : displayer->statsMessages) EXPECT_EQ(type, static_cast<int32_t>(StatMessageType::Thirst));
}

TEST_F(PlayerVitalsTest, EmptyHungerHurtsEveryFiveSeconds) {
  Build();
  player->Hunger.Set(0);
  std::vector<float> hitTimes;
  player->Health.AddChangeListener([&](float delta) {
    if (delta < 0) hitTimes.push_back(Now());
  });
  Run(31);
  ASSERT_EQ(hitTimes.size(), 6u);
  for (size_t i = 1; i < hitTimes.size(); ++i) EXPECT_GT(hitTimes[i] - hitTimes[i - 1], 5.f);
  ASSERT_FALSE(displayer->statsMessages.empty());
  EXPECT_EQ(displayer->statsMessages.front(), static_cast<int32_t>(StatMessageType::Hunger));
}

TEST_F(PlayerVitalsTest, HealthRegenerationWaitsItsPauseAfterDamage) {
  // The shipped configuration has this switched off, so the test enables it with a pause of 10 s
  // and 1 health per second.
  AppModel::GameState().PlayerConfig().healthRegeneration = RegenerationDto{true, 10, 1};
  Build();
  ASSERT_TRUE(player->ChangeHealth.Try(HealthEventData(-20)));
  const float hurt = player->Health.Current();
  Run(9.9f);
  EXPECT_FLOAT_EQ(player->Health.Current(), hurt);
  // Brings the total to 12 s, 2 s past the pause, which gives 2 health.
  Run(2.1f);
  EXPECT_NEAR(player->Health.Current(), hurt + 2, 0.05f);
}

TEST_F(PlayerVitalsTest, WakingUpHealsAHundredWithinTheMaximum) {
  Build();
  player->Health.SetCurrent(30);
  player->Sleep.ForceStart();
  player->Sleep.ForceStop();
  // 30 + 100 would be 130; the maximum holds it at 100.
  EXPECT_EQ(player->Health.Current(), 100);
}

// A configuration without the four records still gives vitals that work: the built-in values.
TEST_F(PlayerVitalsTest, MissingRecordsFallBackToTheBuiltInValuesAndAreReported) {
  testing::LogCapture log;
  PlayerConfigDto& config = AppModel::GameState().PlayerConfig();
  config.thirstDepletion.reset();
  config.hungerDepletion.reset();
  config.staminaRegeneration.reset();
  config.healthRegeneration.reset();
  Build();
  EXPECT_FLOAT_EQ(vitals->ThirstDepletion().m_DepletionRate, 0.128f);
  EXPECT_FLOAT_EQ(vitals->HungerDepletion().m_Damage, 1);
  EXPECT_FLOAT_EQ(vitals->StaminaRegeneration().m_Speed, 4);
  EXPECT_EQ(log.CountContaining("thirstDepletion is missing"), 1u);
  EXPECT_EQ(log.CountContaining("healthRegeneration is missing"), 1u);
  // The built-in rates have to take effect, not just be readable.
  Run(2);
  EXPECT_LT(player->Thirst.Get(), 100);
}

TEST_F(PlayerVitalsTest, ARecordWithNumbersOutOfRangeKeepsThoseDefaults) {
  testing::LogCapture log;
  // The rate is negative and the damage is no number, so both are replaced, while the valid period
  // of 8 is kept. The rate becomes 1, not the 0.128 used when the whole record is missing. Two bad
  // fields still give a single report for the record.
  AppModel::GameState().PlayerConfig().thirstDepletion = DepletionDto{-3, std::numeric_limits<float>::quiet_NaN(), 8};
  Build();
  EXPECT_FLOAT_EQ(vitals->ThirstDepletion().m_DepletionRate, 1) << "the field's default";
  EXPECT_FLOAT_EQ(vitals->ThirstDepletion().m_Damage, 3);
  EXPECT_FLOAT_EQ(vitals->ThirstDepletion().m_DamagePeriod, 8);
  EXPECT_EQ(log.CountContaining("thirstDepletion holds a value"), 1u);
}

}  // namespace
}  // namespace drovanel
