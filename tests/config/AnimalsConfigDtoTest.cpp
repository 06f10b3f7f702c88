/*
 * Checks that an animal is found by its exact name, and that the first of two entries sharing a
 * name is the one returned.
 */
#include "config/AnimalsConfigDto.h"

#include <gtest/gtest.h>

#include "config/DefaultGameState.h"

namespace drovanel {
namespace {

TEST(AnimalsConfigDtoTest, LookupIsCaseSensitive) {
  const GameStateDto state = BuildDefaultGameState(DEFAULT_GAMESTATE_SEED);
  const AnimalDto* rex = state.animalsConfig.GetAnimalDto("TRex");
  ASSERT_NE(rex, nullptr);
  EXPECT_EQ(rex->maxHealth, 350);
  // A miss gives null, both for another letter case and for part of a name: "Rex" does not find
  // "TRex".
  EXPECT_EQ(state.animalsConfig.GetAnimalDto("trex"), nullptr);
  EXPECT_EQ(state.animalsConfig.GetAnimalDto("Rex"), nullptr);
}

TEST(AnimalsConfigDtoTest, FirstOfTwoEntriesWithTheSameNameWins) {
  AnimalsConfigDto config;
  config.animals.resize(2);
  config.animals[0].name = "Velociraptor";
  config.animals[0].hitDamage = 14;
  config.animals[1].name = "Velociraptor";
  config.animals[1].hitDamage = 99;
  ASSERT_NE(config.GetAnimalDto("Velociraptor"), nullptr);
  EXPECT_EQ(config.GetAnimalDto("Velociraptor")->hitDamage, 14.f);
}

}  // namespace
}  // namespace drovanel
