#include "services/AdController.h"

#include <utility>

#include "core/log/ClassLogger.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER("AdController");
}  // namespace

AdController::AdController(AdConfigDto config) : _config(std::move(config)) {}

void AdController::ShowInterstitial(AdTags tag) {
  _interstitialRequests.push_back(tag);
  Logger().DebugF("ShowInterstitial {0}", AdTagName(tag));
}

}  // namespace drovanel
