/*
 * Checks the hub through which an entity's components talk: its values are readable at once, and a
 * health change goes to one guard that approves and applies it, and to the listeners.
 */
#include "entities/EntityEventHandler.h"

#include <gtest/gtest.h>

#include <vector>

#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

TEST(EntityEventHandler, ChannelsExistAsSoonAsTheHubIsAdded) {
  testing::TestWorld world;
  auto& hub = world.Create("creature").AddComponent<EntityEventHandler>();
  EXPECT_TRUE(hub.IsGrounded.Get());
  EXPECT_EQ(hub.Velocity.Get(), Vector3(0.0f));
  // Nobody guards health yet: a change with an argument is refused.
  EXPECT_FALSE(hub.ChangeHealth.HasTryer());
  // Without a tryer the attempt fails, so no such health change can slip through before vitals are
  // attached.
  EXPECT_FALSE(hub.ChangeHealth.Try(HealthEventData(-10)));
}

TEST(EntityEventHandler, ChangeHealthCarriesTheEventToTheVitalsAndListeners) {
  testing::TestWorld world;
  GameObject& attacker = world.Create("attacker");
  auto& attackerHub = attacker.AddComponent<EntityEventHandler>();
  auto& hub = world.Create("creature").AddComponent<EntityEventHandler>();
  // This tryer plays the part of the vitals and applies the whole change: 100 - 25 = 75.
  hub.ChangeHealth.SetTryer([&](const HealthEventData& e) {
    hub.Health.SetCurrent(hub.Health.Current() + e.Delta);
    return true;
  });
  std::vector<float> heard;
  hub.ChangeHealth.AddListener([&](const HealthEventData& e) {
    heard.push_back(e.Delta);
    EXPECT_EQ(e.Damager.Get(), &attackerHub);
  });
  EXPECT_TRUE(hub.ChangeHealth.Try(HealthEventData(-25, &attackerHub, Vector3(1, 2, 3))));
  EXPECT_EQ(hub.Health.Current(), 75);
  EXPECT_EQ(heard, (std::vector<float>{-25}));
}

}  // namespace
}  // namespace drovanel
