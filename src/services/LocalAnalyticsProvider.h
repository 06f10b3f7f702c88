#pragma once
#include <functional>
#include <memory>

#include "services/IAnalyticsProvider.h"

namespace drovanel {

class AnalyticsEventWriter;

// The game's own analytics: every event goes, with its parameters, the time (UTC) and the run's
// id, to the data folder's "analytics/" day files, and to the configured endpoint when there is
// one (see AnalyticsEventWriter). Tracking only hands the event to the writer's thread.
class LocalAnalyticsProvider final : public IAnalyticsProvider {
 public:
  static constexpr std::string_view NAME = "LocalAnalyticsProvider";
  static constexpr std::string_view FOLDER = "analytics";
  // Seconds since 1970-01-01 UTC now.
  using UtcNow = std::function<double()>;

  // Without `utcNow` the running world's clock tells the time (the system's outside a world).
  explicit LocalAnalyticsProvider(const AnalyticsProviderContext& context, UtcNow utcNow = {});
  ~LocalAnalyticsProvider() override;

  void Init() override;
  void ClearPreviousProvider() override {}
  void TrackEvent(const std::string& eventName) override;
  void TrackEvent(const std::string& eventName, const AnalyticsParams& vals) override;
  void TrackUserLevel(int32_t level) override;
  void TrackTutorialEvent(int32_t stepId, const std::string& name) override;
  void TrackRealPurchase(const std::string& transactionId, double inAppPrice, const std::string& inAppName,
                         const std::string& inAppCurrencyISOCode) override;
  void SetConsent(bool consent) override;
  std::string_view TypeName() const override { return NAME; }

  AnalyticsEventWriter& Writer() { return *_writer; }

 private:
  void Track(std::string name, AnalyticsParams params);

  UtcNow _utcNow;
  std::unique_ptr<AnalyticsEventWriter> _writer;
};

}  // namespace drovanel
