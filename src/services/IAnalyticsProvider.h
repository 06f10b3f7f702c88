#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "services/ProviderRegistry.h"

namespace drovanel {

struct AnalyticsConfigDto;

// A parameter's value: text, a whole number or a floating-point number.
using AnalyticsValue = std::variant<std::string, int32_t, int64_t, float, double>;
// Parameters in the order they were given.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

// An analytics service behind the analytics facade. Called on the frame loop: a provider that
// stores or sends does so elsewhere, never blocking the caller.
class IAnalyticsProvider {
 public:
  virtual ~IAnalyticsProvider() = default;
  virtual void Init() = 0;
  // Called on the provider being replaced, before the new one starts.
  virtual void ClearPreviousProvider() = 0;
  virtual void TrackEvent(const std::string& eventName) = 0;
  virtual void TrackEvent(const std::string& eventName, const AnalyticsParams& vals) = 0;
  virtual void TrackUserLevel(int32_t level) = 0;
  virtual void TrackTutorialEvent(int32_t stepId, const std::string& name) = 0;
  virtual void TrackRealPurchase(const std::string& transactionId, double inAppPrice, const std::string& inAppName,
                                 const std::string& inAppCurrencyISOCode) = 0;
  // The player's data-use consent. Withdrawn: what was collected on the device is deleted and
  // nothing more is collected until it is given again.
  virtual void SetConsent(bool consent) = 0;
  // The name the configuration gives this provider ("LocalAnalyticsProvider").
  virtual std::string_view TypeName() const = 0;
};

// What a provider is built with.
struct AnalyticsProviderContext {
  const AnalyticsConfigDto& config;
  std::string dataFolder;  // the game's data folder
  std::string runId;       // tells this run's events from other runs'
};

using AnalyticsProviderRegistry = ProviderRegistry<IAnalyticsProvider, AnalyticsProviderContext>;

// "DummyAnalyticsProvider" and "LocalAnalyticsProvider".
const AnalyticsProviderRegistry& BuiltInAnalyticsProviders();

}  // namespace drovanel
