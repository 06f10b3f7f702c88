#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "services/AdTags.h"

namespace drovanel {

// A developer's look at an ad: asks once for the ad of an occasion as soon as the scene has an
// ad screen and the provider has that kind of ad loaded. The rewarded occasions (FreeCoins,
// DailyReward, RandomGift) go through the advertising controller as the game asks for them; the
// others show their interstitial at once, without waiting for the occasion's turn.
class AdRequester : public Component {
 public:
  void SetTag(AdTags tag) { _tag = tag; }
  bool Requested() const { return _requested; }

 protected:
  void Update() override;

 private:
  AdTags _tag = AdTags::DailyReward;
  bool _requested = false;
};

// Adds the requester for the occasion named `tag` to the running world on a kept object; false
// (and logged) when no occasion has that name.
bool StartAdRequest(World& world, const std::string& tag);

}  // namespace drovanel
