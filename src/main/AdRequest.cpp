/*
 * Shows one ad on demand. StartAdRequest turns an occasion name into a tag and puts a requester on
 * an object kept across scenes; its Update then polls until the ad screen and the ad are ready,
 * and _requested ends the polling after one attempt.
 */
#include "main/AdRequest.h"

#include <string>

#include "app/AppModel.h"
#include "core/IAdScreen.h"
#include "core/Services.h"
#include "platform/log/Console.h"
#include "platform/scene/World.h"
#include "services/AdController.h"
#include "services/LocalAdsProvider.h"

namespace drovanel {
namespace {

bool IsRewarded(AdTags tag) {
  return tag == AdTags::FreeCoins || tag == AdTags::DailyReward || tag == AdTags::RandomGift;
}

void Say(Console::Level level, const std::string& text) { Console::Write(level, "[AdRequester]: " + text); }

}  // namespace

void AdRequester::Update() {
  if (_requested || !FindService<IAdScreen>()) return;
  AdController& ads = AppModel::AdController();
  IAdProvider* provider = ads.Provider();
  if (!provider) {
    Say(Console::Level::Error, "No ad provider: nothing to show");
    _requested = true;
    return;
  }
  const std::string name(AdTagName(_tag));
  if (IsRewarded(_tag)) {
    // Leaves _requested unset, so the next frame asks again.
    if (!ads.IsRewardedVideoLoaded()) return;
    _requested = true;
    // The callbacks copy the name because they may run after Update has returned.
    ads.ShowRewardedVideo(
        _tag, [name] { Say(Console::Level::Info, "The reward of " + name + " is granted"); },
        [name](const std::string& reason) { Say(Console::Level::Info, name + " gave no reward: \"" + reason + "\""); });
    return;
  }
  // Only the local provider is asked whether its interstitial is loaded; another one gets the
  // request at once.
  if (auto* local = dynamic_cast<LocalAdsProvider*>(provider); local && !local->IsInterstitialLoaded()) return;
  _requested = true;
  provider->ShowInterstitial(name);
}

bool StartAdRequest(World& world, const std::string& tag) {
  // Relies on CraftingOpen having the highest value; a tag above it would not be found.
  for (int32_t value = 0; value <= static_cast<int32_t>(AdTags::CraftingOpen); ++value) {
    const auto candidate = static_cast<AdTags>(value);
    if (AdTagName(candidate) != tag) continue;
    GameObject& go = world.CreateObject("Ad Request");
    world.KeepAcrossScenes(go);
    go.AddComponent<AdRequester>().SetTag(candidate);
    return true;
  }
  Say(Console::Level::Error, "No ad occasion is named \"" + tag + "\"");
  return false;
}

}  // namespace drovanel
