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

struct AnalyticsConfigDto {
  std::optional<AnalyticsManagerDto> providersManager;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("providersManager", r.providersManager);
  }

  bool operator==(const AnalyticsConfigDto&) const = default;
};

}  // namespace drovanel
