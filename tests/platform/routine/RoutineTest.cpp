/*
 * Exercises coroutine routines owned by a component: when they start, in which part of a frame a
 * wait lets them go on, and how they end. The tests start coroutines on the Runner component,
 * advance the world one Tick at a time, then read the log or a counter. The log mixes stamped
 * steps with a "late" entry per LateUpdate, so an entry's place gives the phase and its stamp
 * gives the frame. Coroutine lambdas stay in named locals because a suspended body still reads its
 * captures from the closure object.
 */
#include "platform/routine/Routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/routine/AsyncOperation.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {

// Records when each step of a routine ran, by frame and phase.
class Runner : public Component {
 public:
  std::vector<std::string> log;
  bool inLateUpdate = false;

 protected:
  void LateUpdate() override { log.push_back("late"); }
};

// Finishes when a test sets done, so the frame in which a WaitFor ends is chosen by hand.
struct FakeOperation : AsyncOperation {
  bool done = false;
  bool IsDone() const override { return done; }
  float Progress() const override { return done ? 1.f : 0.f; }
};

class RoutineTest : public ::testing::Test {
 protected:
  void Frame(float seconds = 0.1f) { world.Tick(seconds); }
  std::string Stamp(const std::string& what) { return what + "@" + std::to_string(world.GetClock().FrameCount()); }

  // Declared ahead of runner, whose initialiser already creates an object in this world.
  World world;
  Runner& runner = world.CreateObject("R").AddComponent<Runner>();
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  auto routine = [this]() -> Routine {
    runner.log.push_back(Stamp("begin"));
    co_await NextFrame();
    runner.log.push_back(Stamp("next"));
  };
  RoutineHandle h = runner.StartRoutine(routine());
  EXPECT_EQ(runner.log, (std::vector<std::string>{"begin@0"}));
  EXPECT_TRUE(runner.IsRoutineRunning(h));
  Frame();
  EXPECT_EQ(runner.log.at(1), "next@1") << "resumed after Update, before LateUpdate";
  EXPECT_EQ(runner.log.at(2), "late");
  EXPECT_FALSE(runner.IsRoutineRunning(h));
}

TEST_F(RoutineTest, WaitSecondsUsesGameTime) {
  auto routine = [this]() -> Routine {
    co_await Wait(0.25f);
    runner.log.push_back(Stamp("waited"));
  };
  runner.StartRoutine(routine());
  for (int i = 0; i < 5; ++i) Frame(0.1f);
  // 0.1, 0.2 are short of 0.25; frame 3 reaches 0.3.
  EXPECT_EQ(runner.log, (std::vector<std::string>{"late", "late", "waited@3", "late", "late", "late"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdate) {
  auto routine = [this]() -> Routine {
    co_await NextFrame();
    // Both waits end in frame 1: NextFrame before LateUpdate, EndOfFrame after it.
    co_await EndOfFrame();
    runner.log.push_back(Stamp("end"));
  };
  runner.StartRoutine(routine());
  Frame();
  EXPECT_EQ(runner.log, (std::vector<std::string>{"late", "end@1"}));
}

TEST_F(RoutineTest, WaitsForConditionsOperationsAndOtherRoutines) {
  bool flag = false;
  auto op = std::make_shared<FakeOperation>();
  auto child = [this]() -> Routine {
    co_await Wait(0.15f);
    runner.log.push_back(Stamp("child"));
  };
  auto routine = [&, this]() -> Routine {
    co_await WaitUntil([&] { return flag; });
    runner.log.push_back(Stamp("flag"));
    co_await WaitFor(op);
    runner.log.push_back(Stamp("op"));
    // The child starts in frame 3 and waits 0.15 s: frame 4 brings 0.1, frame 5 brings 0.2. The
    // parent goes on in the frame in which the child ends, hence two entries stamped 5.
    co_await child();
    runner.log.push_back(Stamp("after child"));
  };
  runner.StartRoutine(routine());
  runner.log.clear();
  Frame();
  flag = true;
  Frame();
  op->done = true;
  Frame();
  Frame();
  Frame();
  std::erase(runner.log, "late");
  EXPECT_EQ(runner.log, (std::vector<std::string>{"flag@2", "op@3", "child@5", "after child@5"}));
}

TEST_F(RoutineTest, StopsByHandleAndWithItsComponent) {
  int ticks = 0;
  auto counting = [&]() -> Routine {
    while (true) {
      ++ticks;
      co_await NextFrame();
    }
  };
  RoutineHandle h = runner.StartRoutine(counting());
  Frame();
  runner.StopRoutine(h);
  Frame();
  // One tick at the start and one in the first frame; the frame after StopRoutine adds none.
  EXPECT_EQ(ticks, 2);

  runner.StartRoutine(counting());
  runner.StartRoutine(counting());
  EXPECT_EQ(world.Routines().Count(), 2u);
  runner.Object().SetActive(false);
  EXPECT_EQ(world.Routines().Count(), 0u) << "deactivation stops the object's routines";
  runner.Object().SetActive(true);
  runner.StartRoutine(counting());
  runner.Destroy();
  Frame();
  EXPECT_EQ(world.Routines().Count(), 0u) << "routines die with their component";
}

TEST_F(RoutineTest, StoppingASuspendedRoutineReleasesWhatItsWaitsHold) {
  auto shared = std::make_shared<FakeOperation>();
  auto untilDone = [&]() -> Routine { co_await WaitUntil([shared] { return shared->done; }); };
  auto forOp = [&]() -> Routine { co_await WaitFor(shared); };
  auto child = [&]() -> Routine { co_await untilDone(); };
  // The unary plus turns each lambda into a plain function pointer, which gives the list a single
  // element type. The closures go by reference, since a copy would be gone while its suspended
  // coroutine still used it.
  for (auto* make : {+[](decltype(untilDone)& f, decltype(forOp)&, decltype(child)&) { return f(); },
                     +[](decltype(untilDone)&, decltype(forOp)& f, decltype(child)&) { return f(); },
                     +[](decltype(untilDone)&, decltype(forOp)&, decltype(child)& f) { return f(); }}) {
    runner.StartRoutine(make(untilDone, forOp, child));
    Frame();
    // Besides the local pointer, the suspended wait holds a copy.
    EXPECT_GT(shared.use_count(), 1);
    runner.StopAllRoutines();
    EXPECT_EQ(shared.use_count(), 1) << "every copy released exactly once";
  }
}

TEST_F(RoutineTest, ARoutineCanStopItselfWhileRunning) {
  RoutineHandle self;
  int after = 0;
  auto routine = [&]() -> Routine {
    // Waiting first lets StartRoutine return and fill self before the body uses it.
    co_await NextFrame();
    runner.StopRoutine(self);
    // The stop takes hold at this wait: the routine is not resumed from it.
    co_await NextFrame();
    ++after;
  };
  self = runner.StartRoutine(routine());
  Frame();
  Frame();
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(runner.IsRoutineRunning(self));
}

TEST_F(RoutineTest, AnErrorEndsOnlyThatRoutine) {
  int other = 0;
  auto failing = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("broken");
  };
  auto counting = [&]() -> Routine {
    for (;;) {
      ++other;
      co_await NextFrame();
    }
  };
  runner.StartRoutine(failing());
  runner.StartRoutine(counting());
  Frame();
  Frame();
  // Counted 1 at the start, then 2 and 3 in the two frames, although the failing routine threw in
  // the first.
  EXPECT_EQ(other, 3);
  EXPECT_EQ(world.Routines().Count(), 1u);
}

}  // namespace
}  // namespace drovanel
