/*
 * Stands in for an ad provider by writing each request to the log.
 */
#include "services/DummyAdsProvider.h"

#include "core/log/ClassLogger.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(DummyAdsProviderLog, "DummyAdsProvider");
}  // namespace

void DummyAdsProvider::Init() { DummyAdsProviderLog().Info("Init"); }

void DummyAdsProvider::ShowInterstitial(const std::string& tag) {
  DummyAdsProviderLog().InfoF("ShowInterstitial {0}", tag);
}

// Neither callback is called or stored, so the caller gets no reward and no failure.
void DummyAdsProvider::ShowRewardedVideo(const std::string& tag, Success /*onSuccess*/, Failure /*onFail*/) {
  DummyAdsProviderLog().InfoF("ShowRewardedVideo tag: {0}", tag);
}

}  // namespace drovanel
