/*
 * Drives the analytics controller through its public calls and compares what reaches a provider,
 * or the log, with what is expected. Each test builds a controller from a configuration whose
 * current provider name picks a factory out of a registry: the recorder registered here, the
 * built-in dummy, or a name the registry does not know. The recorder writes to an object it shares
 * with the fixture, so results stay readable although the provider itself is out of the test's
 * reach. The dummy and the unknown name are judged by captured log lines, so the capture must
 * exist before the controller does.
 */
#include "services/AnalyticsController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/DummyAnalyticsProvider.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

// What reached the provider: "name" or "name item=Axe", and the other calls by their name.
struct Received {
  std::vector<std::string> calls;
  std::vector<bool> consent;
  int inits = 0;
};

// Tutorial, purchase and clear calls have empty bodies, so a controller that makes them leaves no
// trace in the record.
class RecordingAnalyticsProvider final : public IAnalyticsProvider {
 public:
  explicit RecordingAnalyticsProvider(std::shared_ptr<Received> r) : _r(std::move(r)) {}
  void Init() override { ++_r->inits; }
  void ClearPreviousProvider() override {}
  void TrackEvent(const std::string& eventName) override { _r->calls.push_back(eventName); }
  void TrackEvent(const std::string& eventName, const AnalyticsParams& vals) override {
    std::string call = eventName;
    // Parameter values must be strings here: std::get throws std::bad_variant_access for another
    // alternative, so an event with a number would end the test with an exception. One parameter
    // gives "Craft item=Axe"; further ones would follow, each after a space.
    for (const auto& [key, value] : vals) call += " " + key + "=" + std::get<std::string>(value);
    _r->calls.push_back(call);
  }
  void TrackUserLevel(int32_t level) override { _r->calls.push_back("level " + std::to_string(level)); }
  void TrackTutorialEvent(int32_t, const std::string&) override {}
  void TrackRealPurchase(const std::string&, double, const std::string&, const std::string&) override {}
  void SetConsent(bool consent) override { _r->consent.push_back(consent); }
  std::string_view TypeName() const override { return "Recording"; }

 private:
  std::shared_ptr<Received> _r;
};

// Fills the Android fields only, so these tests rely on the controller reading its provider name
// and entries from there.
AnalyticsConfigDto Config(const std::string& provider, std::vector<AnalyticsProviderDto> entries = {}) {
  AnalyticsConfigDto config;
  AnalyticsManagerDto manager;
  manager.currentProviderAndroid = provider;
  manager.anProvidersAndroid = std::move(entries);
  config.providersManager = manager;
  return config;
}

class AnalyticsControllerTest : public ::testing::Test {
 protected:
  std::unique_ptr<AnalyticsController> Make(const std::string& provider = "Recording",
                                            std::vector<AnalyticsProviderDto> entries = {}) {
    // Starting from the built-in providers lets a test ask for the dummy by name as well as for
    // the recorder.
    AnalyticsProviderRegistry registry = BuiltInAnalyticsProviders();
    // The lambda holds its own copy of the shared pointer, and each provider it makes writes to
    // that same record.
    registry.Register("Recording", [r = received](const AnalyticsProviderContext&) {
      return std::make_unique<RecordingAnalyticsProvider>(r);
    });
    return std::make_unique<AnalyticsController>(Config(provider, std::move(entries)), "", "run", std::move(registry));
  }
  std::shared_ptr<Received> received = std::make_shared<Received>();
};

// The catalogue: each operation and the events it sends, in order.
struct CatalogueCase {
  const char* name;
  std::function<void(AnalyticsController&)> report;
  std::vector<std::string> events;
};

// The whole list is compared, so an extra, missing or reordered event fails the row, and names
// must match letter by letter. A shop step without an ad sends two events, first the bare name and
// then the one with the item; by ad, only the second is sent. A failure puts its reason into the
// bare name: "Cancel" gives "shopFailCancel".
TEST_F(AnalyticsControllerTest, EveryOperationSendsTheEventsOfTheCatalogue) {
  using A = AnalyticsController;
  const CatalogueCase cases[] = {
      {"level", [](A& a) { a.SetUserLevel(3); }, {"level 3"}},
      {"player", [](A& a) { a.TrackPlayerEvent("Die"); }, {"player_Die"}},
      {"craft", [](A& a) { a.CraftItem("Axe", false); }, {"Craft item=Axe"}},
      {"craft learned", [](A& a) { a.CraftItem("Axe", true); }, {"CraftLearn item=Axe"}},
      {"build", [](A& a) { a.PlaceObject("Campfire"); }, {"Build item=Campfire"}},
      {"shop open", [](A& a) { a.Shop(true); }, {"shopOpen"}},
      {"shop close", [](A& a) { a.Shop(false); }, {"shopClose"}},
      {"purchased", [](A& a) { a.PurchasedShopItem("Axe", false); }, {"shopPurchase", "shopPurchase item=Axe"}},
      {"purchased by ad", [](A& a) { a.PurchasedShopItem("Axe", true); }, {"shopPurchase item=Axe"}},
      {"start", [](A& a) { a.StartBuyShopItem("Axe", false); }, {"shopStart", "shopStart item=Axe"}},
      {"start by ad", [](A& a) { a.StartBuyShopItem("Axe", true); }, {"shopStart item=Axe"}},
      {"proceed", [](A& a) { a.ProceedBuyShopItem("Axe", false); }, {"shopProceed", "shopProceed item=Axe"}},
      {"failed", [](A& a) { a.FailedBuyShopItem("Axe", "Cancel", false); }, {"shopFailCancel", "shopFail item=Axe"}},
      {"failed by ad", [](A& a) { a.FailedBuyShopItem("Axe", "Cancel", true); }, {"shopFail item=Axe"}},
      {"retry", [](A& a) { a.RetryBuyShopItem("Axe"); }, {"shopRerty", "shopRerty item=Axe"}},
      {"retry proceed",
       [](A& a) { a.ProceedRetryBuyShopItem("Axe"); },
       {"shopRertyProceed", "shopRertyProceed item=Axe"}},
      {"more", [](A& a) { a.PurchaseMore("Axe"); }, {"shopMore", "shopMore item=Axe"}},
      {"tutorial", [](A& a) { a.TutorialStep(4); }, {"Tutorial4"}},
      {"tutorial ok", [](A& a) { a.TutorialStepOk(12); }, {"TutorialOk12"}},
      {"tutorial skip", [](A& a) { a.TutorialSkip(); }, {"TutorialSkip"}},
      {"inbox", [](A& a) { a.TakeFromInbox(); }, {"InboxTake"}},
      {"rate us", [](A& a) { a.RateUs(5); }, {"rateUs5"}},
      {"rate us show", [](A& a) { a.RateUsShow(); }, {"rateUsShow"}},
      {"rate us cancel", [](A& a) { a.RateUsCancel(); }, {"rateUsCancel"}},
      {"reward show", [](A& a) { a.RewardShow(); }, {"rewardShow"}},
      {"reward", [](A& a) { a.Reward(); }, {"rewardClaim"}},
      {"double", [](A& a) { a.DoubleReward(); }, {"rewardDouble"}},
      {"gift", [](A& a) { a.RandomGift(); }, {"randomGiftShow"}},
      {"gift clicked", [](A& a) { a.RandomGiftClicked(); }, {"randomGiftClicked"}},
      {"gift video", [](A& a) { a.RandomGiftVideo(); }, {"randomGiftVideo"}},
      {"gift received", [](A& a) { a.RandomGiftReceived(); }, {"randomGiftReceived"}},
      {"promo click", [](A& a) { a.CrossPromoClick("http://x"); }, {"CrossPromohttp://x"}},
      {"promo declined", [](A& a) { a.CrossPromoDeclined(); }, {"CrossPromodeclined"}},
      {"promo shown", [](A& a) { a.CrossPromoShown("c7"); }, {"CrossPromoshown: c7"}},
      {"intro", [](A& a) { a.StartIntro(); }, {"IntroStart"}},
      {"intro skipable", [](A& a) { a.StartSkipableIntro(); }, {"IntroStartSkipable"}},
      {"intro skip", [](A& a) { a.SkipIntro(); }, {"IntroSkip"}},
      {"intro finish", [](A& a) { a.FinishIntro(); }, {"IntroFinish"}},
  };
  for (const CatalogueCase& c : cases) {
    // Cleared before the controller is made, so an event sent while it is being built would fail
    // the case too.
    received->calls.clear();
    auto analytics = Make();
    c.report(*analytics);
    EXPECT_EQ(received->calls, c.events) << c.name;
  }
}

TEST_F(AnalyticsControllerTest, AnUnknownProviderDropsEveryReportAndSaysSoOnce) {
  testing::LogCapture capture;
  auto analytics = Make("Firebase");
  EXPECT_EQ(analytics->Provider(), nullptr);
  // With no provider these three calls must do nothing, and must not repeat the log lines counted
  // below.
  analytics->SetUserLevel(2);
  analytics->PurchasedShopItem("Axe", false);
  analytics->SetConsent(false);
  analytics->UpdateAnalyticsProvider();
  EXPECT_EQ(capture.CountContaining("Provider type not found: Ostrik.Analytics.Firebase"), 2u)
      << "once at the start, once more when a new document asks again";
  EXPECT_EQ(capture.CountContaining("No analytics in this run"), 1u);
}

TEST_F(AnalyticsControllerTest, ConsentReachesTheProviderAndEveryLaterOne) {
  auto analytics = Make();
  analytics->SetConsent(false);
  // The true arrives without the test asking for it; the withdrawal follows as a second call and
  // does not replace the first.
  EXPECT_EQ(received->consent, (std::vector<bool>{true, false}));
}

// The dummy's configuration entry may hold a real service's credentials: only its name is told.
TEST_F(AnalyticsControllerTest, TheDummyLogsOperationNamesAndNoCredentials) {
  testing::LogCapture capture;
  auto analytics = Make("DummyAnalyticsProvider", {{"DummyAnalyticsProvider", "api-key-123", "s3cr3t"}});
  analytics->PurchasedShopItem("Axe", false);
  analytics->SetUserLevel(4);
  // A purchase without an ad makes two TrackEvent calls, the bare name and the one with the item,
  // hence 2.
  EXPECT_EQ(capture.CountContaining("[DummyAnalyticsProvider]: TrackEvent"), 2u);
  EXPECT_TRUE(capture.Contains("[DummyAnalyticsProvider]: TrackUserLevel"));
  EXPECT_TRUE(capture.Contains("name: DummyAnalyticsProvider"));
  // The line about the configuration entry is written, but the entry's other two values must stay
  // out of it.
  EXPECT_FALSE(capture.Contains("api-key-123"));
  EXPECT_FALSE(capture.Contains("s3cr3t"));
  EXPECT_FALSE(capture.Contains("Axe")) << "the events themselves are not logged";
}

}  // namespace
}  // namespace drovanel
