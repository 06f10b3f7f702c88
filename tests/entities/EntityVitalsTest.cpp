/*
 * Checks how a creature's vitals answer a landing and a blow. Both arrive as messages on its hub;
 * the vitals turn them into lost health and sounds, which the tests read back from the hub and
 * from the audio system's list of played sounds.
 */
#include <gtest/gtest.h>

#include "entities/EntityEventHandler.h"
#include "entities/EntityVitals.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/SceneManager.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// A creature built from scene data, with sounds for falls and screams.
class EntityVitalsTest : public ::testing::Test {
 protected:
  EntityVitalsTest() {
    // The list is static and outlives each test, so sounds from an earlier one would spoil the
    // counts.
    AudioSystem::ClearPlayed();
    const auto roots = world->Scenes().BuildFromText(R"({"objects": [
      {"id": "dodo", "name": "Dodo", "components": [
        {"type": "EntityEventHandler"},
        {"type": "AudioSource", "fields": {"playOnAwake": false}},
        {"type": "EntityVitals", "fields": {
          "m_AudioSource": {"ref": "dodo"}, "m_Resistance": 0, "m_TimeBetweenScreams": 1,
          "m_HurtAudio": {"m_Sounds": ["test/scream"]}, "m_FallDamageAudio": {"m_Sounds": ["test/thud"]}}}]}]})",
                                                     "dodo.json");
    EXPECT_EQ(roots.size(), 1u);
    // A failed build leaves entity null, and each test stops on that before using it.
    entity = roots.empty() ? nullptr : roots.front()->GetComponent<EntityEventHandler>();
    world.Step();
  }
  size_t Played(const std::string& clip) const {
    size_t n = 0;
    for (const PlayedSound& s : AudioSystem::Played()) n += s.clip == clip;
    return n;
  }

  // Declared before the world, so it is constructed first and destroyed after it.
  testing::LogCapture log;  // the sounds are stand-ins: their files do not exist
  testing::TestWorld world;
  EntityEventHandler* entity = nullptr;
};

TEST_F(EntityVitalsTest, LandingFastHurtsInProportionToTheSpeed) {
  ASSERT_NE(entity, nullptr);
  entity->Land.Send(3.9f);
  EXPECT_EQ(entity->Health.Current(), 100) << "below 4 m/s nothing happens";
  EXPECT_EQ(Played("test/thud"), 0u);
  entity->Land.Send(6);
  // 6 / 15 of 100 is 40, which leaves 60.
  EXPECT_FLOAT_EQ(entity->Health.Current(), 60) << "6 / 15 of the health";
  EXPECT_EQ(Played("test/thud"), 1u);
}

TEST_F(EntityVitalsTest, AScreamAtMostOncePerSecondAndNoneForHealing) {
  ASSERT_NE(entity, nullptr);
  entity->ChangeHealth.Try(HealthEventData(-5));
  entity->ChangeHealth.Try(HealthEventData(-5));
  EXPECT_EQ(Played("test/scream"), 1u);
  world.Step(30);
  entity->ChangeHealth.Try(HealthEventData(5));
  EXPECT_EQ(Played("test/scream"), 1u);
  // With the 30 steps before, 61 have passed since the scream, enough to clear the one-second gap.
  world.Step(31);
  entity->ChangeHealth.Try(HealthEventData(-5));
  EXPECT_EQ(Played("test/scream"), 2u);
}

}  // namespace
}  // namespace drovanel
