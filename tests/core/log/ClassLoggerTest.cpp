/*
 * Checks the accessors that the logger macros define: each returns its category's shared logger,
 * applies only the colour and level it was given, and does so once. The macros stand in nested
 * namespaces and on a static member function too, so several accessors live side by side. All of
 * them reach loggers held by LogManager, so the tests work on common state and the last one puts
 * back what it changed.
 */
#include "core/log/ClassLogger.h"

#include <gtest/gtest.h>

#include "core/log/DefaultLogger.h"
#include "core/log/LogManager.h"
#include "platform/math/Math.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::LogCapture;

constexpr Color MAGENTA{1, 0, 1, 1};

// The reference form of dynamic_cast throws when the logger is of another type, so a wrong type
// fails the test here.
DefaultLogger& Shared(const std::string& category) {
  return dynamic_cast<DefaultLogger&>(LogManager::GetLogger(category));
}

DROVANEL_LOGGER("ClassLoggerTest.Plain");

namespace coloured {
DROVANEL_LOGGER("ClassLoggerTest.Coloured", MAGENTA, LogLevel::Error);
}

namespace levelled {
DROVANEL_LOGGER("ClassLoggerTest.Levelled", LogLevel::Warning);
}

struct Owner {
  static ILog& Log();
};
DROVANEL_LOGGER_AS(Owner::Log, "ClassLoggerTest.Member", MAGENTA);

TEST(ClassLoggerTest, AccessorIsTheSharedLoggerOfItsCategory) {
  EXPECT_EQ(&Logger(), &LogManager::GetLogger("ClassLoggerTest.Plain"));
  EXPECT_EQ(&coloured::Logger(), &LogManager::GetLogger("ClassLoggerTest.Coloured"));
  EXPECT_EQ(&Owner::Log(), &LogManager::GetLogger("ClassLoggerTest.Member"));

  LogCapture capture;
  Logger().InfoF("seen {0}", 1);
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].text, "[ClassLoggerTest.Plain]: seen 1");
}

// What each accessor applied to its category's logger on first use.
struct SetupCase {
  ILog& (*accessor)();
  const char* category;
  bool coloured;
  LogLevel level;
};

TEST(ClassLoggerTest, AppliesTheGivenColourAndLevelAndNothingElse) {
  const SetupCase cases[] = {
      {&Logger, "ClassLoggerTest.Plain", false, LogLevel::All},
      {&coloured::Logger, "ClassLoggerTest.Coloured", true, LogLevel::Error},
      {&levelled::Logger, "ClassLoggerTest.Levelled", false, LogLevel::Warning},
      {&Owner::Log, "ClassLoggerTest.Member", true, LogLevel::All},
  };
  for (const SetupCase& c : cases) {
    SCOPED_TRACE(c.category);
    // Called for its effect: the set-up happens on first use, so the logger is read only after
    // this.
    c.accessor();
    const DefaultLogger& logger = Shared(c.category);
    EXPECT_EQ(logger.IsColored(), c.coloured);
    if (c.coloured) EXPECT_EQ(logger.GetColor(), MAGENTA);
    EXPECT_EQ(logger.Level(), c.level);
  }
}

TEST(ClassLoggerTest, SetsUpOnceSoALaterChangeStays) {
  coloured::Logger();
  DefaultLogger& logger = Shared("ClassLoggerTest.Coloured");
  logger.SetLevel(LogLevel::All);
  logger.SetColor(Color{0, 1, 0, 1});

  LogCapture capture;
  // An information message passes at All but not at Error, so the single captured entry confirms
  // that the changed level held.
  coloured::Logger().InfoF("still {0}", "shown");
  EXPECT_EQ(logger.Level(), LogLevel::All) << "the accessor set the level again";
  EXPECT_EQ(logger.GetColor(), (Color{0, 1, 0, 1})) << "the accessor set the colour again";
  ASSERT_EQ(capture.Entries().size(), 1u);
  // The logger outlives this test, and the table of cases above expects Error and MAGENTA in
  // whatever order the tests run.
  logger.SetLevel(LogLevel::Error);
  logger.SetColor(MAGENTA);
}

}  // namespace
}  // namespace drovanel
