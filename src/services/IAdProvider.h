#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "services/ProviderRegistry.h"

namespace drovanel {

struct AdConfigDto;

// An ad network behind the advertising facade. Tags arrive as their names. Called on the frame
// loop; a provider whose network answers on another thread hands the caller's callbacks back to
// the frame loop (RoutineLauncher::EnqueueToMainThread).
class IAdProvider {
 public:
  using Success = std::function<void()>;
  using Failure = std::function<void(const std::string& reason)>;

  virtual ~IAdProvider() = default;
  virtual void Init() = 0;
  virtual void ShowInterstitial(const std::string& tag) = 0;
  // At most one of the two is called, later or at once; a provider may stay silent.
  virtual void ShowRewardedVideo(const std::string& tag, Success onSuccess, Failure onFail) = 0;
  virtual bool IsRewardedVideoLoaded() const = 0;
  // The name the configuration gives this provider ("LocalAdsProvider").
  virtual std::string_view TypeName() const = 0;
};

// What a provider is built with: the "adConfig" record in force.
struct AdProviderContext {
  const AdConfigDto& config;
};

using AdProviderRegistry = ProviderRegistry<IAdProvider, AdProviderContext>;

// "DummyAdsProvider" and "LocalAdsProvider".
const AdProviderRegistry& BuiltInAdProviders();

}  // namespace drovanel
