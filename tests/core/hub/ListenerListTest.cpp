/*
 * Keeps an ordered list of callbacks and runs them, also while those callbacks change the list. A
 * notification works on the entries present when it began: later additions wait for the next one,
 * and entries removed meanwhile still get their turn. A nested notification begins later and so
 * sees the list as changed by then. Entries are removed by the id their addition returned or by
 * owner and member. Lists whose callbacks return bool can instead be asked for approval, which
 * ends at the first refusal.
 */
#include "core/hub/ListenerList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace drovanel {
namespace {

// Records which callbacks ran, in order.
struct Recorder {
  std::vector<std::string> calls;
  void A() { calls.push_back("A"); }
  void B() { calls.push_back("B"); }
};

using Calls = std::vector<std::string>;

TEST(CallbackList, CallsInInsertionOrderOncePerAddition) {
  CallbackList<void()> list;
  Recorder r;
  list.Add(&r, &Recorder::A);
  list.Add(&r, &Recorder::B);
  list.Add(&r, &Recorder::A);
  list.Notify();
  // Adding the same owner and member again makes a further entry rather than replacing the earlier
  // one.
  EXPECT_EQ(r.calls, (Calls{"A", "B", "A"}));
}

TEST(CallbackList, RemovingOwnerAndMemberTakesOnlyTheMostRecentAddition) {
  CallbackList<void()> list;
  Recorder r;
  list.Add(&r, &Recorder::A);
  list.Add(&r, &Recorder::B);
  list.Add(&r, &Recorder::A);
  list.Add(&r, &Recorder::B);
  // The search for a match runs from the newest entry. Taking the first A instead would leave B,
  // A, B.
  ASSERT_TRUE(list.Remove(&r, &Recorder::A));
  list.Notify();
  // The last A (third entry) went; the first one keeps its place.
  EXPECT_EQ(r.calls, (Calls{"A", "B", "B"}));
}

TEST(CallbackList, OwnerKeysTellOwnersAndMembersApart) {
  CallbackList<void()> list;
  Recorder first, second;
  list.Add(&first, &Recorder::A);
  list.Add(&second, &Recorder::A);
  // Owner and member must both match: this owner is in the list, but with A, so nothing goes.
  EXPECT_FALSE(list.Remove(&first, &Recorder::B));
  ASSERT_TRUE(list.Remove(&second, &Recorder::A));
  list.Notify();
  EXPECT_EQ(first.calls, (Calls{"A"}));
  EXPECT_TRUE(second.calls.empty());
}

TEST(CallbackList, TokenRemovesExactlyItsAddition) {
  CallbackList<void()> list;
  Calls calls;
  const ListenerId first = list.Add([&] { calls.push_back("first"); });
  list.Add([&] { calls.push_back("second"); });
  ASSERT_TRUE(list.Remove(first));
  EXPECT_FALSE(list.Remove(first)) << "a token removes once";
  // 0 matches no entry, which is why ids below can start at 0 before the real one is assigned.
  EXPECT_FALSE(list.Remove(0));
  list.Notify();
  EXPECT_EQ(calls, (Calls{"second"}));
}

TEST(CallbackList, TokenOfAnotherListRemovesNothing) {
  CallbackList<void()> one, other;
  int calls = 0;
  const ListenerId id = one.Add([&] { ++calls; });
  other.Add([&] { ++calls; });
  // Each list holds one entry, so ids counted separately per list would coincide and this would
  // remove the wrong callback. Ids must differ between lists.
  EXPECT_FALSE(other.Remove(id));
  other.Notify();
  EXPECT_EQ(calls, 1);
}

TEST(CallbackList, ArgumentsReachEveryCallback) {
  CallbackList<void(const std::string&, int)> list;
  std::vector<std::string> seen;
  list.Add([&](const std::string& s, int n) { seen.push_back(s + std::to_string(n)); });
  list.Add([&](const std::string& s, int n) { seen.push_back(std::to_string(n) + s); });
  list.Notify(std::string("x"), 7);
  EXPECT_EQ(seen, (std::vector<std::string>{"x7", "7x"}));
}

TEST(CallbackList, AddedDuringNotificationWaitsForTheNextOne) {
  CallbackList<void()> list;
  Calls calls;
  bool added = false;
  list.Add([&] {
    calls.push_back("adder");
    // The flag limits the additions to the first run, so the second notification has a known
    // number of callbacks.
    if (!added) {
      added = true;
      // Enough additions to outgrow any storage the list had, while this notification still
      // has a callback to go.
      for (int i = 0; i < 64; ++i) list.Add([&] { calls.push_back("late"); });
    }
  });
  list.Add([&] { calls.push_back("second"); });
  list.Notify();
  EXPECT_EQ(calls, (Calls{"adder", "second"}));
  calls.clear();
  list.Notify();
  // 2 original callbacks and 64 late ones make 66, with the late ones behind the originals.
  ASSERT_EQ(calls.size(), 66u);
  EXPECT_EQ(calls[0], "adder");
  EXPECT_EQ(calls[1], "second");
  EXPECT_EQ(calls.back(), "late");
}

TEST(CallbackList, RemovedDuringNotificationStillRunsThisTimeOnly) {
  CallbackList<void()> list;
  Calls calls;
  ListenerId later = 0;
  list.Add([&] {
    calls.push_back("remover");
    list.Remove(later);
  });
  // The remover was registered before this id existed. It captures the variable by reference and
  // so reads the real id once the notification runs.
  later = list.Add([&] { calls.push_back("later"); });
  // The removal happens before the second callback's turn, yet that callback still runs; only the
  // next notification leaves it out.
  list.Notify();
  EXPECT_EQ(calls, (Calls{"remover", "later"}));
  calls.clear();
  list.Notify();
  EXPECT_EQ(calls, (Calls{"remover"}));
  EXPECT_EQ(list.Count(), 1u);
}

TEST(CallbackList, CallbackRemovingItselfFinishesAndIsGone) {
  CallbackList<void()> list;
  int runs = 0;
  std::string captured = "still alive";
  ListenerId self = 0;
  std::string seenAfterRemoval;
  // The text is captured by value and so lives inside the callback. Removing the entry must not
  // destroy the callback while it runs, or the read after the removal would touch freed memory.
  self = list.Add([&, captured] {
    ++runs;
    list.Remove(self);
    seenAfterRemoval = captured;  // its captures must outlive its own removal
  });
  list.Notify();
  list.Notify();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seenAfterRemoval, "still alive");
  EXPECT_TRUE(list.Empty());
}

TEST(CallbackList, NotificationStartedAfterARemovalSkipsTheRemovedCallback) {
  // The outer notification began before the removal and still calls "victim"; the inner one
  // began after it and does not.
  CallbackList<void()> list;
  Calls calls;
  ListenerId victim = 0;
  int depth = 0;
  list.Add([&] {
    calls.push_back("first@" + std::to_string(depth));
    // Only the outermost run acts, otherwise each nested notification would start another without
    // end.
    if (depth == 0) {
      list.Remove(victim);
      ++depth;
      list.Notify();
      --depth;
    }
  });
  victim = list.Add([&] { calls.push_back("victim@" + std::to_string(depth)); });
  list.Notify();
  // The outer run calls first@0, which removes the victim and starts the inner run. That one calls
  // only first@1. Back at depth 0 the outer run reaches the victim it began with, giving victim@0.
  EXPECT_EQ(calls, (Calls{"first@0", "first@1", "victim@0"}));
}

TEST(CallbackList, NestedNotificationSeesCallbacksAddedBeforeItBegan) {
  CallbackList<void()> list;
  Calls calls;
  int depth = 0;
  list.Add([&] {
    calls.push_back("first@" + std::to_string(depth));
    if (depth == 0) {
      list.Add([&] { calls.push_back("added@" + std::to_string(depth)); });
      ++depth;
      list.Notify();
      --depth;
    }
  });
  list.Notify();
  // The inner run began after the addition and calls it, giving added@1. The outer run began
  // before it, so there is no added@0.
  EXPECT_EQ(calls, (Calls{"first@0", "first@1", "added@1"}));
}

TEST(CallbackList, ExceptionStopsTheRestAndLeavesTheListUsable) {
  CallbackList<void()> list;
  Calls calls;
  ListenerId removed = 0;
  bool raise = true;
  list.Add([&] { calls.push_back("before"); });
  list.Add([&] {
    // The removal precedes the throw and must hold although the notification is cut short. On the
    // second round the id matches nothing and the call has no effect.
    list.Remove(removed);
    if (raise) throw std::runtime_error("boom");
  });
  removed = list.Add([&] { calls.push_back("removed"); });
  list.Add([&] { calls.push_back("after"); });
  // The exception reaches the caller, and the two callbacks behind the throwing one are not run.
  EXPECT_THROW(list.Notify(), std::runtime_error);
  EXPECT_EQ(calls, (Calls{"before"}));
  // The removal made before the throw took effect; the list works on.
  raise = false;
  calls.clear();
  list.Notify();
  EXPECT_EQ(calls, (Calls{"before", "after"}));
}

TEST(CallbackList, AllApproveStopsAtTheFirstRefusal) {
  CallbackList<bool()> tryers;
  Calls asked;
  tryers.Add([&] {
    asked.push_back("yes");
    return true;
  });
  tryers.Add([&] {
    asked.push_back("no");
    return false;
  });
  tryers.Add([&] {
    asked.push_back("never");
    return true;
  });
  // Answers are asked for in insertion order, so the refusal in second place keeps the third
  // callback from being asked.
  EXPECT_FALSE(tryers.AllApprove());
  EXPECT_EQ(asked, (Calls{"yes", "no"}));
}

TEST(CallbackList, AllApproveWithNobodyToAsk) {
  CallbackList<bool()> tryers;
  // With no one to refuse, the answer is approval. A caller that needs at least one tryer must
  // check for that itself.
  EXPECT_TRUE(tryers.AllApprove());
}

TEST(CallbackList, ClearDuringNotificationLetsTheRunningOneFinish) {
  CallbackList<void()> list;
  Calls calls;
  list.Add([&] {
    calls.push_back("clearer");
    list.Clear();
  });
  list.Add([&] { calls.push_back("second"); });
  list.Notify();
  // Clearing empties the list at once, but the running notification still finishes with the
  // entries it started with.
  EXPECT_EQ(calls, (Calls{"clearer", "second"}));
  EXPECT_TRUE(list.Empty());
  calls.clear();
  list.Notify();
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace drovanel
