#pragma once
#include <cstdint>
#include <optional>

#include "core/IAdScreen.h"
#include "platform/input/InputType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Button;
class ComponentRegistry;
class Label;
class UIWindow;

// The full-screen ad of the game's own ad network. While an ad shows, game time stands still,
// the cursor is free and the screen covers the game. It counts down in real time: an
// interstitial then closes itself; a rewarded video tells that the reward is earned and waits
// for the close button. The close button works at any time; closing a rewarded video before its
// countdown ends forfeits the reward. The texts are the terms "AdTitleKey", "AdInterstitialKey",
// "AdRewardedKey", "AdCountdownKey" and "AdRewardCountdownKey" ("{0}" is the seconds left),
// "AdRewardEarnedKey", "AdCloseKey" and "AdCloseNoRewardKey".
class AdScreen : public Component, public IAdScreen {
 public:
  static void Register(ComponentRegistry& registry);

  bool ShowAd(const Ad& ad, Callbacks callbacks) override;
  bool IsShowingAd() const override { return _showing.has_value(); }
  // The close button's action.
  void Close();
  // Seconds left of the countdown; 0 when none runs.
  float SecondsLeft() const { return _showing ? _showing->secondsLeft : 0.f; }

  void SetWindow(UIWindow* window);
  void SetLabels(Label* title, Label* body, Label* countdown, Label* closeLabel);
  void SetCloseButton(Button* close);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Showing {
    Ad ad;
    Callbacks callbacks;
    float secondsLeft = 0;
    bool countdownEnded = false;
    float timeScaleBefore = 1;
    CursorLockMode cursorAfter = CursorLockMode::None;
  };
  void ShowTexts();
  void EndCountdown();
  void Finish(Outcome outcome);
  void FreeCursor();

  Ref<UIWindow> m_Window;
  Ref<Label> m_Title;
  Ref<Label> m_Body;
  Ref<Label> m_Countdown;
  Ref<Label> m_CloseLabel;
  Ref<Button> m_CloseButton;
  int32_t _closeClick = 0;
  std::optional<Showing> _showing;
};

}  // namespace drovanel
