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

// How the game's own ad network ("LocalAdsProvider") behaves. Times in seconds.
struct LocalAdsDto {
  float loadSeconds = 1.5f;       // a load answers after this long
  int32_t failedLoads = 0;        // the first loads of the run that fail (trying the retries)
  float interstitialSeconds = 5;  // an interstitial counts down, then closes itself
  float rewardedSeconds = 15;     // a rewarded video earns its reward when its countdown ends
  float retrySeconds = 2;         // wait after a failed load; doubled after each further failure
  float maxRetrySeconds = 60;     // the longest wait between loads
  int32_t maxFailedLoads = 5;     // failures in a row after which loading waits for the next occasion

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("loadSeconds", r.loadSeconds);
    v("failedLoads", r.failedLoads);
    v("interstitialSeconds", r.interstitialSeconds);
    v("rewardedSeconds", r.rewardedSeconds);
    v("retrySeconds", r.retrySeconds);
    v("maxRetrySeconds", r.maxRetrySeconds);
    v("maxFailedLoads", r.maxFailedLoads);
  }

  bool operator==(const LocalAdsDto&) const = default;
};

struct AdConfigDto {
  std::vector<TagDto> enabledAdsTags;
  std::optional<AdProvidersManagerDto> providersManager;
  std::optional<LocalAdsDto> localProvider;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("enabledAdsTags", r.enabledAdsTags);
    v("providersManager", r.providersManager);
    v("localProvider", r.localProvider);
  }

  bool operator==(const AdConfigDto&) const = default;
};

}  // namespace drovanel
