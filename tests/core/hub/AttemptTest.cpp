/*
 * Puts a request to at most one tryer and tells the listeners about it only when it is approved.
 * The arguments given to the request go to the tryer first and then, unchanged, to the listeners.
 * What happens without a tryer depends on the form: a request without arguments succeeds, one with
 * arguments fails. Exceptions from the tryer pass through to the caller.
 */
#include "core/hub/Attempt.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace drovanel {
namespace {

TEST(Attempt, WithoutArgumentAndWithoutTryerSucceedsAndTellsListeners) {
  Attempt<> attempt;
  int heard = 0;
  attempt.AddListener([&] { ++heard; });
  // Nobody can refuse here, so the request counts as approved and the listener hears it.
  EXPECT_TRUE(attempt.Try());
  EXPECT_EQ(heard, 1);
}

TEST(Attempt, WithArgumentAndWithoutTryerFailsAndTellsNobody) {
  Attempt<int32_t> attempt;
  int heard = 0;
  attempt.AddListener([&](const int32_t&) { ++heard; });
  // The form with an argument takes the opposite default: no tryer means refusal.
  EXPECT_FALSE(attempt.Try(5));
  EXPECT_EQ(heard, 0);
}

TEST(Attempt, TwoArgumentsWithoutTryerFail) {
  Attempt<std::shared_ptr<int>, bool> attempt;
  int heard = 0;
  attempt.AddListener([&](const std::shared_ptr<int>&, const bool&) { ++heard; });
  EXPECT_FALSE(attempt.Try(std::make_shared<int>(1), true));
  EXPECT_EQ(heard, 0);
}

// Tryer answer -> result and whether the listeners heard, for both forms.
struct TryCase {
  bool approve;
};
class AttemptTryer : public ::testing::TestWithParam<TryCase> {};

TEST_P(AttemptTryer, ResultAndListenersFollowTheTryer) {
  const bool approve = GetParam().approve;
  Attempt<> plain;
  int plainHeard = 0;
  plain.SetTryer([&] { return approve; });
  plain.AddListener([&] { ++plainHeard; });
  EXPECT_EQ(plain.Try(), approve);
  EXPECT_EQ(plainHeard, approve ? 1 : 0);

  Attempt<std::string, int32_t> withArgs;
  std::vector<std::string> asked, heard;
  withArgs.SetTryer([&](const std::string& s, const int32_t& n) {
    asked.push_back(s + std::to_string(n));
    return approve;
  });
  withArgs.AddListener([&](const std::string& s, const int32_t& n) { heard.push_back(s + std::to_string(n)); });
  EXPECT_EQ(withArgs.Try("axe", 3), approve);
  // The tryer is asked exactly once whatever it answers, and "axe" with 3 gives "axe3". The
  // listener records the same text only on approval.
  EXPECT_EQ(asked, (std::vector<std::string>{"axe3"}));
  EXPECT_EQ(heard, approve ? std::vector<std::string>{"axe3"} : std::vector<std::string>{});
}

// The generator turns each case into a readable test name. Such names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Answers, AttemptTryer, ::testing::Values(TryCase{true}, TryCase{false}),
                         [](const auto& info) { return std::string(info.param.approve ? "Approved" : "Refused"); });

TEST(Attempt, SetTryerKeepsOnlyTheSecond) {
  Attempt<int32_t> attempt;
  int firstAsked = 0, secondAsked = 0;
  attempt.SetTryer([&](const int32_t&) {
    ++firstAsked;
    return false;
  });
  attempt.SetTryer([&](const int32_t&) {
    ++secondAsked;
    return true;
  });
  // The replaced tryer would have refused, so approval and a count of 0 for it show that the two
  // are not combined.
  EXPECT_TRUE(attempt.Try(1));
  EXPECT_EQ(firstAsked, 0);
  EXPECT_EQ(secondAsked, 1);
}

TEST(Attempt, TryerMayReplaceItselfWhileRunning) {
  Attempt<int32_t> attempt;
  std::string word = "first";  // a capture that must survive the replacement
  std::string seen;
  // The word is copied into the closure, and the closure replaces itself before reading it. The
  // running tryer therefore has to be kept alive until it returns, or the read would touch a
  // destroyed string. Its own answer, true, still decides the first request; the replacement
  // refuses the second.
  attempt.SetTryer([&attempt, &seen, word](const int32_t&) {
    attempt.SetTryer([](const int32_t&) { return false; });
    seen = word;
    return true;
  });
  EXPECT_TRUE(attempt.Try(1));
  EXPECT_EQ(seen, "first");
  EXPECT_FALSE(attempt.Try(1));
}

struct Guard {
  int asked = 0;
  // Counts refused requests too, so amounts 2 and 0 leave a count of 2.
  bool Try_Use(const int32_t& amount) {
    ++asked;
    return amount > 0;
  }
};

TEST(Attempt, MemberTryer) {
  Attempt<int32_t> attempt;
  Guard guard;
  // The guard is bound by address and must outlive the requests made through it.
  attempt.SetTryer(&guard, &Guard::Try_Use);
  EXPECT_TRUE(attempt.Try(2));
  EXPECT_FALSE(attempt.Try(0));
  EXPECT_EQ(guard.asked, 2);
}

TEST(Attempt, RemoveListenerTakesOneAddition) {
  Attempt<> attempt;
  int heard = 0;
  const auto listener = [&] { ++heard; };
  attempt.AddListener(listener);
  // The same callable added twice makes two entries with separate ids, so removing the second id
  // leaves the first entry to be heard once.
  const ListenerId second = attempt.AddListener(listener);
  attempt.RemoveListener(second);
  attempt.Try();
  EXPECT_EQ(heard, 1);
}

TEST(Attempt, TryerExceptionReachesTheCaller) {
  Attempt<int32_t> attempt;
  int heard = 0;
  attempt.SetTryer([](const int32_t&) -> bool { throw std::runtime_error("tryer failed"); });
  attempt.AddListener([&](const int32_t&) { ++heard; });
  // The throw comes before any listener is told, hence the count of 0.
  EXPECT_THROW(attempt.Try(1), std::runtime_error);
  EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace drovanel
