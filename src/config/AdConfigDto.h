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

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("name", r.name);
    v("time", r.time);
  }

  bool operator==(const TagDto&) const = default;
};

struct AdIdentifierDto {
  std::string name;
  std::string identifier;
  std::string rewardedUnitId;
  std::string interstitialUnitId;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("name", r.name);
    v("identifier", r.identifier);
    v("rewardedUnitId", r.rewardedUnitId);
    v("interstitialUnitId", r.interstitialUnitId);
  }

  bool operator==(const AdIdentifierDto&) const = default;
};

struct AdProviderDto {
  std::string name;
  std::vector<AdIdentifierDto> identifiers;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("name", r.name);
    v("identifiers", r.identifiers);
  }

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

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("currentProviderAndroid", r.currentProviderAndroid);
    v("currentProvideriOS", r.currentProvideriOS);
    v("currentProviderWSA", r.currentProviderWSA);
    v("adProvidersAndroid", r.adProvidersAndroid);
    v("adProvidersiOS", r.adProvidersiOS);
    v("adProvidersWSA", r.adProvidersWSA);
  }

  bool operator==(const AdProvidersManagerDto&) const = default;
};

struct AdConfigDto {
  std::vector<TagDto> enabledAdsTags;
  std::optional<AdProvidersManagerDto> providersManager;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("enabledAdsTags", r.enabledAdsTags);
    v("providersManager", r.providersManager);
  }

  bool operator==(const AdConfigDto&) const = default;
};

}  // namespace drovanel
