#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/AdConfigDto.h"
#include "services/AdTags.h"
#include "services/DevModeController.h"
#include "services/IAdProvider.h"

namespace drovanel {

// All advertising goes through here. An occasion (AdTags) shows an ad only when the "adConfig"
// record's "enabledAdsTags" lists it, and then only on every "time"-th request of the run (the
// counters start at 1 with each start; "time" 0 or less never shows). Requests go to the
// provider the record names in "currentProviderAndroid", found by name in a registry.
//
// A name that no provider has is logged once ("Provider type not found: ...") and the run goes
// on without ads: interstitials are skipped and rewarded requests fail with "_NoProvider", so a
// caller never fails because of the ad service. Problems of the record itself (an unknown
// occasion, an empty list, a "time" of 0 or less) are logged once, when it is first used.
// Main thread only.
class AdController {
 public:
  using Success = IAdProvider::Success;
  using Failure = IAdProvider::Failure;

  explicit AdController(AdConfigDto config, AdProviderRegistry registry = BuiltInAdProviders());
  ~AdController();
  AdController(const AdController&) = delete;
  AdController& operator=(const AdController&) = delete;

  // false without a provider, else the provider's answer.
  bool IsRewardedVideoLoaded() const;
  void ShowInterstitial(AdTags tag);
  // Exactly one of the two is called, at once or on a later frame, unless the provider stays
  // silent (the dummy does). A refusal (occasion off, not its turn) fails with "". With the
  // developer switch NoAds it succeeds at once without an ad; with AlwaysShowAds the occasion
  // checks are skipped. `onSuccess` must be given: without it the request is refused, logged,
  // and fails with "_NoSuccessCallback".
  void ShowRewardedVideo(AdTags tag, Success onSuccess, Failure onFailed);
  // Counts a request of `tag` and answers whether this one shows an ad (see above).
  bool CanBeShown(AdTags tag);
  // After a downloaded configuration was applied: builds the provider again unless the one in
  // use is the one the kept record names.
  void UpdateAdProvider();

  const AdConfigDto& Config() const { return _adConfig; }
  const std::string& ProviderName() const { return _providerName; }
  // The provider in use; null when the configured one was not found.
  IAdProvider* Provider() const { return _hasProvider ? _adProvider.get() : nullptr; }
  DevModeController& DevMode() { return _devMode; }
  // Every interstitial the game asked for, whether it showed or not, oldest first.
  const std::vector<AdTags>& InterstitialRequests() const { return _interstitialRequests; }

 private:
  void CreateProvider();
  void ReportNoProvider();
  const TagDto* EnabledEntry(std::string_view name) const;

  std::unique_ptr<IAdProvider> _adProvider;
  bool _hasProvider = false;
  std::map<std::string, int32_t, std::less<>> _count;
  AdConfigDto _adConfig;
  std::string _providerName;
  AdProviderRegistry _registry;
  DevModeController _devMode;
  bool _noProviderReported = false;
  std::vector<AdTags> _interstitialRequests;
};

}  // namespace drovanel
