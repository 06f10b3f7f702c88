/*
 * Runs the in-game ad screen against a provider that answers without delay, so an ad's progress
 * depends only on how many frames the world is stepped. Each test calls Build first; those that go
 * through the ad controller then call UseLocalAds, which swaps the app-wide controller for one
 * with the test's own tags and durations. Ads start from a respawn, from a rewarded request to the
 * controller, or from ShowAd on the screen itself, and the tests read the screen's state between
 * steps.
 */
#include "screens/AdScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppModel.h"
#include "core/RoutineLauncher.h"
#include "platform/input/InputSystem.h"
#include "screens/GameOverScene.h"
#include "services/AdController.h"
#include "services/LocalAdsProvider.h"

namespace drovanel {
namespace {

// The dying player's scene with the game-over screen and the ad screen over it, and an ad
// network that answers at once (on the calling thread, as if its own thread were that fast).
class AdScreenTest : public testing::GameOverScene {
 protected:
  void AddScreens() override {
    GameOverScene::AddScreens();
    GameObject& screen = world.Create("AdScreen");
    adScreen = &screen.AddComponent<AdScreen>();
    adWindow = &world.Create("AdWindow", &screen).AddComponent<UIWindow>();
    adWindow->SetDeactivateWhenClosed(false);
    countdown = &world.Create("Countdown", &screen).AddComponent<Label>();
    closeLabel = &world.Create("CloseLabel", &screen).AddComponent<Label>();
    closeButton = &world.Create("Close", &screen).AddComponent<Button>();
    adScreen->SetWindow(adWindow);
    adScreen->SetLabels(nullptr, nullptr, countdown, closeLabel);
    adScreen->SetCloseButton(closeButton);
  }
  // The app's ad controller with the game's own network, answering at once.
  void UseLocalAds(std::vector<TagDto> tags, LocalAdsDto settings) {
    AdConfigDto config;
    config.enabledAdsTags = std::move(tags);
    config.providersManager = AdProvidersManagerDto{};
    config.providersManager->currentProviderAndroid = "LocalAdsProvider";
    config.localProvider = settings;
    AdProviderRegistry registry;
    registry.Register("LocalAdsProvider", [](const AdProviderContext& c) {
      // The delay is ignored and the task runs inside the call that scheduled it, so no test has
      // to wait for an ad to load.
      return std::make_unique<LocalAdsProvider>(c.config, [](double, const std::function<void()>& task) { task(); });
    });
    AppModel::ReplaceAdControllerForTests(std::make_unique<AdController>(config, std::move(registry)));
    RoutineLauncher::Instance();
    world.Step(2);
  }
  // Needs UseLocalAds first: the cast is to a reference, so a provider of another type throws
  // std::bad_cast.
  LocalAdsProvider& Provider() { return dynamic_cast<LocalAdsProvider&>(*AppModel::AdController().Provider()); }
  void DieAndRespawnAtStart() {
    Kill();
    gameOver->OnRespawnAction(true);
  }

  AdScreen* adScreen = nullptr;
  UIWindow* adWindow = nullptr;
  Label* countdown = nullptr;
  Label* closeLabel = nullptr;
  Button* closeButton = nullptr;
};

// Every second respawn at the start shows the interstitial over the game: the game stands
// still and the cursor is free until the ad closes itself after its countdown.
TEST_F(AdScreenTest, TheSecondRespawnShowsTheInterstitialWhichClosesAfterItsCountdown) {
  Build();
  LocalAdsDto settings;
  settings.interstitialSeconds = 2;
  // The 2 is the turn: the first respawn passes without an ad and the second shows one.
  UseLocalAds({{"PlayerDie", 2}}, settings);
  ASSERT_TRUE(Provider().IsInterstitialLoaded());
  InputSystem& input = InputSystem::Of(world.GetWorld());
  input.SetType(InputType::Standalone);

  DieAndRespawnAtStart();
  world.Step();
  EXPECT_FALSE(adScreen->IsShowingAd()) << "the first death is not the occasion's turn";

  DieAndRespawnAtStart();
  ASSERT_TRUE(adScreen->IsShowingAd());
  EXPECT_TRUE(adWindow->IsOpen());
  EXPECT_FALSE(gameOver->IsOpen()) << "the player is back; the ad covers the game";
  world.Step();
  EXPECT_EQ(world->GetClock().TimeScale(), 0.f);
  EXPECT_EQ(input.CursorLockState(), CursorLockMode::None);
  EXPECT_EQ(countdown->Text(), "The ad ends in 2 s");
  EXPECT_EQ(closeLabel->Text(), "Close");

  // One step has already run, so this makes 61 frames at 60 a second, about 1.02 s; the 0.98 s
  // left shows rounded up as 1. The next 61 bring the total to 122 frames, just past 2 s. The
  // countdown moves although TimeScale is 0, so it must not run on scaled time.
  world.Step(60);
  EXPECT_TRUE(adScreen->IsShowingAd());
  EXPECT_EQ(countdown->Text(), "The ad ends in 1 s");
  world.Step(61);
  EXPECT_FALSE(adScreen->IsShowingAd());
  EXPECT_FALSE(adWindow->IsOpen());
  EXPECT_EQ(world->GetClock().TimeScale(), 1.f);
  EXPECT_EQ(input.CursorLockState(), CursorLockMode::Locked) << "as the game-over screen left it";
  world.Step();
  EXPECT_TRUE(Provider().IsInterstitialLoaded()) << "the next one is loaded after the close";
}

// A rewarded occasion: the reward comes only once the countdown ended; the close button before
// that forfeits it.
TEST_F(AdScreenTest, ARewardedVideoRewardsOnlyAfterItsCountdown) {
  Build();
  LocalAdsDto settings;
  settings.rewardedSeconds = 3;
  UseLocalAds({{"DailyReward", 1}}, settings);
  std::vector<std::string> outcomes;
  // The callbacks write to outcomes by reference and run later, during the steps, so the list has
  // to outlive the ad.
  auto request = [&] {
    AppModel::AdController().ShowRewardedVideo(
        AdTags::DailyReward, [&] { outcomes.push_back("reward"); },
        [&](const std::string& reason) { outcomes.push_back("fail " + reason); });
  };
  request();
  ASSERT_TRUE(adScreen->IsShowingAd());
  world.Step(170);
  EXPECT_TRUE(outcomes.empty()) << "2.8 s of 3";
  EXPECT_EQ(closeLabel->Text(), "Close (no reward)");
  // 170 + 15 frames is about 3.08 s, just past the 3 s countdown.
  world.Step(15);
  EXPECT_EQ(outcomes, std::vector<std::string>{"reward"});
  EXPECT_EQ(countdown->Text(), "Reward earned!");
  EXPECT_TRUE(adScreen->IsShowingAd()) << "it waits for the close button";
  closeButton->OnClick().Invoke();
  world.Step(2);
  EXPECT_FALSE(adScreen->IsShowingAd());
  EXPECT_EQ(outcomes, std::vector<std::string>{"reward"}) << "no failure after the reward";

  outcomes.clear();
  request();
  ASSERT_TRUE(adScreen->IsShowingAd());
  // Closing half a second in must give exactly one failure and no reward entry.
  world.Step(30);
  closeButton->OnClick().Invoke();
  world.Step(2);
  EXPECT_EQ(outcomes, std::vector<std::string>{"fail _Close"});
}

// A second ad is refused while one is up, and it is not queued: after 70 frames, about 1.17 s, the
// interstitial has closed itself and nothing has taken its place.
TEST_F(AdScreenTest, OneAdAtATime) {
  Build();
  EXPECT_TRUE(adScreen->ShowAd({IAdScreen::Kind::Interstitial, "PlayerDie", 1}, {}));
  EXPECT_FALSE(adScreen->ShowAd({IAdScreen::Kind::Rewarded, "DailyReward", 1}, {}));
  world.Step(70);
  EXPECT_FALSE(adScreen->IsShowingAd());
}

}  // namespace
}  // namespace drovanel
