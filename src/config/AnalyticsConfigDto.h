#pragma once
#include <optional>
#include <string>
#include <vector>

namespace drovanel {

struct AnalyticsProviderDto {
  std::string name;
  std::string key;
  std::string value;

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

  bool operator==(const AnalyticsManagerDto&) const = default;
};

struct AnalyticsConfigDto {
  std::optional<AnalyticsManagerDto> providersManager;

  bool operator==(const AnalyticsConfigDto&) const = default;
};

}  // namespace drovanel
