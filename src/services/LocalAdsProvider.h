#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "services/IAdProvider.h"

namespace drovanel {

class GameTimeNetwork;
class IAdScreen;

// The game's own ad network, which behaves as a mobile ad network's client does. After Init it
// keeps one rewarded video and one interstitial loaded: each load answers on the network's
// thread after "loadSeconds" of the game's clock (GameTimeNetwork) and may fail (the first "failedLoads" of each kind
// do). A failed load is tried again after "retrySeconds", doubled with every further failure up to "maxRetrySeconds";
// after "maxFailedLoads" failures in a row loading stops until the next rewarded request (which fails "_NotLoaded" and
// starts loading afresh).
//
// Ads show on the world's IAdScreen: an interstitial for "interstitialSeconds", then it closes;
// a rewarded video earns its reward when its "rewardedSeconds" countdown ends, and closing it
// before that fails the request with "_Close". No ad screen in the scene: interstitials are
// skipped and rewarded requests fail with "_NoScreen". The caller's callbacks always arrive on
// the frame loop, through RoutineLauncher::EnqueueToMainThread, the frame after the network
// answered.
class LocalAdsProvider final : public IAdProvider {
 public:
  static constexpr std::string_view NAME = "LocalAdsProvider";
  // Runs `task` on the network's thread once `delaySeconds` passed.
  using NetworkThread = std::function<void(double delaySeconds, std::function<void()> task)>;
  // The screen the ads show on, or null.
  using ScreenSource = std::function<IAdScreen*()>;

  // Without `network` the provider runs a network of its own, timed by the game's clock; without `screen` it uses the
  // running world's IAdScreen service.
  explicit LocalAdsProvider(const AdConfigDto& config, NetworkThread network = {}, ScreenSource screen = {});
  ~LocalAdsProvider() override;

  void Init() override;
  void ShowInterstitial(const std::string& tag) override;
  void ShowRewardedVideo(const std::string& tag, Success onSuccess, Failure onFail) override;
  bool IsRewardedVideoLoaded() const override;
  std::string_view TypeName() const override { return NAME; }

  bool IsInterstitialLoaded() const;
  // Loads of rewarded videos begun so far (tests and the log).
  int32_t RewardedLoadsStarted() const;

  struct Shared;

 private:
  // Declared first, destroyed last: the thread below holds tasks that use it.
  std::shared_ptr<Shared> _shared;
  ScreenSource _screen;
  std::unique_ptr<GameTimeNetwork> _ownThread;
};

}  // namespace drovanel
