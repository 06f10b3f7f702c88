/*
 * Sends entries through Console and compares what comes out at its two observable ends: the
 * entries a LogCapture collects and the lines of a log file read back from a temporary folder.
 * Formatting is checked first, then the level filter, the capture sink, the file's life from Open
 * to Close, escaping and writing from several threads. Console's functions are called without an
 * object, so level, file and sink are state that all tests share. That is why the fixture restores
 * the level and closes the file after each test, and why a file is closed before it is read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "../FileBytes.h"
#include "platform/log/Console.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using Console::Level;
using testing::LogCapture;
using testing::TempDir;

class ConsoleTest : public ::testing::Test {
 protected:
  // A test may leave the level at "off" or "debug"; without this reset the next test would lose
  // entries or count extra ones. The capture sink is not reset here, so a test that installs one
  // by hand has to remove it.
  void TearDown() override {
    Console::SetMinimumLevel("info");
    Console::Close();
  }
};

struct FormatCase {
  const char* format;
  std::vector<LogArg> args;
  const char* expected;
};

TEST_F(ConsoleTest, FormatFillsNumberedPlaceholders) {
  // The numbers pick arguments by position, so "{1} before {0}" with b and a gives "a before b".
  // An argument may be used twice or not at all, and doubled braces stand for one literal brace.
  // The two integer limits catch a detour through a narrower or differently signed type.
  const FormatCase cases[] = {
      {"{0} has {1} items", {std::string("bag"), int64_t{3}}, "bag has 3 items"},
      {"{1} before {0}", {std::string("b"), std::string("a")}, "a before b"},
      {"{0} and {0}", {int64_t{7}}, "7 and 7"},
      {"{0:.2f}", {3.14159}, "3.14"},
      {"{0}", {true}, "true"},
      {"{0}", {std::numeric_limits<uint64_t>::max()}, "18446744073709551615"},
      {"{0}", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
      {"only {0}", {std::string("one"), std::string("unused")}, "only one"},
      {"{{0}} is literal", {}, "{0} is literal"},
      {"no placeholders", {}, "no placeholders"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Console::Format(c.format, c.args), c.expected);
    // TryFormat gives an optional, and an empty one never equals a string, so this line checks
    // success as well as the text.
    EXPECT_EQ(Console::TryFormat(c.format, c.args), c.expected);
  }
}

TEST_F(ConsoleTest, MismatchedFormatBecomesAnErrorEntryWithTheRawText) {
  struct BadCase {
    const char* format;
    std::vector<LogArg> args;
  };
  // In order: an index beyond the arguments, a missing closing brace, a name in place of a number,
  // a number format applied to a string, and no arguments at all.
  const BadCase cases[] = {
      {"{0} of {1}", {int64_t{1}}},
      {"unclosed {0", {int64_t{1}}},
      {"{name}", {int64_t{1}}},
      {"{0:d}", {std::string("text")}},
      {"{0}", {}},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.format);
    std::string error;
    EXPECT_FALSE(Console::TryFormat(c.format, c.args, &error).has_value());
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Console::Format(c.format, c.args), c.format);

    // Created after the direct calls above, so the single entry expected below can only come from
    // WriteFormat.
    LogCapture log;
    EXPECT_NO_THROW(Console::WriteFormat(Level::Info, c.format, c.args));
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    // The entry was requested at Info but arrives as Error, with the raw format inside it, so a
    // bad format string costs neither an exception nor the message.
    EXPECT_EQ(entries[0].level, Level::Error);
    EXPECT_NE(entries[0].text.find(c.format), std::string::npos) << entries[0].text;
  }
}

TEST_F(ConsoleTest, WriteFormatPassesTheFormattedTextAtItsLevel) {
  LogCapture log;
  const LogArg args[] = {std::string("Rock"), int64_t{5}};
  Console::WriteFormat(Level::Warning, "{0} gave {1} stones", args);
  const auto entries = log.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, Level::Warning);
  EXPECT_EQ(entries[0].text, "Rock gave 5 stones");
}

TEST_F(ConsoleTest, MinimumLevelFiltersEntries) {
  struct LevelCase {
    const char* name;
    bool debug, info, warning, error;  // which levels get through
  };
  // Names are matched without regard to case, and "Warn" is accepted for "warning". Each row lets
  // through its own level and those above it; "off" stops even errors.
  const LevelCase cases[] = {
      {"debug", true, true, true, true},     {"Debug", true, true, true, true},
      {"info", false, true, true, true},     {"INFO", false, true, true, true},
      {"warning", false, false, true, true}, {"Warn", false, false, true, true},
      {"error", false, false, false, true},  {"ERROR", false, false, false, true},
      {"off", false, false, false, false},   {"Off", false, false, false, false},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Console::SetMinimumLevel(c.name);
    LogCapture log;
    Console::Write(Level::Debug, "d");
    Console::Write(Level::Info, "i");
    Console::Write(Level::Warning, "w");
    Console::Write(Level::Error, "e");
    const LogArg arg = int64_t{1};
    Console::WriteFormat(Level::Info, "fi {0}", std::span(&arg, 1));
    Console::WriteFormat(Level::Debug, "fd {0}", std::span(&arg, 1));
    // Debug and Info are each written twice, once plain and once formatted, because both ways must
    // obey the filter. With "info" the counts are 0, 2, 1 and 1.
    EXPECT_EQ(log.Count(Level::Debug), c.debug ? 2u : 0u);
    EXPECT_EQ(log.Count(Level::Info), c.info ? 2u : 0u);
    EXPECT_EQ(log.Count(Level::Warning), c.warning ? 1u : 0u);
    EXPECT_EQ(log.Count(Level::Error), c.error ? 1u : 0u);
  }
}

TEST_F(ConsoleTest, DebugEntriesAreHiddenUntilAskedFor) {
  LogCapture log;
  Console::Write(Level::Debug, "detail");
  EXPECT_EQ(log.Count(Level::Debug), 0u) << "the default minimum is info";
  Console::SetMinimumLevel("debug");
  Console::Write(Level::Debug, "detail");
  EXPECT_TRUE(log.Contains(Level::Debug, "detail"));
}

TEST_F(ConsoleTest, UnknownLevelNameKeepsTheLevelAndWarns) {
  Console::SetMinimumLevel("warning");
  {
    // This capture ends with its block, so the warning about the unknown name is not among the
    // entries of the second capture. The warning itself gets through because the minimum is
    // "warning" at that point.
    LogCapture log;
    Console::SetMinimumLevel("verbose");
    EXPECT_TRUE(log.Contains(Level::Warning, "\"verbose\""));
  }
  LogCapture log;
  Console::Write(Level::Info, "hidden");
  Console::Write(Level::Warning, "shown");
  // Had the unknown name reset the level to info, "hidden" would show up here.
  EXPECT_EQ(log.Count(Level::Info), 0u);
  EXPECT_TRUE(log.Contains(Level::Warning, "shown"));
}

TEST_F(ConsoleTest, CaptureStopsWhenTheSinkIsRemoved) {
  std::vector<std::string> seen;
  // The sink is a plain function with a user pointer, so the lambda captures nothing and reaches
  // the vector through that pointer. The text arrives as a view and is copied into a string to
  // outlast the call.
  Console::SetCaptureSink(
      [](Level, std::string_view text, void* user) {
        static_cast<std::vector<std::string>*>(user)->emplace_back(text);
      },
      &seen);
  Console::Write(Level::Info, "first");
  // The sink points at a local vector, so it must be gone before the test returns.
  Console::SetCaptureSink(nullptr, nullptr);
  Console::Write(Level::Info, "second");
  EXPECT_EQ(seen, std::vector<std::string>{"first"});
}

// Splits at line feeds and drops them. A final line feed adds no empty line: "a\nb\n" gives two
// lines, so the counts below equal the number of entries.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(ConsoleTest, LogFileGetsStampedLinesAndIsAppendedOnReopen) {
  TempDir folder;
  const std::string file = folder.File("logs/game.log");  // the folder is created on demand
  Console::Open(file);
  Console::Write(Level::Info, "hello");
  Console::Write(Level::Error, "broken");
  Console::Close();
  // Written while no file is open, so it must be missing from the three lines expected below.
  Console::Write(Level::Info, "after close");

  Console::Open(file);
  Console::Write(Level::Warning, "again");
  Console::Close();

  const auto lines = Lines(testing::ReadBytes(file));
  ASSERT_EQ(lines.size(), 3u);
  // Each line carries the date and the time: a log kept over many days still says when.
  const std::regex stamped(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[(\w+)\] (.*))");
  // The first two entries come from before the reopening, so finding them shows that Open appends
  // and does not truncate.
  const std::pair<const char*, const char*> expected[] = {
      {"info", "hello"}, {"error", "broken"}, {"warning", "again"}};
  for (size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, stamped)) << lines[i];
    EXPECT_EQ(m[1], expected[i].first);
    EXPECT_EQ(m[2], expected[i].second);
  }
}

// Text from outside (a server's answer quoted in an error) can't forge a line of its own or
// colour the terminal: the file holds one line, with the controls written as escapes.
TEST_F(ConsoleTest, ControlCharactersInAnEntryAreEscapedInTheFileAndTheCapture) {
  TempDir folder;
  const std::string file = folder.File("game.log");
  Console::Open(file);
  LogCapture log;
  // Holds a line feed followed by a forged stamp, an escape sequence and a byte that is not valid
  // UTF-8.
  Console::Write(Level::Error, "Server sent: \"ok\n[2030-01-01 00:00:00.000] [info] forged\x1b[31m\xff\"");
  Console::Close();
  const std::string escaped = "Server sent: \"ok\\n[2030-01-01 00:00:00.000] [info] forged\\x1b[31m\\xff\"";
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].text, escaped);
  const auto lines = Lines(testing::ReadBytes(file));
  ASSERT_EQ(lines.size(), 1u);
  // Only the end is compared, since the real stamp in front changes with each run.
  EXPECT_TRUE(lines[0].ends_with("[error] " + escaped)) << lines[0];
}

TEST_F(ConsoleTest, UnwritableLogFileIsReportedAndStandardErrorKeepsWorking) {
  TempDir folder;
  // Has to exist before Open, which reports the failure while it runs.
  LogCapture log;
  Console::Open(folder.Path());  // a folder, not a file
  EXPECT_EQ(log.Count(Level::Error), 1u);
  EXPECT_TRUE(log.Contains(Level::Error, "cannot open the log file"));
  Console::Write(Level::Info, "still here");
  EXPECT_TRUE(log.Contains(Level::Info, "still here"));
}

TEST_F(ConsoleTest, EntriesFromManyThreadsStayWhole) {
  TempDir folder;
  const std::string file = folder.File("threads.log");
  Console::Open(file);
  LogCapture log;
  // Kept to ten or fewer, because the pattern and the count per thread below read the thread
  // number as a single digit.
  constexpr int THREADS = 8;
  constexpr int ENTRIES = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < ENTRIES; ++i) {
        const LogArg args[] = {int64_t{t}, int64_t{i}};
        Console::WriteFormat(Level::Info, "thread {0} entry {1} end", args);
      }
    });
  }
  // All threads must finish before Close, or late entries would miss the file and the total of 8 *
  // 200 = 1600 would not be reached.
  for (auto& thread : threads) thread.join();
  Console::Close();

  EXPECT_EQ(log.Entries().size(), static_cast<size_t>(THREADS * ENTRIES));
  const auto lines = Lines(testing::ReadBytes(file));
  ASSERT_EQ(lines.size(), static_cast<size_t>(THREADS * ENTRIES));
  const std::regex whole(R"(\[[\d:. -]+\] \[info\] thread \d entry \d+ end)");
  std::vector<int> perThread(THREADS, 0);
  for (const std::string& line : lines) {
    ASSERT_TRUE(std::regex_match(line, whole)) << line;
    // "thread " is seven characters long, so the offset lands on the digit, and subtracting '0'
    // turns '5' into index 5.
    ++perThread[line[line.find("thread ") + 7] - '0'];
  }
  // The total alone could hide an entry lost by one thread and doubled by another.
  for (int count : perThread) EXPECT_EQ(count, ENTRIES);
}

}  // namespace
}  // namespace drovanel
