#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drovanel {

// An advertising occasion that is switched on, by its tag name, and how often it shows an ad.
struct TagDto {
  std::string name;
  int32_t time = 0;

  bool operator==(const TagDto&) const = default;
};

struct AdIdentifierDto {
  std::string name;
  std::string identifier;
  std::string rewardedUnitId;
  std::string interstitialUnitId;

  bool operator==(const AdIdentifierDto&) const = default;
};

struct AdProviderDto {
  std::string name;
  std::vector<AdIdentifierDto> identifiers;

  bool operator==(const AdProviderDto&) const = default;
};

// Which ad provider serves each platform, and the providers known on each.
struct AdProvidersManagerDto {
  std::string currentProviderAndroid;
  std::string currentProvideriOS;
  std::string currentProviderWSA;
  std::vector<AdProviderDto> adProvidersAndroid;
  std::vector<AdProviderDto> adProvidersiOS;
  std::vector<AdProviderDto> adProvidersWSA;

  bool operator==(const AdProvidersManagerDto&) const = default;
};

struct AdConfigDto {
  std::vector<TagDto> enabledAdsTags;
  std::optional<AdProvidersManagerDto> providersManager;

  bool operator==(const AdConfigDto&) const = default;
};

}  // namespace drovanel
