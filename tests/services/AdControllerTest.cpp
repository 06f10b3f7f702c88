/*
 * Checks when the ad controller lets an occasion show an ad, how it answers rewarded requests and
 * how it reports a faulty configuration. Config builds the record and Registry adds a recording
 * provider to the built-in ones; the controller creates the provider by name, and what gets
 * through to it lands in a log shared with the fixture. Comparing that log with the callback
 * outcome tells a request refused by the controller from one that reached the provider. Two
 * parameterized suites run tables of request frequencies and of bad records.
 */
#include "services/AdController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/DummyAdsProvider.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

// A provider that records what reaches it and answers rewarded requests as told.
struct ProviderLog {
  std::vector<std::string> interstitials;
  std::vector<std::string> rewarded;
  int inits = 0;
};

// Answers a rewarded request with success before the call returns, so a test can read the outcome
// straight away. The failure callback is left unnamed because this provider never fails; any
// failure seen in a test therefore comes from the controller.
class RecordingAdProvider final : public IAdProvider {
 public:
  explicit RecordingAdProvider(std::shared_ptr<ProviderLog> log) : _log(std::move(log)) {}
  void Init() override { ++_log->inits; }
  void ShowInterstitial(const std::string& tag) override { _log->interstitials.push_back(tag); }
  void ShowRewardedVideo(const std::string& tag, Success onSuccess, Failure) override {
    _log->rewarded.push_back(tag);
    onSuccess();
  }
  bool IsRewardedVideoLoaded() const override { return true; }
  std::string_view TypeName() const override { return "Recording"; }

 private:
  // Shared with the fixture because the provider itself is handed over as a unique_ptr; the test
  // reads the log without needing access to the provider.
  std::shared_ptr<ProviderLog> _log;
};

// Fills in only the tags and the Android provider name. The default name matches the one the
// fixture registers; tests pass another to get the dummy or an unknown provider.
AdConfigDto Config(std::vector<TagDto> tags, const std::string& provider = "Recording") {
  AdConfigDto config;
  config.enabledAdsTags = std::move(tags);
  AdProvidersManagerDto manager;
  manager.currentProviderAndroid = provider;
  config.providersManager = manager;
  return config;
}

class AdControllerTest : public ::testing::Test {
 protected:
  AdProviderRegistry Registry() {
    // Starts from the built-in providers so that "DummyAdsProvider" can be named as well as
    // "Recording".
    AdProviderRegistry registry = BuiltInAdProviders();
    registry.Register("Recording",
                      [log = log](const AdProviderContext&) { return std::make_unique<RecordingAdProvider>(log); });
    return registry;
  }
  // The outcome of one rewarded request: "ok", the failure reason, or nullopt for silence.
  std::optional<std::string> Rewarded(AdController& ads, AdTags tag) {
    // Stays nullopt when neither callback has run by the time the request returns. Failures get
    // the prefix "fail:", so an empty reason still reads differently from silence.
    std::optional<std::string> outcome;
    ads.ShowRewardedVideo(
        tag, [&] { outcome = "ok"; }, [&](const std::string& reason) { outcome = "fail:" + reason; });
    return outcome;
  }
  std::shared_ptr<ProviderLog> log = std::make_shared<ProviderLog>();
};

// How often an occasion shows: "time" t shows on the t-th, 2t-th ... request of the run.
struct TurnCase {
  // Becomes part of the generated test name, so it must be unique in the table and use only
  // letters, digits and underscores.
  const char* name;
  int32_t time;
  std::vector<bool> shows;  // request 1, 2, 3 ...
};
class AdControllerTurnTest : public AdControllerTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(AdControllerTurnTest, ShowsOnEveryTimeThRequest) {
  AdController ads(Config({{"PlayerDie", GetParam().time}}), Registry());
  std::vector<bool> shows;
  // Asking is what counts: CanBeShown advances the occasion's turn by itself, with no ad shown in
  // between. With time 3 the first two calls give false and the third true. It is therefore not a
  // query to repeat freely.
  for (size_t i = 0; i < GetParam().shows.size(); ++i) shows.push_back(ads.CanBeShown(AdTags::PlayerDie));
  EXPECT_EQ(shows, GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdControllerTurnTest,
                         ::testing::Values(TurnCase{"every_second", 2, {false, true, false, true}},
                                           TurnCase{"every_one", 1, {true, true, true}},
                                           TurnCase{"every_third", 3, {false, false, true, false, false, true}},
                                           TurnCase{"zero_never", 0, {false, false, false}},
                                           TurnCase{"negative_never", -2, {false, false, false, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdControllerTest, TheSecondDeathShowsTheInterstitialAndTheThirdDoesNot) {
  AdController ads(Config({{"PlayerDie", 2}}), Registry());
  // With time 2, four deaths let the second and the fourth through, which makes the two entries
  // expected below.
  for (int death = 0; death < 4; ++death) ads.ShowInterstitial(AdTags::PlayerDie);
  EXPECT_EQ(log->interstitials, (std::vector<std::string>{"PlayerDie", "PlayerDie"}));
  EXPECT_EQ(log->inits, 1);
}

TEST_F(AdControllerTest, AnOccasionMissingFromTheListFailsAtOnceWithAnEmptyReason) {
  AdController ads(Config({{"PlayerDie", 1}}), Registry());
  testing::LogCapture capture;
  // The bare prefix means the failure callback did run, with an empty reason.
  EXPECT_EQ(Rewarded(ads, AdTags::DailyReward), "fail:");
  EXPECT_TRUE(capture.Contains("Tag is not enabled: DailyReward"));
  EXPECT_TRUE(log->rewarded.empty());
  EXPECT_EQ(Rewarded(ads, AdTags::PlayerDie), "ok");
}

TEST_F(AdControllerTest, ARewardedRequestWithoutSuccessCallbackIsRefusedNotThrown) {
  AdController ads(Config({{"DailyReward", 1}}), Registry());
  std::string reason = "none";
  ads.ShowRewardedVideo(AdTags::DailyReward, nullptr, [&](const std::string& r) { reason = r; });
  EXPECT_EQ(reason, "_NoSuccessCallback");
  // The request is turned down before it reaches the provider, which would otherwise call the
  // empty callback.
  EXPECT_TRUE(log->rewarded.empty());
}

// A name without a provider leaves the game playing: no ad, rewarded requests fail at once,
// and each problem is said once however often the game asks.
TEST_F(AdControllerTest, AnUnknownProviderFallsBackToNoAdsAndSaysSoOnce) {
  // Must exist before the controller, so that messages logged during construction are counted too.
  testing::LogCapture capture;
  AdController ads(Config({{"PlayerDie", 1}, {"DailyReward", 1}}, "Nope"), Registry());
  EXPECT_EQ(ads.Provider(), nullptr);
  EXPECT_FALSE(ads.IsRewardedVideoLoaded());
  for (int i = 0; i < 3; ++i) {
    ads.ShowInterstitial(AdTags::PlayerDie);
    EXPECT_EQ(Rewarded(ads, AdTags::DailyReward), "fail:_NoProvider");
  }
  EXPECT_EQ(capture.CountContaining("Provider type not found: Ostrik.Ads.Nope"), 1u);
  // Six requests were made in the loop, three of each kind, yet the message appears once.
  EXPECT_EQ(capture.CountContaining("No ad provider"), 1u);
  // A record without any provider section behaves alike.
  AdConfigDto bare;
  // This record lists no occasions either, yet the reason is the missing provider and not the
  // empty one of an unlisted occasion: the provider is checked first.
  AdController none(bare, Registry());
  EXPECT_EQ(Rewarded(none, AdTags::DailyReward), "fail:_NoProvider");
}

TEST_F(AdControllerTest, UpdateKeepsTheProviderInUse) {
  AdController ads(Config({{"PlayerDie", 1}}), Registry());
  ads.UpdateAdProvider();
  // The count stays at the one Init from construction, so an update naming the same provider
  // neither recreates nor initializes it again.
  EXPECT_EQ(log->inits, 1) << "the provider in use is the one named";
}

// Problems of the record are logged once, when the controller is built, and never again.
struct BadConfigCase {
  const char* name;
  std::vector<TagDto> tags;
  // A part of the expected log line, not the whole of it.
  const char* message;
};
class AdControllerBadConfigTest : public AdControllerTest, public ::testing::WithParamInterface<BadConfigCase> {};

// No row gives PlayerDie a positive time, so no interstitial may reach the provider in any of
// them. The three rounds would expose a message that is repeated with each request.
TEST_P(AdControllerBadConfigTest, IsReportedOnceAndThePlayGoesOn) {
  testing::LogCapture capture;
  AdController ads(Config(GetParam().tags), Registry());
  for (int i = 0; i < 3; ++i) {
    ads.ShowInterstitial(AdTags::PlayerDie);
    Rewarded(ads, AdTags::DailyReward);
  }
  EXPECT_EQ(capture.CountContaining(GetParam().message), 1u);
  EXPECT_TRUE(log->interstitials.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdControllerBadConfigTest,
    ::testing::Values(BadConfigCase{"empty_list", {}, "enabledAdsTags is empty"},
                      BadConfigCase{"unknown_occasion", {{"Levelup", 1}}, "unknown occasion \"Levelup\""},
                      BadConfigCase{"zero_time", {{"PlayerDie", 0}}, "\"PlayerDie\" has time 0"},
                      BadConfigCase{"negative_time", {{"PlayerDie", -1}}, "\"PlayerDie\" has time -1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The developer switches: NoAds rewards without an ad, AlwaysShowAds skips the occasion checks;
// neither counts outside a developer build.
TEST_F(AdControllerTest, DeveloperSwitchesApplyOnlyInADeveloperBuild) {
  // With an empty list each occasion is normally refused, so a success below can only come from a
  // developer switch.
  AdController ads(Config({}), Registry());
  ads.DevMode().SetDeveloperBuild(true);
  ads.DevMode().SetSettings({{DevModeFeature::NoAds}});
  EXPECT_EQ(Rewarded(ads, AdTags::RandomGift), "ok");
  EXPECT_TRUE(log->rewarded.empty()) << "no video with NoAds";

  ads.DevMode().SetSettings({{DevModeFeature::AlwaysShowAds}});
  EXPECT_EQ(Rewarded(ads, AdTags::RandomGift), "ok");
  EXPECT_EQ(log->rewarded, std::vector<std::string>{"RandomGift"}) << "not in the list, shown all the same";

  // AlwaysShowAds is still set here; turning off the developer build alone brings back the
  // ordinary refusal.
  ads.DevMode().SetDeveloperBuild(false);
  EXPECT_EQ(Rewarded(ads, AdTags::RandomGift), "fail:");
}

TEST_F(AdControllerTest, TheDummyCountsAsLoadedAndNeverAnswersARewardedRequest) {
  AdController ads(Config({{"DailyReward", 1}}, "DummyAdsProvider"), Registry());
  testing::LogCapture capture;
  EXPECT_TRUE(ads.IsRewardedVideoLoaded());
  // Loaded does not mean answered: neither callback runs, so code that waits for an outcome gets
  // none from the dummy. The log line below shows that the request did reach it.
  EXPECT_EQ(Rewarded(ads, AdTags::DailyReward), std::nullopt);
  EXPECT_TRUE(capture.Contains("[DummyAdsProvider]: ShowRewardedVideo tag: DailyReward"));
}

}  // namespace
}  // namespace drovanel
