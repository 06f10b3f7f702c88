/*
 * Checks how a single logger filters, prefixes and formats its messages, and at which console
 * level they arrive. Each test builds its own DefaultLogger, opens a LogCapture and compares the
 * entries that calls made after that point left in it. The loggers are local, so their settings
 * don't leak between tests; the console's minimum level is shared, so the test that lowers it
 * raises it again.
 */
#include "core/log/DefaultLogger.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::LogCapture;

// The five calls of a logger, each with a text that names it.
void CallEveryKind(ILog& log) {
  log.Info("info");
  log.InfoF("infoF {0}", 1);
  log.WarnF("warnF {0}", 2);
  log.Err("err");
  log.ErrF("errF {0}", 3);
}

struct LevelCase {
  LogLevel level;
  // The expected texts in the order CallEveryKind makes its calls, already formatted.
  std::vector<std::string> printed;
};

class LoggerLevelTest : public ::testing::TestWithParam<LevelCase> {};

std::string LevelName(const ::testing::TestParamInfo<LevelCase>& info) {
  // Indexed by the level's number, so the names must stand in the order of the enum, counted from
  // zero. They end up in the test names, where gtest accepts only letters, digits and underscores.
  constexpr const char* NAMES[] = {"None", "Info", "Warning", "Error", "All"};
  return NAMES[static_cast<int>(info.param.level)];
}

// A level selects one kind of message; it is not a threshold.
TEST_P(LoggerLevelTest, PrintsOnlyTheKindsItsLevelSelects) {
  // General adds no prefix, so the captured texts can be compared with the bare ones of the table.
  DefaultLogger log("General");
  log.SetLevel(GetParam().level);
  LogCapture capture;
  CallEveryKind(log);
  std::vector<std::string> texts;
  for (const auto& e : capture.Entries()) texts.push_back(e.text);
  EXPECT_EQ(texts, GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LoggerLevelTest,
    ::testing::Values(LevelCase{LogLevel::None, {}},
                      LevelCase{LogLevel::Info, {"info", "infoF 1"}},
                      LevelCase{LogLevel::Warning, {"warnF 2"}},
                      LevelCase{LogLevel::Error, {"err", "errF 3"}},
                      LevelCase{LogLevel::All, {"info", "infoF 1", "warnF 2", "err", "errF 3"}}),
    LevelName);

// Debug entries are detailed information: a logger lets them through where it lets information
// through, and they reach the console at its debug level (hidden unless asked for).
TEST(DefaultLoggerTest, DebugPassesWhereInformationPassesAtTheConsolesDebugLevel) {
  // Two filters act on a debug entry, the logger's level and the console's minimum. Opening the
  // console first leaves the logger's level as the only thing the loop tests.
  Console::SetMinimumLevel("debug");
  const std::pair<LogLevel, bool> cases[] = {{LogLevel::None, false},
                                             {LogLevel::Info, true},
                                             {LogLevel::Warning, false},
                                             {LogLevel::Error, false},
                                             {LogLevel::All, true}};
  for (const auto& [level, passes] : cases) {
    SCOPED_TRACE(static_cast<int>(level));
    DefaultLogger log("Ads");
    log.SetLevel(level);
    LogCapture capture;
    log.DebugF("shown {0}", 4);
    // The assertion ends the test on a wrong count, so the entry below is read only when it
    // exists.
    ASSERT_EQ(capture.Entries().size(), passes ? 1u : 0u);
    if (passes) {
      EXPECT_EQ(capture.Entries()[0].level, Console::Level::Debug);
      EXPECT_EQ(capture.Entries()[0].text, "[Ads]: shown 4");
    }
  }
  // Now the other filter is tested: a new logger starts at All and would pass the entry, so only
  // the console's minimum can hide it.
  Console::SetMinimumLevel("info");
  DefaultLogger log("Ads");
  LogCapture capture;
  log.DebugF("hidden {0}", 5);
  EXPECT_TRUE(capture.Entries().empty());
}

TEST(DefaultLoggerTest, EachKindGoesToItsConsoleLevel) {
  DefaultLogger log("General");
  LogCapture capture;
  CallEveryKind(log);
  ASSERT_EQ(capture.Entries().size(), 5u);
  // The indexes follow the order of calls in CallEveryKind: two of information, one warning, two
  // errors.
  EXPECT_EQ(capture.Entries()[0].level, Console::Level::Info);
  EXPECT_EQ(capture.Entries()[1].level, Console::Level::Info);
  EXPECT_EQ(capture.Entries()[2].level, Console::Level::Warning);
  EXPECT_EQ(capture.Entries()[3].level, Console::Level::Error);
  EXPECT_EQ(capture.Entries()[4].level, Console::Level::Error);
}

TEST(DefaultLoggerTest, DisabledPrintsNothingWhateverTheLevel) {
  DefaultLogger log("Quiet");
  log.SetIsEnabled(false);
  LogCapture capture;
  for (LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::All}) {
    log.SetLevel(level);
    CallEveryKind(log);
  }
  EXPECT_TRUE(capture.Entries().empty());
  // The loop left the level at All, so enabling the logger is enough for the error to pass.
  // Nothing was captured before, which makes the count exactly one.
  log.SetIsEnabled(true);
  log.Err("back");
  EXPECT_EQ(capture.Entries().size(), 1u);
}

TEST(DefaultLoggerTest, CategoryPrefixesEveryMessageButGeneral) {
  DefaultLogger general("General");
  DefaultLogger model("AppModel");
  // An ordinal comparison: another spelling of General is an ordinary category.
  DefaultLogger lower("general");
  LogCapture capture;
  general.Err("bare");
  model.InfoF("Load from {0}", "GameState");
  model.Err("plain");
  lower.Err("x");
  ASSERT_EQ(capture.Entries().size(), 4u);
  EXPECT_EQ(capture.Entries()[0].text, "bare");
  EXPECT_EQ(capture.Entries()[1].text, "[AppModel]: Load from GameState");
  EXPECT_EQ(capture.Entries()[2].text, "[AppModel]: plain");
  EXPECT_EQ(capture.Entries()[3].text, "[general]: x");
}

TEST(DefaultLoggerTest, PrefixJoinsTheFormatBeforeFormatting) {
  DefaultLogger log("Slot{0}");
  LogCapture capture;
  // The prefix and the message form one format, "[Slot{0}]: moved {1}", which shares one list of
  // arguments: A fills the category's placeholder and B the message's.
  log.InfoF("moved {1}", "A", "B");
  log.Info("{0} stays");  // a plain message is not formatted
  ASSERT_EQ(capture.Entries().size(), 2u);
  EXPECT_EQ(capture.Entries()[0].text, "[SlotA]: moved B");
  EXPECT_EQ(capture.Entries()[1].text, "[Slot{0}]: {0} stays");
}

// Stands for a class type that is formatted through its ToString method.
struct Named {
  std::string ToString() const { return "named thing"; }
};
// Has no text of its own, so formatting prints the underlying number: On gives 7.
enum class Mode : int32_t { Off = 0, On = 7 };

TEST(DefaultLoggerTest, FormatsEveryKindOfArgument) {
  DefaultLogger log("General");
  LogCapture capture;
  const std::string text = "s";
  // The third argument is the largest 64-bit unsigned value; passing through a signed type on the
  // way would print it as -1.
  log.InfoF("{0}|{1}|{2}|{3}|{4}|{5}|{6}|{7}", text, -3, uint64_t{18446744073709551615u}, 2.5f, true,
            Named{}, Mode::On, "lit");
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].text, "s|-3|18446744073709551615|2.5|true|named thing|7|lit");
}

TEST(DefaultLoggerTest, StartsAtAllEnabledUncolouredAndKeepsTheColourSet) {
  DefaultLogger log("Paint");
  EXPECT_EQ(log.Level(), LogLevel::All);
  EXPECT_TRUE(log.IsEnabled());
  EXPECT_EQ(log.TextSize(), 10);
  EXPECT_FALSE(log.IsColored());
  // An uncoloured logger still returns a colour, the default one, so IsColored is what tells
  // whether a colour was set.
  EXPECT_EQ(log.GetColor(), Color{});
  log.SetColor(Color{1, 1, 0, 1});
  EXPECT_TRUE(log.IsColored());
  // The parentheses keep the preprocessor from splitting the braces at their commas into further
  // macro arguments.
  EXPECT_EQ(log.GetColor(), (Color{1, 1, 0, 1}));
  EXPECT_EQ(log.Category(), "Paint");
}

TEST(DefaultLoggerTest, ColourDoesNotChangeThePrintedText) {
  DefaultLogger log("Paint");
  log.SetColor(Color{0, 1, 1, 1});
  LogCapture capture;
  log.Err("same");
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].text, "[Paint]: same");
}

}  // namespace
}  // namespace drovanel
