/*
 * Checks that LogManager hands out one logger per exact category name, so settings made through
 * one reference show through another. Loggers stay registered between tests, so each test uses
 * category names of its own.
 */
#include "core/log/LogManager.h"

#include <gtest/gtest.h>

#include "core/log/DefaultLogger.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::LogCapture;

TEST(LogManagerTest, SameCategoryIsTheSameLoggerSoALevelSetOnceIsSeenByAll) {
  ILog& first = LogManager::GetLogger("LogManagerTest.Shared");
  ILog& second = LogManager::GetLogger("LogManagerTest.Shared");
  EXPECT_EQ(&first, &second);

  // Error selects errors alone, so the information message sent through the other reference must
  // vanish.
  first.SetLevel(LogLevel::Error);
  LogCapture capture;
  second.InfoF("hidden {0}", 1);
  second.Err("shown");
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].text, "[LogManagerTest.Shared]: shown");
}

TEST(LogManagerTest, NamesAreCaseSensitive) {
  ILog& upper = LogManager::GetLogger("LogManagerTest.Case");
  ILog& lower = LogManager::GetLogger("logmanagertest.case");
  EXPECT_NE(&upper, &lower);
}

TEST(LogManagerTest, NewLoggerIsADefaultLoggerWithItsCategoryAtAll) {
  // The pointer form gives null for another type, which the next line turns into a plain failure.
  auto* logger = dynamic_cast<DefaultLogger*>(&LogManager::GetLogger("LogManagerTest.Fresh"));
  ASSERT_NE(logger, nullptr);
  EXPECT_EQ(logger->Category(), "LogManagerTest.Fresh");
  EXPECT_EQ(logger->Level(), LogLevel::All);
  EXPECT_TRUE(logger->IsEnabled());
}

}  // namespace
}  // namespace drovanel
