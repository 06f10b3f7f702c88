/*
 * Checks that the static Log calls go to the shared General logger, so they print without a prefix
 * and obey its level.
 */
#include "core/log/Log.h"

#include <gtest/gtest.h>

#include "core/log/LogManager.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::LogCapture;

TEST(LogTest, ShortcutIsTheGeneralLoggerAndPrintsBareMessages) {
  EXPECT_EQ(&Log::General(), &LogManager::GetLogger("General"));
  LogCapture capture;
  Log::InfoF("count {0}", 3);
  Log::WarnF("low {0}", "water");
  Log::Err("broken");
  Log::ErrF("missing {0}", "Rope");
  ASSERT_EQ(capture.Entries().size(), 4u);
  EXPECT_EQ(capture.Entries()[0].text, "count 3");
  EXPECT_EQ(capture.Entries()[1].text, "low water");
  EXPECT_EQ(capture.Entries()[1].level, Console::Level::Warning);
  EXPECT_EQ(capture.Entries()[2].text, "broken");
  EXPECT_EQ(capture.Entries()[3].text, "missing Rope");
  EXPECT_EQ(capture.Entries()[3].level, Console::Level::Error);
}

TEST(LogTest, FollowsTheLevelOfTheGeneralLogger) {
  ILog& general = LogManager::GetLogger("General");
  // A level picks one kind rather than a minimum, so Warning hides the error as well.
  general.SetLevel(LogLevel::Warning);
  LogCapture capture;
  Log::InfoF("hidden");
  Log::Err("hidden too");
  Log::WarnF("shown");
  // Reset before the assertions, because a failing ASSERT returns at once and would leave the
  // shared logger at Warning for later tests.
  general.SetLevel(LogLevel::All);
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].text, "shown");
}

}  // namespace
}  // namespace drovanel
