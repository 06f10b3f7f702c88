#pragma once
#include <optional>
#include <string>
#include <vector>

namespace drovanel {

struct AnalyticsProviderDto {
  std::string name;
  std::string key;
  std::string value;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("name", r.name);
    v("key", r.key);
    v("value", r.value);
  }

  bool operator==(const AnalyticsProviderDto&) const = default;
};

// Which analytics provider serves each platform, and the providers known on each.
struct AnalyticsManagerDto {
  std::string currentProviderAndroid;
  std::string currentProvideriOS;
  std::string currentProviderWSA;
  std::vector<AnalyticsProviderDto> anProvidersAndroid;
  std::vector<AnalyticsProviderDto> anProvidersiOS;
  std::vector<AnalyticsProviderDto> anProvidersWSA;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("currentProviderAndroid", r.currentProviderAndroid);
    v("currentProvideriOS", r.currentProvideriOS);
    v("currentProviderWSA", r.currentProviderWSA);
    v("anProvidersAndroid", r.anProvidersAndroid);
    v("anProvidersiOS", r.anProvidersiOS);
    v("anProvidersWSA", r.anProvidersWSA);
  }

  bool operator==(const AnalyticsManagerDto&) const = default;
};

// Where the game's own analytics ("LocalAnalyticsProvider") keeps and sends its events.
struct LocalAnalyticsDto {
  std::string endpoint;               // http(s) address the batches are posted to; empty: none
  int32_t batchSize = 50;             // events per POST
  float timeoutSeconds = 10;          // of one POST
  float retrySeconds = 5;             // wait after a failed POST; doubled after each further failure
  float maxRetrySeconds = 600;        // the longest wait between POSTs
  int32_t maxFolderBytes = 16 << 20;  // the day files together; the oldest days go first
  int32_t maxOutboxBytes = 2 << 20;   // events kept for sending; the oldest are dropped past it

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("endpoint", r.endpoint);
    v("batchSize", r.batchSize);
    v("timeoutSeconds", r.timeoutSeconds);
    v("retrySeconds", r.retrySeconds);
    v("maxRetrySeconds", r.maxRetrySeconds);
    v("maxFolderBytes", r.maxFolderBytes);
    v("maxOutboxBytes", r.maxOutboxBytes);
  }

  bool operator==(const LocalAnalyticsDto&) const = default;
};

struct AnalyticsConfigDto {
  std::optional<AnalyticsManagerDto> providersManager;
  std::optional<LocalAnalyticsDto> localProvider;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("providersManager", r.providersManager);
    v("localProvider", r.localProvider);
  }

  bool operator==(const AnalyticsConfigDto&) const = default;
};

}  // namespace drovanel
