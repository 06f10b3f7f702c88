/*
 * Checks that a mineable is found by its whole, case-sensitive name, and that the earlier of two
 * equal names wins: health 64 is returned, not the 1 of the later entry.
 */
#include "config/MineableConfigDto.h"

#include <gtest/gtest.h>

namespace drovanel {
namespace {

TEST(MineableConfigDtoTest, LookupTakesTheFirstExactName) {
  MineableConfigDto config;
  config.mineables.resize(3);
  config.mineables[0].name = "PalmTree";
  config.mineables[0].health = 64;
  config.mineables[1].name = "PalmTreeThick";
  config.mineables[2].name = "PalmTree";
  config.mineables[2].health = 1;
  ASSERT_NE(config.GetMineableDto("PalmTree"), nullptr);
  EXPECT_EQ(config.GetMineableDto("PalmTree")->health, 64.f);
  EXPECT_EQ(config.GetMineableDto("palmtree"), nullptr);
  EXPECT_EQ(config.GetMineableDto("Palm"), nullptr);
}

}  // namespace
}  // namespace drovanel
