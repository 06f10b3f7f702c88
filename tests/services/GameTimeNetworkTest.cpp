#include "services/GameTimeNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/RoutineLauncher.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

using namespace std::chrono_literals;

// A world stepped by hand, as a headless run steps it: before each frame it waits for the answers
// the network owes, so what a task did is seen by the frame after it fell due.
class GameTimeNetworkTest : public ::testing::Test {
 protected:
  GameTimeNetworkTest() {
    RoutineLauncher::Instance();
    RoutineLauncher::ClearQueueForTests();
  }
  ~GameTimeNetworkTest() override { RoutineLauncher::ClearQueueForTests(); }

  void Frames(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / testing::TestWorld::FRAME));
    for (int i = 0; i < frames; ++i) {
      ASSERT_TRUE(RoutineLauncher::WaitForExpected(2s)) << "a task that fell due never answered";
      world.Step();
    }
    ASSERT_TRUE(RoutineLauncher::WaitForExpected(2s));
  }
  // Records, on whatever thread runs it, that task `name` ran.
  std::function<void()> Note(const std::string& name) {
    return [this, name] {
      std::lock_guard lock(mutex);
      ran.push_back(name);
      threads.push_back(std::this_thread::get_id());
    };
  }
  std::vector<std::string> Ran() {
    std::lock_guard lock(mutex);
    return ran;
  }

  testing::TestWorld world;
  std::mutex mutex;
  std::vector<std::string> ran;
  std::vector<std::thread::id> threads;
};

TEST_F(GameTimeNetworkTest, ADelayIsCountedInTheGamesSecondsNotTheWallClocks) {
  GameTimeNetwork network;
  network.Post(0.5, Note("load"));
  std::this_thread::sleep_for(700ms);  // longer than the delay, with no frame stepped
  Frames(0.1f);
  EXPECT_TRUE(Ran().empty()) << "0.7 s of the wall clock but 0.1 s of the game's";
  Frames(0.3f);
  EXPECT_TRUE(Ran().empty());
  Frames(0.2f);
  EXPECT_EQ(Ran(), std::vector<std::string>{"load"});
  std::lock_guard lock(mutex);
  EXPECT_NE(threads.front(), std::this_thread::get_id()) << "tasks run on the network's own thread";
}

// A failed load asks for the next one from the network's thread: that wait follows the game too.
TEST_F(GameTimeNetworkTest, ATaskPostedFromTheNetworksThreadWaitsInGameTimeToo) {
  GameTimeNetwork network;
  network.Post(1.0, [&] {
    Note("first")();
    network.Post(2.0, Note("retry"));
  });
  Frames(1.2f);
  EXPECT_EQ(Ran(), std::vector<std::string>{"first"});
  Frames(1.6f);
  EXPECT_EQ(Ran(), std::vector<std::string>{"first"});
  Frames(0.5f);
  EXPECT_EQ(Ran(), (std::vector<std::string>{"first", "retry"}));
}

// No delay (or one that is not a number of seconds) goes to the thread at once, no frame needed.
TEST_F(GameTimeNetworkTest, NoDelayRunsAtOnceOnTheThread) {
  GameTimeNetwork network;
  for (double delay : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) network.Post(delay, Note("now"));
  ASSERT_TRUE(RoutineLauncher::WaitForExpected(2s));
  EXPECT_EQ(Ran(), (std::vector<std::string>{"now", "now", "now"}));
}

TEST_F(GameTimeNetworkTest, TasksNotRunWhenTheNetworkGoesAreDroppedAndNotAwaited) {
  {
    GameTimeNetwork network;
    network.Post(1.0, Note("late"));
    Frames(0.5f);
  }
  Frames(1.0f);
  EXPECT_TRUE(Ran().empty());
  EXPECT_TRUE(RoutineLauncher::WaitForExpected(0ms)) << "no frame waits for an answer that never comes";
}

}  // namespace
}  // namespace drovanel
