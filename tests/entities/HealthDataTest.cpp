/*
 * Checks how a health value reports its changes. Each test builds its own HealthData, so no value
 * or listener carries over. Listeners get the signed difference, and only when the current value
 * really changes; setting the maximum also fills the current value, without a call.
 */
#include "entities/HealthData.h"

#include <gtest/gtest.h>

#include <vector>

namespace drovanel {
namespace {

TEST(HealthData, ChangeTellsListenersTheDifference) {
  HealthData health;
  health.SetMaxHealth(100);
  std::vector<float> deltas;
  health.AddChangeListener([&](float d) { deltas.push_back(d); });
  health.SetCurrent(70);
  health.SetCurrent(70);  // no change, nobody told
  health.SetCurrent(85);
  // 100 to 70 gives -30 and 70 to 85 gives 15; the repeated 70 leaves no entry.
  EXPECT_EQ(deltas, (std::vector<float>{-30, 15}));
  EXPECT_FLOAT_EQ(health.Ratio(), 0.85f);
}

TEST(HealthData, SettingTheMaximumRefillsSilently) {
  HealthData health;
  health.SetMaxHealth(100);
  health.SetCurrent(10);
  int told = 0;
  health.AddChangeListener([&](float) { ++told; });
  health.SetMaxHealth(250);
  EXPECT_EQ(health.MaxHealth(), 250);
  EXPECT_EQ(health.Current(), 250);
  EXPECT_EQ(told, 0);
}

TEST(HealthData, ListenersSeeTheNewCurrentValue) {
  HealthData health;
  health.SetMaxHealth(50);
  float seen = -1;
  health.AddChangeListener([&](float) { seen = health.Current(); });
  health.SetCurrent(20);
  EXPECT_EQ(seen, 20);
}

TEST(HealthData, RemovedListenerIsNotTold) {
  HealthData health;
  int told = 0;
  const ListenerId id = health.AddChangeListener([&](float) { ++told; });
  health.RemoveChangeListener(id);
  health.SetCurrent(1);
  EXPECT_EQ(told, 0);
}

}  // namespace
}  // namespace drovanel
