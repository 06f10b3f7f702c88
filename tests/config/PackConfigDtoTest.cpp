/*
 * Checks the lookup of packs by exact name. IsPack asks silently, while GetPack treats an unknown
 * name as an error, logs it and returns null.
 */
#include "config/PackConfigDto.h"

#include <gtest/gtest.h>

#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::LogCapture;

// Both packs share a name and differ in rareChance, so 0.3 against 0.9 tells which one was found.
PackConfigDto TwoPacks() {
  PackConfigDto config;
  config.packs.resize(2);
  config.packs[0].Name = "GunsPack";
  config.packs[0].rareChance = 0.3f;
  config.packs[1].Name = "GunsPack";
  config.packs[1].rareChance = 0.9f;
  return config;
}

TEST(PackConfigDtoTest, FindsTheFirstPackOfThatExactName) {
  const PackConfigDto config = TwoPacks();
  EXPECT_TRUE(config.IsPack("GunsPack"));
  EXPECT_FALSE(config.IsPack("gunspack"));
  LogCapture capture;
  const PackDto* pack = config.GetPack("GunsPack");
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->rareChance, 0.3f);
  EXPECT_TRUE(capture.Entries().empty());
}

TEST(PackConfigDtoTest, UnknownPackLogsAnErrorAndGivesNothing) {
  const PackConfigDto config = TwoPacks();
  LogCapture capture;
  EXPECT_FALSE(config.IsPack("ToolsPack"));
  // Checked between the two calls, so the single entry counted below must come from GetPack.
  EXPECT_TRUE(capture.Entries().empty());
  EXPECT_EQ(config.GetPack("ToolsPack"), nullptr);
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].level, Console::Level::Error);
  EXPECT_EQ(capture.Entries()[0].text, "[PackConfigDto]: No pack with such name: ToolsPack");
}

}  // namespace
}  // namespace drovanel
