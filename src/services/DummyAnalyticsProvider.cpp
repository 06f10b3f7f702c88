/*
 * An analytics provider that only writes log lines, which shows which tracking calls reach it
 * without sending anything. Init also looks up the provider's own entry in its copy of the
 * configuration and logs whether the credentials there are filled in.
 */
#include "services/DummyAnalyticsProvider.h"

#include "core/log/ClassLogger.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(DummyAnalyticsProviderLog, "DummyAnalyticsProvider");
}  // namespace

void DummyAnalyticsProvider::Init() {
  DummyAnalyticsProviderLog().Info("Init");
  const AnalyticsProviderDto* entry = nullptr;
  // Without a providers manager the search is skipped and the entry counts as not listed. If
  // several entries carry the name, the first one is used.
  if (_config.providersManager)
    for (const AnalyticsProviderDto& provider : _config.providersManager->anProvidersAndroid)
      if (provider.name == NAME) {
        entry = &provider;
        break;
      }
  if (!entry) {
    DummyAnalyticsProviderLog().InfoF("analyticsConfig lists no {0} entry", NAME);
    return;
  }
  // The key and value are credentials of a real service: only whether they are set is told.
  DummyAnalyticsProviderLog().InfoF("Key: {0}, name: {1}, value: {2}", entry->key.empty() ? "(none)" : "(set)",
                                    entry->name, entry->value.empty() ? "(none)" : "(set)");
}

void DummyAnalyticsProvider::TrackEvent(const std::string& /*eventName*/) {
  DummyAnalyticsProviderLog().Info("TrackEvent");
}

// Logs the same text as the overload without parameters, so the log does not tell the two apart.
void DummyAnalyticsProvider::TrackEvent(const std::string& /*eventName*/, const AnalyticsParams& /*vals*/) {
  DummyAnalyticsProviderLog().Info("TrackEvent");
}

void DummyAnalyticsProvider::TrackUserLevel(int32_t /*level*/) { DummyAnalyticsProviderLog().Info("TrackUserLevel"); }

void DummyAnalyticsProvider::TrackTutorialEvent(int32_t /*stepId*/, const std::string& /*name*/) {
  DummyAnalyticsProviderLog().Info("TrackTutorialEvent");
}

void DummyAnalyticsProvider::TrackRealPurchase(const std::string& /*transactionId*/, double /*inAppPrice*/,
                                               const std::string& /*inAppName*/,
                                               const std::string& /*inAppCurrencyISOCode*/) {
  DummyAnalyticsProviderLog().Info("TrackRealPurchase");
}

}  // namespace drovanel
