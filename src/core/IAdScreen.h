#pragma once
#include <functional>
#include <string>

namespace drovanel {

// The full-screen ad of the game's own ad network, drawn in the game's window. The ad provider
// reaches it through the running world's services; the screens implement it.
class IAdScreen {
 public:
  enum class Kind { Interstitial, Rewarded };
  // How a shown ad ended: the countdown ran out (a rewarded video earned its reward there; an
  // interstitial closes itself), or the player closed it before that.
  enum class Outcome { Watched, ClosedEarly };
  struct Ad {
    Kind kind = Kind::Interstitial;
    std::string tag;    // the occasion's name
    float seconds = 5;  // the countdown, in unscaled seconds
  };
  // Called on the frame loop: `onCountdownEnd` once the countdown ran out (not when closed
  // before), `onClosed` when the ad left the screen, with how it ended.
  struct Callbacks {
    std::function<void()> onCountdownEnd;
    std::function<void(Outcome)> onClosed;
  };

  virtual ~IAdScreen() = default;
  // false, and nothing shows, while another ad is on the screen.
  virtual bool ShowAd(const Ad& ad, Callbacks callbacks) = 0;
  virtual bool IsShowingAd() const = 0;
};

}  // namespace drovanel
