#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "config/AnalyticsConfigDto.h"
#include "services/IAnalyticsProvider.h"

namespace drovanel {

// What the player does, reported to the analytics provider the "analyticsConfig" record names
// in "currentProviderAndroid" (found by name in a registry). Each operation sends fixed event
// names; numbers are appended in decimal.
//
// A name that no provider has is logged once ("Provider type not found: ...") and the reports go
// to a provider that drops them, so game code never fails because of the service. Main thread
// only.
class AnalyticsController {
 public:
  static constexpr std::string_view PLAYER = "player_";
  static constexpr std::string_view CRAFT_LEARN = "CraftLearn";
  static constexpr std::string_view CRAFT = "Craft";
  static constexpr std::string_view BUILDING = "Build";
  static constexpr std::string_view RATE_US = "rateUs";
  static constexpr std::string_view SHOP = "shop";
  static constexpr std::string_view SHOP_START = "shopStart";
  static constexpr std::string_view SHOP_PROCEED = "shopProceed";
  static constexpr std::string_view SHOP_FAIL = "shopFail";
  static constexpr std::string_view SHOP_RETRY = "shopRerty";
  static constexpr std::string_view SHOP_RETRY_PROCEED = "shopRertyProceed";
  static constexpr std::string_view SHOP_PURCHASE = "shopPurchase";
  static constexpr std::string_view SHOP_MORE = "shopMore";
  static constexpr std::string_view TUTORIAL_SKIP = "TutorialSkip";
  static constexpr std::string_view TUTORIAL_OK = "TutorialOk";
  static constexpr std::string_view TUTORIAL = "Tutorial";
  static constexpr std::string_view INBOX_TAKE = "InboxTake";

  // `dataFolder` and `runId` are handed to the provider (the local one keeps its files there).
  AnalyticsController(AnalyticsConfigDto config, std::string dataFolder, std::string runId,
                      AnalyticsProviderRegistry registry = BuiltInAnalyticsProviders());
  ~AnalyticsController();
  AnalyticsController(const AnalyticsController&) = delete;
  AnalyticsController& operator=(const AnalyticsController&) = delete;

  void SetUserLevel(int32_t level);
  void TrackPlayerEvent(std::string_view eventName);
  void CraftItem(const std::string& itemName, bool isLearned);
  void PlaceObject(const std::string& objectName);
  void Shop(bool open);
  void PurchasedShopItem(const std::string& itemName, bool isAd);
  void StartBuyShopItem(const std::string& itemName, bool isAd);
  void ProceedBuyShopItem(const std::string& itemName, bool isAd);
  void FailedBuyShopItem(const std::string& itemName, std::string_view reason, bool isAd);
  void RetryBuyShopItem(const std::string& itemName);
  void ProceedRetryBuyShopItem(const std::string& itemName);
  void PurchaseMore(const std::string& itemName);
  void TutorialStep(int32_t id);
  void TutorialStepOk(int32_t id);
  void TutorialSkip();
  void TakeFromInbox();
  void RateUs(int32_t window);
  void RateUsShow();
  void RateUsCancel();
  void RewardShow();
  void Reward();
  void DoubleReward();
  void RandomGift();
  void RandomGiftClicked();
  void RandomGiftVideo();
  void RandomGiftReceived();
  void CrossPromoClick(std::string_view clickUrl);
  void CrossPromoDeclined();
  void CrossPromoShown(std::string_view campaignId);
  void StartIntro();
  void StartSkipableIntro();
  void SkipIntro();
  void FinishIntro();

  // The player's data-use consent, passed to the provider (and to every later one).
  void SetConsent(bool consent);
  // After a downloaded configuration was applied: builds the provider again unless the one in
  // use is the one the kept record names.
  void UpdateAnalyticsProvider();

  const AnalyticsConfigDto& Config() const { return _config; }
  const std::string& ProviderName() const { return _providerName; }
  // The provider in use; null when the configured one was not found.
  IAnalyticsProvider* Provider() const { return _hasProvider ? _anProvider.get() : nullptr; }

 private:
  void CreateProvider();
  void Event(std::string_view name);
  void WithItem(std::string_view name, const std::string& item);

  std::unique_ptr<IAnalyticsProvider> _anProvider;
  bool _hasProvider = false;
  AnalyticsConfigDto _config;
  std::string _providerName;
  std::string _dataFolder;
  std::string _runId;
  AnalyticsProviderRegistry _registry;
  bool _consent = true;
};

}  // namespace drovanel
