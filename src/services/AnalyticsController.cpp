#include "services/AnalyticsController.h"

#include <utility>

#include "core/log/ClassLogger.h"
#include "services/DummyAnalyticsProvider.h"
#include "services/LocalAnalyticsProvider.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(AnalyticsControllerLog, "AnalyticsController");

// Appears only in the log line about a missing provider; lookups use the bare name.
constexpr std::string_view ANALYTICS_PROVIDER_PREFIX = "Ostrik.Analytics.";

// Stands in when the configured provider does not exist: every report is dropped.
class NoAnalyticsProvider final : public IAnalyticsProvider {
 public:
  void Init() override {}
  void ClearPreviousProvider() override {}
  void TrackEvent(const std::string& /*eventName*/) override {}
  void TrackEvent(const std::string& /*eventName*/, const AnalyticsParams& /*vals*/) override {}
  void TrackUserLevel(int32_t /*level*/) override {}
  void TrackTutorialEvent(int32_t /*stepId*/, const std::string& /*name*/) override {}
  void TrackRealPurchase(const std::string& /*transactionId*/, double /*inAppPrice*/, const std::string& /*inAppName*/,
                         const std::string& /*inAppCurrencyISOCode*/) override {}
  void SetConsent(bool /*consent*/) override {}
  std::string_view TypeName() const override { return "NoAnalyticsProvider"; }
};

// Builds the text in one buffer reserved to the full length, for example "shop" and "Open" give
// "shopOpen".
std::string Join(std::string_view a, std::string_view b) {
  std::string text;
  text.reserve(a.size() + b.size());
  text.append(a).append(b);
  return text;
}

}  // namespace

const AnalyticsProviderRegistry& BuiltInAnalyticsProviders() {
  // Filled once, on first use. A new built-in provider needs an entry here under the name that its
  // TypeName() returns, since UpdateAnalyticsProvider compares the two.
  static const AnalyticsProviderRegistry registry = [] {
    AnalyticsProviderRegistry r;
    r.Register(std::string(DummyAnalyticsProvider::NAME),
               [](const AnalyticsProviderContext& c) { return std::make_unique<DummyAnalyticsProvider>(c.config); });
    r.Register(std::string(LocalAnalyticsProvider::NAME),
               [](const AnalyticsProviderContext& c) { return std::make_unique<LocalAnalyticsProvider>(c); });
    return r;
  }();
  return registry;
}

AnalyticsController::AnalyticsController(AnalyticsConfigDto config, std::string dataFolder, std::string runId,
                                         AnalyticsProviderRegistry registry)
    : _config(std::move(config)),
      _dataFolder(std::move(dataFolder)),
      _runId(std::move(runId)),
      _registry(std::move(registry)) {
  if (!_config.providersManager)
    AnalyticsControllerLog().Err("analyticsConfig has no providersManager: no analytics provider is named");
  CreateProvider();
}

AnalyticsController::~AnalyticsController() = default;

void AnalyticsController::CreateProvider() {
  _providerName = _config.providersManager ? _config.providersManager->currentProviderAndroid : std::string();
  std::unique_ptr<IAnalyticsProvider> provider =
      _registry.Create(_providerName, AnalyticsProviderContext{_config, _dataFolder, _runId});
  if (!provider) {
    AnalyticsControllerLog().ErrF("Provider type not found: {0}",
                                  std::string(ANALYTICS_PROVIDER_PREFIX) + _providerName);
    if (!_anProvider) {
      _anProvider = std::make_unique<NoAnalyticsProvider>();
      AnalyticsControllerLog().Err("No analytics in this run: events are dropped");
    }
    return;
  }
  // The old provider gets to clear up while it still exists; the assignment after it destroys it.
  // The new one has been constructed by then, but its Init runs only after that.
  if (_anProvider) _anProvider->ClearPreviousProvider();
  _anProvider = std::move(provider);
  _hasProvider = true;
  _anProvider->Init();
  // A new provider does not know the consent given earlier, so the stored value is repeated here,
  // after Init. Until SetConsent is called that value is true.
  _anProvider->SetConsent(_consent);
}

void AnalyticsController::UpdateAnalyticsProvider() {
  if (_hasProvider && _anProvider->TypeName() == _providerName) return;
  CreateProvider();
}

void AnalyticsController::SetConsent(bool consent) {
  // Stored as well as passed on, so that CreateProvider can give it to a later provider.
  _consent = consent;
  _anProvider->SetConsent(consent);
}

void AnalyticsController::Event(std::string_view name) { _anProvider->TrackEvent(std::string(name)); }

// Sends the event with a single parameter, whose key is "item" and whose value is the item's name.
void AnalyticsController::WithItem(std::string_view name, const std::string& item) {
  _anProvider->TrackEvent(std::string(name), {{"item", item}});
}

void AnalyticsController::SetUserLevel(int32_t level) { _anProvider->TrackUserLevel(level); }
void AnalyticsController::TrackPlayerEvent(std::string_view eventName) { Event(Join(PLAYER, eventName)); }
// Learning a recipe and crafting it differ only in the event name; both carry the item.
void AnalyticsController::CraftItem(const std::string& itemName, bool isLearned) {
  WithItem(isLearned ? CRAFT_LEARN : CRAFT, itemName);
}
void AnalyticsController::PlaceObject(const std::string& objectName) { WithItem(BUILDING, objectName); }
void AnalyticsController::Shop(bool open) { Event(Join(SHOP, open ? "Open" : "Close")); }

// A purchase that is not by ad sends two events of the same name, first a plain one and then one
// with the item. A purchase by ad sends only the one with the item, so the plain event counts
// purchases without ads. The start and proceed reports below follow the same pattern.
void AnalyticsController::PurchasedShopItem(const std::string& itemName, bool isAd) {
  if (!isAd) Event(SHOP_PURCHASE);
  WithItem(SHOP_PURCHASE, itemName);
}
void AnalyticsController::StartBuyShopItem(const std::string& itemName, bool isAd) {
  if (!isAd) Event(SHOP_START);
  WithItem(SHOP_START, itemName);
}
void AnalyticsController::ProceedBuyShopItem(const std::string& itemName, bool isAd) {
  if (!isAd) Event(SHOP_PROCEED);
  WithItem(SHOP_PROCEED, itemName);
}
// The reason becomes part of the plain event's name, so each reason is an event of its own. The
// event with the item keeps the bare name, and for an ad it is the only one sent, without the
// reason.
void AnalyticsController::FailedBuyShopItem(const std::string& itemName, std::string_view reason, bool isAd) {
  if (!isAd) Event(Join(SHOP_FAIL, reason));
  WithItem(SHOP_FAIL, itemName);
}
// Takes no ad flag, so the plain event and the one with the item are both sent each time; the next
// two reports do the same.
void AnalyticsController::RetryBuyShopItem(const std::string& itemName) {
  Event(SHOP_RETRY);
  WithItem(SHOP_RETRY, itemName);
}
void AnalyticsController::ProceedRetryBuyShopItem(const std::string& itemName) {
  Event(SHOP_RETRY_PROCEED);
  WithItem(SHOP_RETRY_PROCEED, itemName);
}
void AnalyticsController::PurchaseMore(const std::string& itemName) {
  Event(SHOP_MORE);
  WithItem(SHOP_MORE, itemName);
}

// The step number is part of the event name: step 3 sends "Tutorial3", and its completion below
// sends "TutorialOk3".
void AnalyticsController::TutorialStep(int32_t id) { Event(Join(TUTORIAL, std::to_string(id))); }
void AnalyticsController::TutorialStepOk(int32_t id) { Event(Join(TUTORIAL_OK, std::to_string(id))); }
void AnalyticsController::TutorialSkip() { Event(TUTORIAL_SKIP); }
void AnalyticsController::TakeFromInbox() { Event(INBOX_TAKE); }
void AnalyticsController::RateUs(int32_t window) { Event(Join(RATE_US, std::to_string(window))); }
void AnalyticsController::RateUsShow() { Event("rateUsShow"); }
void AnalyticsController::RateUsCancel() { Event("rateUsCancel"); }
void AnalyticsController::RewardShow() { Event("rewardShow"); }
void AnalyticsController::Reward() { Event("rewardClaim"); }
void AnalyticsController::DoubleReward() { Event("rewardDouble"); }
void AnalyticsController::RandomGift() { Event("randomGiftShow"); }
void AnalyticsController::RandomGiftClicked() { Event("randomGiftClicked"); }
void AnalyticsController::RandomGiftVideo() { Event("randomGiftVideo"); }
void AnalyticsController::RandomGiftReceived() { Event("randomGiftReceived"); }
void AnalyticsController::CrossPromoClick(std::string_view clickUrl) { Event(Join("CrossPromo", clickUrl)); }
void AnalyticsController::CrossPromoDeclined() { Event("CrossPromodeclined"); }
// The campaign id goes into the event name itself, not into a parameter, so each campaign gives a
// separate event.
void AnalyticsController::CrossPromoShown(std::string_view campaignId) { Event(Join("CrossPromoshown: ", campaignId)); }
void AnalyticsController::StartIntro() { Event("IntroStart"); }
void AnalyticsController::StartSkipableIntro() { Event("IntroStartSkipable"); }
void AnalyticsController::SkipIntro() { Event("IntroSkip"); }
void AnalyticsController::FinishIntro() { Event("IntroFinish"); }

}  // namespace drovanel
