#include "config/InGameConfigDto.h"

#include <gtest/gtest.h>

namespace drovanel {
namespace {

// Level L of a list of n entries uses element min(L, n) - 1; an empty list gives 0.
TEST(InGameConfigDtoTest, EntryForLevelUsesTheLastEntryBeyondTheList) {
  InGameConfigDto config;
  config.xpPerLevel = {100, 200, 300};
  config.learningPoints = {3, 2};
  EXPECT_EQ(config.XpForLevel(1), 100);
  EXPECT_EQ(config.XpForLevel(2), 200);
  EXPECT_EQ(config.XpForLevel(3), 300);
  EXPECT_EQ(config.XpForLevel(5), 300);
  EXPECT_EQ(config.LearningPointsForLevel(1), 3);
  EXPECT_EQ(config.LearningPointsForLevel(9), 2);
}

TEST(InGameConfigDtoTest, EmptyListGivesZero) {
  const InGameConfigDto config;
  EXPECT_EQ(config.XpForLevel(1), 0);
  EXPECT_EQ(config.XpForLevel(40), 0);
}

TEST(InGameConfigDtoTest, LevelBelowOneCountsAsTheFirst) {
  EXPECT_EQ(InGameConfigDto::EntryForLevel({7, 8}, 0), 7);
  EXPECT_EQ(InGameConfigDto::EntryForLevel({7, 8}, -3), 7);
}

}  // namespace
}  // namespace drovanel
