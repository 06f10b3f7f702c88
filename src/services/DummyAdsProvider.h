#pragma once
#include "services/IAdProvider.h"

namespace drovanel {

// Logs each request and shows nothing: a rewarded request never completes, and a video always
// counts as loaded.
class DummyAdsProvider final : public IAdProvider {
 public:
  static constexpr std::string_view NAME = "DummyAdsProvider";

  void Init() override;
  void ShowInterstitial(const std::string& tag) override;
  void ShowRewardedVideo(const std::string& tag, Success onSuccess, Failure onFail) override;
  bool IsRewardedVideoLoaded() const override { return true; }
  std::string_view TypeName() const override { return NAME; }
};

}  // namespace drovanel
