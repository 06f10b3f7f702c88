#include "services/AdController.h"

#include <utility>

#include "core/log/LogManager.h"

namespace drovanel {
namespace {
ILog& Logger() {
  static ILog& log = LogManager::GetLogger("AdController");
  return log;
}
}  // namespace

AdController::AdController(AdConfigDto config) : _config(std::move(config)) {}

void AdController::ShowInterstitial(AdTags tag) {
  _interstitialRequests.push_back(tag);
  Logger().DebugF("ShowInterstitial {0}", AdTagName(tag));
}

}  // namespace drovanel
