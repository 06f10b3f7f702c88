// SceneSingleton, RoutineLauncher and KeepAcrossScenes.
#include "core/RoutineLauncher.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/CoreUtils.h"
#include "platform/scene/SceneManager.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

TEST(SceneSingletonTest, InstanceIsCreatedOnceAndAgainAfterDestruction) {
  testing::TestWorld world;
  RoutineLauncher* first = RoutineLauncher::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(RoutineLauncher::Instance(), first);
  EXPECT_EQ(first->Object().Name(), "___SINGLETON_RoutineLauncher_AUTOCREATED_INSTANCE");
  first->Object().Destroy();
  // The step gives the destruction a frame to complete before the instance is asked for again.
  world.Step(1);
  RoutineLauncher* second = RoutineLauncher::Instance();
  ASSERT_NE(second, nullptr);
  // A new launcher could be placed at the old one's address, so comparing the two pointers would
  // prove nothing. A set id and a count of one show that a live launcher took over.
  EXPECT_NE(second->Id(), ObjectId{});
  EXPECT_EQ(world->FindObjectsOfType<RoutineLauncher>().size(), 1u);
}

TEST(SceneSingletonTest, EachWorldHasItsOwnInstance) {
  testing::TestWorld first;
  RoutineLauncher* inFirst = RoutineLauncher::Instance();
  ASSERT_NE(inFirst, nullptr);
  {
    // A second world made current answers its own launcher, not the first world's.
    testing::TestWorld second;
    RoutineLauncher* inSecond = RoutineLauncher::Instance();
    ASSERT_NE(inSecond, nullptr);
    EXPECT_EQ(&inSecond->GetWorld(), &second.GetWorld());
    EXPECT_TRUE(first->FindObjectsOfType<RoutineLauncher>().size() == 1u);
  }
  // With the inner world gone, the outer one is current again and still has the launcher it
  // started with.
  EXPECT_EQ(RoutineLauncher::Instance(), inFirst);
}

TEST(SceneSingletonTest, ASecondLauncherRemovesItself) {
  testing::TestWorld world;
  RoutineLauncher* first = RoutineLauncher::Instance();
  world->CreateObject("Extra").AddComponent<RoutineLauncher>();
  // The extra launcher was added by hand beside the existing one. After one frame a single
  // launcher is left, and it must be the earlier one.
  world.Step(1);
  EXPECT_EQ(world->FindObjectsOfType<RoutineLauncher>().size(), 1u);
  EXPECT_EQ(RoutineLauncher::Instance(), first);
}

TEST(RoutineLauncherTest, RoutinesSurviveSceneChanges) {
  testing::TestWorld world;
  int ticks = 0;
  // The closure needs a name that outlives the routine: a coroutine reaches the lambda's captures
  // through the closure object, so a temporary would leave it with a dangling reference to the
  // counter.
  auto counting = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  RoutineLauncher::Start(counting());
  ASSERT_TRUE(world->Scenes().LoadScene("Intro"));
  world.Step(3);
  // One tick comes before the stepping and one from each of the three steps, 1 + 3 = 4, so the
  // scene load did not end the routine.
  EXPECT_EQ(ticks, 4);
  RoutineLauncher::StopAll();
  world.Step(2);
  EXPECT_EQ(ticks, 4);
}

TEST(RoutineLauncherTest, WorkFromOtherThreadsStartsNextFrameInArrivalOrder) {
  testing::TestWorld world;
  // The launcher is created on this thread, before other threads hand it work.
  RoutineLauncher::Instance();
  std::vector<int> order;
  // Each thread enqueues only after the previous one did, so the arrival order is known.
  for (int i = 0; i < 4; ++i) {
    std::thread([&order, i] { RoutineLauncher::EnqueueToMainThread([&order, i] { order.push_back(i); }); }).join();
  }
  EXPECT_TRUE(order.empty()) << "nothing runs off the frame loop";
  EXPECT_EQ(RoutineLauncher::QueuedCount(), 4u);
  world.Step(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(RoutineLauncher::QueuedCount(), 0u);
}

TEST(RoutineLauncherTest, ManyThreadsEnqueueingAtOnceLoseNothing) {
  testing::TestWorld world;
  RoutineLauncher::Instance();
  std::atomic<int> ran{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 100; ++i) RoutineLauncher::EnqueueToMainThread([&] { ++ran; });
    });
  for (auto& t : threads) t.join();
  world.Step(1);
  // 8 threads with 100 additions each make 800, and a single step has to run them all.
  EXPECT_EQ(ran.load(), 800);
}

TEST(CoreUtilsTest, KeepAcrossScenesDetachesRenamesAndWarnsAboutAParent) {
  testing::TestWorld world;
  GameObject& parent = world.Create("Parent");
  GameObject& child = world.Create("Keeper", &parent);
  testing::LogCapture log;
  CoreUtils::KeepAcrossScenes(child);
  EXPECT_TRUE(log.Contains(Console::Level::Warning, "Object with singletop [Keeper] has parent. "));
  EXPECT_EQ(child.GetTransform().Parent(), nullptr);
  EXPECT_EQ(child.Name(), "___SINGLETON_Keeper");
  // The name already carries the prefix, so a second call must leave it as it is.
  CoreUtils::KeepAcrossScenes(child);
  EXPECT_EQ(child.Name(), "___SINGLETON_Keeper") << "the prefix is added once";
  // The load removes the parent. The child stays because it was detached first; an object still
  // attached would share its parent's fate.
  ASSERT_TRUE(world->Scenes().LoadScene("Intro"));
  EXPECT_NE(world->Find("___SINGLETON_Keeper"), nullptr);
  EXPECT_EQ(world->Find("Parent"), nullptr);
}

}  // namespace
}  // namespace drovanel
