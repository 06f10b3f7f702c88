/*
 * Checks that an animal's configuration entry sets its maximum health, fills it up, and lessens
 * later damage.
 */
#include <gtest/gtest.h>

#include "config/AnimalsConfigDto.h"
#include "entities/AnimalVitals.h"
#include "entities/EntityEventHandler.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

TEST(AnimalVitalsTest, InitSetsUpACreatureFromItsEntry) {
  testing::TestWorld world;
  GameObject& raptor = world.Create("Raptor");
  auto& entity = raptor.AddComponent<EntityEventHandler>();
  auto& vitals = raptor.AddComponent<AnimalVitals>();
  AnimalDto dto;
  dto.maxHealth = 60;
  dto.resistance = 0.25f;
  vitals.Init(dto);
  // The step shows that the first frame keeps the entry's values.
  world.Step();
  EXPECT_EQ(entity.Health.MaxHealth(), 60);
  EXPECT_EQ(entity.Health.Current(), 60);
  // A quarter of the 20 is resisted, so 15 is lost: 60 - 15 = 45.
  EXPECT_TRUE(entity.ChangeHealth.Try(HealthEventData(-20)));
  EXPECT_FLOAT_EQ(entity.Health.Current(), 45);
}

}  // namespace
}  // namespace drovanel
