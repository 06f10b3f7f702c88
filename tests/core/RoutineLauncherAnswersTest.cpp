#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/RoutineLauncher.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// An answer another thread owes the frame loop is waited for, then runs in the next frame; one
// the requester gave up on is forgotten, so the loop never waits for it.
TEST(RoutineLauncherAnswersTest, ExpectedAnswersAreWaitedForAndForgottenOnes) {
  testing::TestWorld world;
  RoutineLauncher::Instance();
  RoutineLauncher::ClearQueueForTests();
  EXPECT_TRUE(RoutineLauncher::WaitForExpected(std::chrono::milliseconds(0))) << "nothing expected";

  int ran = 0;
  RoutineLauncher::ExpectFromOtherThread();
  RoutineLauncher::ExpectFromOtherThread();
  std::thread service([&ran] { RoutineLauncher::AnswerFromOtherThread([&ran] { ++ran; }); });
  service.join();
  EXPECT_FALSE(RoutineLauncher::WaitForExpected(std::chrono::milliseconds(1))) << "one answer is still owed";
  EXPECT_EQ(RoutineLauncher::QueuedCount(), 1u);
  RoutineLauncher::ForgetExpected(1);
  EXPECT_TRUE(RoutineLauncher::WaitForExpected(std::chrono::milliseconds(0)));
  world.Step();
  EXPECT_EQ(ran, 1) << "the answer ran on the frame loop";
  RoutineLauncher::ForgetExpected(5);
  EXPECT_TRUE(RoutineLauncher::WaitForExpected(std::chrono::milliseconds(0))) << "forgetting more is harmless";
}

}  // namespace
}  // namespace drovanel
