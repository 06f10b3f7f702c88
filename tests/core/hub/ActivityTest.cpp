/*
 * Drives an on/off state through its two ways of changing: asking and forcing. Asking puts the
 * question to the registered tryers in order and changes the state only if they agree, while
 * forcing skips them. Either way, listeners hear of a real change once, after the state has
 * switched. A request that would change nothing, such as starting what is already active, reaches
 * neither tryers nor listeners.
 */
#include "core/hub/Activity.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using Calls = std::vector<std::string>;

// An activity with recording start/stop listeners.
struct Recorded {
  Activity activity;
  Calls calls;
  // The listeners hold a pointer to this object, so it must stay where it was built. A copy would
  // go on writing to the original's list.
  Recorded() {
    activity.AddStartListener([this] { calls.push_back("start"); });
    activity.AddStopListener([this] { calls.push_back("stop"); });
  }
};

// The two literals join into one string, which the log has to contain.
constexpr const char* NO_TRYER_WARNING =
    "[Activity] - You tried to start an activity which has no tryer (if no one checks if the activity can start, "
    "it won't start).";

TEST(Activity, StartsWhenEveryTryerAgrees) {
  Recorded r;
  r.activity.AddStartTryer([] { return true; });
  r.activity.AddStartTryer([] { return true; });
  EXPECT_TRUE(r.activity.TryStart());
  EXPECT_TRUE(r.activity.Active());
  EXPECT_EQ(r.calls, (Calls{"start"}));
}

TEST(Activity, SecondOfThreeTryersRefusingStopsEverything) {
  Recorded r;
  Calls asked;
  r.activity.AddStartTryer([&] {
    asked.push_back("first");
    return true;
  });
  r.activity.AddStartTryer([&] {
    asked.push_back("second");
    return false;
  });
  r.activity.AddStartTryer([&] {
    asked.push_back("third");
    return true;
  });
  // The second tryer's refusal ends the round: the third is not asked, and the start is not
  // announced.
  EXPECT_FALSE(r.activity.TryStart());
  EXPECT_EQ(asked, (Calls{"first", "second"}));
  EXPECT_FALSE(r.activity.Active());
  EXPECT_TRUE(r.calls.empty());
}

TEST(Activity, TryStartWithoutTryerWarnsAndFails) {
  testing::LogCapture log;
  Recorded r;
  // Having no tryer counts as a refusal, not as consent, and leaves a warning in the log.
  EXPECT_FALSE(r.activity.TryStart());
  EXPECT_FALSE(r.activity.Active());
  EXPECT_TRUE(r.calls.empty());
  EXPECT_TRUE(log.Contains(Console::Level::Warning, NO_TRYER_WARNING));
}

TEST(Activity, TryStartWhileActiveFailsWithoutAskingOrAnnouncing) {
  Recorded r;
  int asked = 0;
  r.activity.AddStartTryer([&] {
    ++asked;
    return true;
  });
  ASSERT_TRUE(r.activity.TryStart());
  // The active state is checked before the tryers, so the count stays at the 1 from the first
  // call.
  EXPECT_FALSE(r.activity.TryStart());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(r.calls, (Calls{"start"}));
}

TEST(Activity, TryStopWithoutStopTryerFailsSilentlyAndStaysActive) {
  testing::LogCapture log;
  Recorded r;
  r.activity.ForceStart();
  // A missing stop tryer refuses as well, but unlike a missing start tryer it logs nothing.
  EXPECT_FALSE(r.activity.TryStop());
  EXPECT_TRUE(r.activity.Active());
  EXPECT_EQ(r.calls, (Calls{"start"}));
  EXPECT_TRUE(log.Entries().empty());
}

TEST(Activity, ForceStopEndsOnceAndSecondForceStopDoesNothing) {
  Recorded r;
  r.activity.ForceStart();
  r.activity.ForceStop();
  r.activity.ForceStop();
  EXPECT_FALSE(r.activity.Active());
  EXPECT_EQ(r.calls, (Calls{"start", "stop"}));
}

TEST(Activity, ForceStartIgnoresRefusingTryersAndIsIdempotent) {
  Recorded r;
  r.activity.AddStartTryer([] { return false; });
  r.activity.ForceStart();
  // The second call finds the activity running and must not announce it again, so one "start" is
  // recorded.
  r.activity.ForceStart();
  EXPECT_TRUE(r.activity.Active());
  EXPECT_EQ(r.calls, (Calls{"start"}));
}

TEST(Activity, TryStopAsksStopTryersInOrderWithEarlyExit) {
  Recorded r;
  bool allow = false;
  int laterAsked = 0;
  r.activity.AddStopTryer([&] { return allow; });
  r.activity.AddStopTryer([&] {
    ++laterAsked;
    return true;
  });
  r.activity.ForceStart();
  // With allow false the first tryer refuses and the later one keeps its count of 0. Once allow is
  // true both are asked, the count becomes 1 and the stop is announced.
  EXPECT_FALSE(r.activity.TryStop());
  EXPECT_TRUE(r.activity.Active());
  EXPECT_EQ(laterAsked, 0);
  allow = true;
  EXPECT_TRUE(r.activity.TryStop());
  EXPECT_FALSE(r.activity.Active());
  EXPECT_EQ(laterAsked, 1);
  EXPECT_EQ(r.calls, (Calls{"start", "stop"}));
}

TEST(Activity, TryStopWhenNotActiveFailsWithoutAsking) {
  Recorded r;
  int asked = 0;
  r.activity.AddStopTryer([&] {
    ++asked;
    return true;
  });
  EXPECT_FALSE(r.activity.TryStop());
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(r.calls.empty());
}

TEST(Activity, ListenersSeeTheNewState) {
  Activity a;
  std::vector<bool> seen;
  // The state has to switch before listeners run: the start listener reads true and the stop
  // listener false.
  a.AddStartListener([&] { seen.push_back(a.Active()); });
  a.AddStopListener([&] { seen.push_back(a.Active()); });
  a.ForceStart();
  a.ForceStop();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(Activity, RemovedListenerIsNotCalled) {
  Activity a;
  int calls = 0;
  const ListenerId id = a.AddStartListener([&] { ++calls; });
  EXPECT_TRUE(a.RemoveStartListener(id));
  a.ForceStart();
  EXPECT_EQ(calls, 0);
}

TEST(Activity, TryerExceptionReachesTheCallerAndLeavesItOff) {
  Recorded r;
  // The return type is spelled out because a lambda that only throws would be deduced as returning
  // void, which cannot answer a tryer's question.
  r.activity.AddStartTryer([]() -> bool { throw std::runtime_error("tryer failed"); });
  // The exception leaves before the state changes, so nothing is active and no listener was told.
  EXPECT_THROW(r.activity.TryStart(), std::runtime_error);
  EXPECT_FALSE(r.activity.Active());
  EXPECT_TRUE(r.calls.empty());
}

}  // namespace
}  // namespace drovanel
