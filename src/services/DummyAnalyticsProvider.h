#pragma once
#include "config/AnalyticsConfigDto.h"
#include "services/IAnalyticsProvider.h"

namespace drovanel {

// Logs each tracking call by its operation's name only; the events themselves go nowhere.
// Init logs the name of its configuration entry, never its key or value (they may be secrets).
class DummyAnalyticsProvider final : public IAnalyticsProvider {
 public:
  static constexpr std::string_view NAME = "DummyAnalyticsProvider";

  explicit DummyAnalyticsProvider(const AnalyticsConfigDto& config) : _config(config) {}

  void Init() override;
  void ClearPreviousProvider() override {}
  void TrackEvent(const std::string& eventName) override;
  void TrackEvent(const std::string& eventName, const AnalyticsParams& vals) override;
  void TrackUserLevel(int32_t level) override;
  void TrackTutorialEvent(int32_t stepId, const std::string& name) override;
  void TrackRealPurchase(const std::string& transactionId, double inAppPrice, const std::string& inAppName,
                         const std::string& inAppCurrencyISOCode) override;
  void SetConsent(bool /*consent*/) override {}
  std::string_view TypeName() const override { return NAME; }

 private:
  AnalyticsConfigDto _config;
};

}  // namespace drovanel
