#include "services/DummyAdsProvider.h"

#include "core/log/ClassLogger.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER("DummyAdsProvider");
}  // namespace

void DummyAdsProvider::Init() { Logger().Info("Init"); }

void DummyAdsProvider::ShowInterstitial(const std::string& tag) { Logger().InfoF("ShowInterstitial {0}", tag); }

void DummyAdsProvider::ShowRewardedVideo(const std::string& tag, Success /*onSuccess*/, Failure /*onFail*/) {
  Logger().InfoF("ShowRewardedVideo tag: {0}", tag);
}

}  // namespace drovanel
