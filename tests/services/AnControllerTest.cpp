/*
 * Checks that the controller keeps logged events in memory, and prints a line for one only once
 * the console's minimum level is lowered to debug.
 */
#include "services/AnController.h"

#include <gtest/gtest.h>

#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

class AnControllerTest : public ::testing::Test {
 protected:
  // The level is process-wide, so it goes back to info for the tests that follow.
  void TearDown() override { Console::SetMinimumLevel("info"); }
};

TEST_F(AnControllerTest, EachEventIsKeptAndLoggedAtDebugLevelOnly) {
  AnController analytics(AnalyticsConfigDto{});
  {
    testing::LogCapture log;
    analytics.LogEvent("level_up", {{"level", "2"}});
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
  }
  Console::SetMinimumLevel("debug");
  testing::LogCapture log;
  analytics.LogEvent("craft", {{"item", "Axe"}, {"count", "1"}});
  // Two, because the event that was not printed is kept as well.
  ASSERT_EQ(analytics.Events().size(), 2u);
  EXPECT_EQ(analytics.Events()[1].name, "craft");
  EXPECT_EQ(analytics.Events()[1].params, (AnController::Params{{"item", "Axe"}, {"count", "1"}}));
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, Console::Level::Debug);
  EXPECT_EQ(log.Entries()[0].text, "[AnController]: LogEvent craft (2 parameters)");
}

}  // namespace
}  // namespace drovanel
