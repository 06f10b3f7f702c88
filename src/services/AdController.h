#pragma once
#include <vector>

#include "config/AdConfigDto.h"
#include "services/AdTags.h"

namespace drovanel {

// The advertising facade, built with the "adConfig" record in force at start-up. For now it
// records and logs each request; providers come with the advertising work.
class AdController {
 public:
  explicit AdController(AdConfigDto config);

  void ShowInterstitial(AdTags tag);

  const AdConfigDto& Config() const { return _config; }
  // Every interstitial asked for, oldest first.
  const std::vector<AdTags>& InterstitialRequests() const { return _interstitialRequests; }

 private:
  AdConfigDto _config;
  std::vector<AdTags> _interstitialRequests;
};

}  // namespace drovanel
