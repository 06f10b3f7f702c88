#include "services/LocalAdsProvider.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/AdConfigDto.h"
#include "core/IAdScreen.h"
#include "core/RoutineLauncher.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// The network's thread, run by hand: each task waits with its delay until the test runs it.
struct ManualNetwork {
  struct Task {
    double delay;
    std::function<void()> run;
  };
  std::deque<Task> tasks;
  std::vector<double> delays;  // of every task posted, in order

  LocalAdsProvider::NetworkThread Thread() {
    return [this](double delay, std::function<void()> task) {
      delays.push_back(delay);
      tasks.push_back({delay, std::move(task)});
    };
  }
  // Runs what is due now and what that posts, until nothing is left.
  void RunAll(int limit = 100) {
    while (!tasks.empty() && limit-- > 0) {
      Task task = std::move(tasks.front());
      tasks.pop_front();
      task.run();
    }
  }
};

// Stands in for the ad screen: the test ends the countdown or closes the ad.
class FakeScreen final : public IAdScreen {
 public:
  bool ShowAd(const Ad& ad, Callbacks callbacks) override {
    if (showing) return false;
    shown.push_back(ad);
    _callbacks = std::move(callbacks);
    showing = true;
    return true;
  }
  bool IsShowingAd() const override { return showing; }
  void EndCountdown() {
    if (_callbacks.onCountdownEnd) _callbacks.onCountdownEnd();
  }
  void Close(Outcome outcome) {
    showing = false;
    if (_callbacks.onClosed) _callbacks.onClosed(outcome);
  }
  std::vector<Ad> shown;
  bool showing = false;

 private:
  Callbacks _callbacks;
};

class LocalAdsProviderTest : public ::testing::Test {
 protected:
  void Make(LocalAdsDto settings = {}) {
    AdConfigDto config;
    config.localProvider = settings;
    provider = std::make_unique<LocalAdsProvider>(config, network.Thread(), [this] { return &screen; });
    RoutineLauncher::Instance();
    provider->Init();
    Settle();
  }
  // The network answers, and the frame loop takes what it handed over.
  void Settle() {
    for (int i = 0; i < 5; ++i) {
      network.RunAll();
      world.Step();
    }
  }
  void Request() {
    provider->ShowRewardedVideo(
        "DailyReward", [this] { outcome = "ok"; }, [this](const std::string& reason) { outcome = "fail:" + reason; });
  }

  testing::TestWorld world;
  ManualNetwork network;
  FakeScreen screen;
  std::unique_ptr<LocalAdsProvider> provider;
  std::optional<std::string> outcome;
};

TEST_F(LocalAdsProviderTest, TheRewardComesOnlyAfterTheCountdownAndOnTheFrameLoop) {
  Make();
  ASSERT_TRUE(provider->IsRewardedVideoLoaded());
  Request();
  ASSERT_EQ(screen.shown.size(), 1u);
  EXPECT_EQ(screen.shown[0].kind, IAdScreen::Kind::Rewarded);
  EXPECT_EQ(screen.shown[0].seconds, LocalAdsDto{}.rewardedSeconds);
  Settle();
  EXPECT_EQ(outcome, std::nullopt) << "nothing before the countdown ends";

  screen.EndCountdown();
  network.RunAll();
  EXPECT_EQ(outcome, std::nullopt) << "the network's thread hands the reward to the frame loop";
  world.Step();
  EXPECT_EQ(outcome, "ok");

  screen.Close(IAdScreen::Outcome::Watched);
  Settle();
  EXPECT_EQ(outcome, "ok") << "no failure after the reward";
  EXPECT_TRUE(provider->IsRewardedVideoLoaded()) << "the next video loads after the close";
}

TEST_F(LocalAdsProviderTest, ClosingBeforeTheCountdownEndsFailsWithClose) {
  Make();
  Request();
  screen.Close(IAdScreen::Outcome::ClosedEarly);
  Settle();
  EXPECT_EQ(outcome, "fail:_Close");
}

TEST_F(LocalAdsProviderTest, NothingLoadedFailsAtOnceAndNoScreenFailsToo) {
  LocalAdsDto slow;
  slow.loadSeconds = 3;
  AdConfigDto config;
  config.localProvider = slow;
  provider = std::make_unique<LocalAdsProvider>(config, network.Thread(), [] { return nullptr; });
  Request();
  EXPECT_EQ(outcome, "fail:_NotLoaded");
  network.RunAll();
  ASSERT_TRUE(provider->IsRewardedVideoLoaded());
  EXPECT_EQ(network.delays.front(), 3.0) << "a load answers after loadSeconds";
  Request();
  EXPECT_EQ(outcome, "fail:_NoScreen");
}

TEST_F(LocalAdsProviderTest, AnInterstitialShowsThenLoadsTheNextOne) {
  Make();
  ASSERT_TRUE(provider->IsInterstitialLoaded());
  provider->ShowInterstitial("PlayerDie");
  ASSERT_EQ(screen.shown.size(), 1u);
  EXPECT_EQ(screen.shown[0].kind, IAdScreen::Kind::Interstitial);
  EXPECT_FALSE(provider->IsInterstitialLoaded());
  provider->ShowInterstitial("PlayerDie");
  EXPECT_EQ(screen.shown.size(), 1u) << "one at a time";
  screen.Close(IAdScreen::Outcome::Watched);
  Settle();
  EXPECT_TRUE(provider->IsInterstitialLoaded());
}

// Failed loads wait 2, 4, 8 ... seconds (capped), and stop after maxFailedLoads in a row until
// the next rewarded request starts them again.
TEST_F(LocalAdsProviderTest, FailedLoadsBackOffThenWaitForTheNextOccasion) {
  LocalAdsDto failing;
  failing.loadSeconds = 1;
  failing.failedLoads = 1000;
  failing.retrySeconds = 2;
  failing.maxRetrySeconds = 5;
  failing.maxFailedLoads = 4;
  testing::LogCapture capture;
  Make(failing);
  const int32_t loadsAfterInit = provider->RewardedLoadsStarted();
  EXPECT_EQ(loadsAfterInit, 4) << "four loads, then no more";
  EXPECT_TRUE(network.tasks.empty()) << "nothing more is scheduled";
  EXPECT_EQ(capture.CountContaining("Rewarded video: 4 loads failed in a row"), 1u);

  // The retry waits of the rewarded video, in order (its load answers are 1 s each).
  std::vector<double> waits;
  for (double delay : network.delays)
    if (delay != 1.0 && delay != 0.0) waits.push_back(delay);
  // Both kinds back off alike: the rewarded and the interstitial waits interleave.
  EXPECT_EQ(waits, (std::vector<double>{2, 2, 4, 4, 5, 5}));

  Request();
  EXPECT_EQ(outcome, "fail:_NotLoaded");
  EXPECT_EQ(provider->RewardedLoadsStarted(), loadsAfterInit + 1) << "the occasion starts loading again";
}

TEST_F(LocalAdsProviderTest, ALoadThatFailsOnceIsRetriedAndThenServes) {
  LocalAdsDto flaky;
  flaky.failedLoads = 1;
  Make(flaky);
  EXPECT_TRUE(provider->IsRewardedVideoLoaded());
  EXPECT_EQ(provider->RewardedLoadsStarted(), 2);
}

// Settings that would make a retry loop without pause or a countdown of no length are replaced.
TEST_F(LocalAdsProviderTest, BrokenSettingsAreReportedAndReplaced) {
  LocalAdsDto broken;
  broken.retrySeconds = 0;
  broken.rewardedSeconds = -5;
  broken.maxFailedLoads = 0;
  broken.failedLoads = 1000;
  testing::LogCapture capture;
  Make(broken);
  EXPECT_TRUE(capture.Contains("retrySeconds = 0"));
  EXPECT_TRUE(capture.Contains("rewardedSeconds = -5"));
  EXPECT_TRUE(capture.Contains("maxFailedLoads = 0"));
  EXPECT_EQ(provider->RewardedLoadsStarted(), LocalAdsDto{}.maxFailedLoads);
  for (double delay : network.delays) EXPECT_GE(delay, 0.0);
}

}  // namespace
}  // namespace drovanel
