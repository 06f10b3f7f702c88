#include <gtest/gtest.h>

#include <vector>

#include "player/PlayerFixture.h"
#include "config/PlayerConfigDto.h"
#include "entities/StatDepleter.h"
#include "core/hub/Value.h"

namespace drovanel {
namespace {

// A depleter on its own: a stat, a health request whose approval the test decides, and a HUD
// that records the warnings.
class StatDepleterTest : public ::testing::Test {
 protected:
  StatDepleterTest() {
    displayer = &world.Create("HUD").AddComponent<testing::RecordingDisplayer>();
    health.SetTryer([this](const HealthEventData& data) {
      hits.push_back(data.Delta);
      return approve;
    });
    depleter.Init(DepletionDto{2, 5, 3});
    depleter.m_Type = StatMessageType::Thirst;
  }
  // Updates every half second for `seconds`.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.5f) {
      now += 0.5f;
      depleter.Update(0.5f, now, stat, health);
    }
  }

  testing::TestWorld world;
  testing::RecordingDisplayer* displayer = nullptr;
  StatDepleter depleter;
  FloatValue stat{100};
  Attempt<HealthEventData> health;
  std::vector<float> hits;
  bool approve = true;
  float now = 0;
};

TEST_F(StatDepleterTest, FallsAtItsRateAndStopsAtZero) {
  Run(10);
  EXPECT_FLOAT_EQ(stat.Get(), 80);
  Run(100);
  EXPECT_EQ(stat.Get(), 0);
}

TEST_F(StatDepleterTest, AnEmptyStatHurtsOncePerPeriodAndWarnsEveryThirdHitFromTheFirst) {
  stat.Set(0);
  Run(30);
  // Hits at 0.5, 4, 7.5 ... : more than 3 s apart.
  ASSERT_EQ(hits.size(), 9u);
  for (float delta : hits) EXPECT_EQ(delta, -5);
  EXPECT_EQ(displayer->statsMessages, (std::vector<int32_t>{1, 1, 1})) << "on hits 1, 4 and 7";
}

TEST_F(StatDepleterTest, ARefusedHitNeitherCountsNorWarns) {
  stat.Set(0);
  approve = false;
  Run(10);
  EXPECT_FALSE(hits.empty());
  EXPECT_TRUE(displayer->statsMessages.empty());
  EXPECT_EQ(depleter.m_TimesDamaged, 0);
}

TEST_F(StatDepleterTest, RefillingTheStatStartsANewRunOfHits) {
  stat.Set(0);
  Run(4);  // hits 1 and 2
  ASSERT_EQ(displayer->statsMessages.size(), 1u);
  stat.Set(50);
  Run(0.5f);
  EXPECT_EQ(depleter.m_TimesDamaged, 0);
  stat.Set(0);
  Run(4);  // one more hit, more than 3 s after the last
  EXPECT_EQ(hits.size(), 3u);
  EXPECT_EQ(displayer->statsMessages.size(), 2u) << "the first hit of the new run warns";
}

TEST_F(StatDepleterTest, InitKeepsTheDefaultsOfValuesThatAreNoRates) {
  StatDepleter fresh;
  EXPECT_FALSE(fresh.Init(DepletionDto{-1, 4, std::numeric_limits<float>::infinity()}));
  EXPECT_EQ(fresh.m_DepletionRate, 1);
  EXPECT_EQ(fresh.m_Damage, 4);
  EXPECT_EQ(fresh.m_DamagePeriod, 3);
}

}  // namespace
}  // namespace drovanel
