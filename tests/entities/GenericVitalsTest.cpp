/*
 * Checks the health rule that guards an entity's hub: damage shrinks by the resistance, healing
 * does not, the result stays between zero and the maximum, and pointless or invalid changes are
 * refused. Init takes maximum and resistance from a configuration entry; without it the first
 * frame applies the default maximum.
 */
#include <gtest/gtest.h>

#include <limits>

#include "config/MineableConfigDto.h"
#include "entities/EntityEventHandler.h"
#include "entities/GenericVitals.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

class GenericVitalsTest : public ::testing::Test {
 protected:
  GenericVitalsTest() {
    GameObject& rock = world.Create("Rock");
    entity = &rock.AddComponent<EntityEventHandler>();
    vitals = &rock.AddComponent<GenericVitals>();
  }
  testing::TestWorld world;
  EntityEventHandler* entity = nullptr;
  GenericVitals* vitals = nullptr;
};

TEST_F(GenericVitalsTest, TheHealthRule) {
  struct Case {
    const char* what;
    float start;
    float delta;
    bool approved;
    float after;
  };
  // The default resistance is 0.1: a blow of 10 costs 9, and one of 100 would cost 90, which the
  // floor cuts to the 5 that are left.
  const Case cases[] = {
      {"damage less the resistance", 100, -10, true, 91},
      {"healing is not reduced", 50, 10, true, 60},
      {"healing stops at the maximum", 95, 10, true, 100},
      {"no healing at full health", 100, 10, false, 100},
      {"damage stops at zero", 5, -100, true, 0},
      {"the dead are not hurt", 0, -10, false, 0},
      {"nor healed", 0, 10, false, 0},
      {"a change that is no number", 50, std::numeric_limits<float>::quiet_NaN(), false, 50},
  };
  // The first frame sets health to its maximum, so it has to pass before the cases set their own
  // start.
  world.Step();
  for (const Case& c : cases) {
    entity->Health.SetCurrent(c.start);
    EXPECT_EQ(entity->ChangeHealth.Try(HealthEventData(c.delta)), c.approved) << c.what;
    EXPECT_FLOAT_EQ(entity->Health.Current(), c.after) << c.what;
  }
}

TEST_F(GenericVitalsTest, InitSetsUpAResourceFromItsEntry) {
  MineableDto dto;
  dto.health = 250;
  dto.resistance = 0.5f;
  vitals->Init(dto);
  world.Step();
  EXPECT_EQ(entity->Health.MaxHealth(), 250) << "the first frame does not replace it";
  EXPECT_EQ(entity->Health.Current(), 250);
  EXPECT_TRUE(entity->ChangeHealth.Try(HealthEventData(-100)));
  // Half of 100 is resisted: 250 - 50 = 200.
  EXPECT_FLOAT_EQ(entity->Health.Current(), 200);
}

TEST_F(GenericVitalsTest, WithoutInitTheFirstFrameGivesTheDefaultMaximum) {
  entity->Health.SetMaxHealth(40);
  world.Step();
  EXPECT_EQ(entity->Health.MaxHealth(), 100);
  EXPECT_EQ(entity->Health.Current(), 100);
}

TEST_F(GenericVitalsTest, OnceTheVitalsAreGoneNothingChangesHealth) {
  world.Step();
  vitals->Destroy();
  // The step completes the destruction, after which no tryer remains to approve a change.
  world.Step();
  EXPECT_FALSE(entity->ChangeHealth.Try(HealthEventData(-10)));
  EXPECT_EQ(entity->Health.Current(), 100);
}

}  // namespace
}  // namespace drovanel
