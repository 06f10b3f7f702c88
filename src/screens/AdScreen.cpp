/*
 * Shows one ad at a time while game time stands still, and tells the requester how it ended.
 * ShowAd keeps the request and the state to restore in _showing, whose presence marks an ad as
 * running. Update counts down in real time; at the end an interstitial closes itself, while a
 * rewarded ad waits for the close button. Every ending goes through Finish, which restores time
 * and cursor before it reports the outcome.
 */
#include "screens/AdScreen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "platform/input/InputSystem.h"
#include "platform/localization/Localization.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(AdScreenLog, "AdScreen");

// The term's text; the English words while the terms have none (Localize answers the key).
std::string Term(std::string_view key, std::string_view english) {
  std::string text = Localize(key);
  return text.empty() || text == key ? std::string(english) : text;
}

// The term with its "{0}" replaced by whole seconds, rounded up.
std::string WithSeconds(std::string text, float seconds) {
  // Rounding up shows 1 for the last 0.2 s, so 0 does not appear while time is left. A text
  // without the placeholder is returned unchanged.
  const std::string count = std::to_string(static_cast<int32_t>(std::ceil(std::max(0.f, seconds))));
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, count);
  return text;
}

}  // namespace

DROVANEL_COMPONENT(AdScreen);
void AdScreen::Register(ComponentRegistry& registry) {
  registry.Register<AdScreen>("AdScreen")
      .Field("m_Window", &AdScreen::m_Window)
      .Field("m_Title", &AdScreen::m_Title)
      .Field("m_Body", &AdScreen::m_Body)
      .Field("m_Countdown", &AdScreen::m_Countdown)
      .Field("m_CloseLabel", &AdScreen::m_CloseLabel)
      .Field("m_CloseButton", &AdScreen::m_CloseButton);
}

void AdScreen::SetWindow(UIWindow* window) { m_Window = window; }
void AdScreen::SetLabels(Label* title, Label* body, Label* countdown, Label* closeLabel) {
  m_Title = title;
  m_Body = body;
  m_Countdown = countdown;
  m_CloseLabel = closeLabel;
}
void AdScreen::SetCloseButton(Button* close) { m_CloseButton = close; }

void AdScreen::Awake() { ProvideService<IAdScreen>(*this); }

void AdScreen::Start() {
  // The handler captures a plain this, so OnDestroy has to remove it.
  if (Button* button = m_CloseButton.Get()) _closeClick = button->OnClick().AddListener([this] { Close(); });
}

void AdScreen::OnDestroy() {
  if (Button* button = m_CloseButton.Get()) button->OnClick().RemoveListener(_closeClick);
  // Whoever waits for the ad hears that it ended; the next scene runs at the speed it had.
  Close();
}

bool AdScreen::ShowAd(const Ad& ad, Callbacks callbacks) {
  // A second request is refused without touching the running ad, and its callbacks are not called.
  if (_showing) return false;
  Showing showing;
  showing.ad = ad;
  showing.callbacks = std::move(callbacks);
  // Endless or NaN lengths would never count down properly, so they become 0, as negative ones do;
  // such an ad ends at the next Update.
  showing.secondsLeft = std::isfinite(ad.seconds) ? std::max(0.f, ad.seconds) : 0.f;
  Clock& clock = GetWorld().GetClock();
  // Time scale and cursor mode are read before this method changes them; read later, they would be
  // 0 and None, and Finish would leave the game frozen.
  showing.timeScaleBefore = clock.TimeScale();
  showing.cursorAfter = InputSystem::Of(GetWorld()).CursorLockState();
  _showing = std::move(showing);
  clock.SetTimeScale(0);
  AdScreenLog().InfoF("{0} ad for {1}: {2} s", ad.kind == Kind::Rewarded ? "Rewarded" : "Interstitial", ad.tag,
                      _showing->secondsLeft);
  if (UIWindow* window = m_Window.Get()) window->Open();
  // Needs _showing to be set already, since it may store a cursor mode there.
  FreeCursor();
  ShowTexts();
  return true;
}

// Repeated every frame, because other code may lock the cursor during the ad. The latest such wish
// replaces the remembered mode and is granted in Finish.
void AdScreen::FreeCursor() {
  InputSystem& input = InputSystem::Of(GetWorld());
  // A screen that closed meanwhile (the game-over screen on respawn) gets its wish afterwards.
  if (input.CursorLockState() != CursorLockMode::None) _showing->cursorAfter = input.CursorLockState();
  input.SetCursorLockState(CursorLockMode::None);
  input.SetCursorVisible(true);
}

void AdScreen::ShowTexts() {
  const Showing& s = *_showing;
  const bool rewarded = s.ad.kind == Kind::Rewarded;
  if (Label* title = m_Title.Get()) title->SetText(Term("AdTitleKey", "Advertisement"));
  if (Label* body = m_Body.Get())
    body->SetText(rewarded ? Term("AdRewardedKey", "Watch to the end for your reward")
                           : Term("AdInterstitialKey", "A word from the island's sponsors"));
  if (Label* countdown = m_Countdown.Get()) {
    if (rewarded && s.countdownEnded) {
      countdown->SetText(Term("AdRewardEarnedKey", "Reward earned!"));
    } else if (rewarded) {
      countdown->SetText(WithSeconds(Term("AdRewardCountdownKey", "Reward in {0} s"), s.secondsLeft));
    } else {
      countdown->SetText(WithSeconds(Term("AdCountdownKey", "The ad ends in {0} s"), s.secondsLeft));
    }
  }
  if (Label* close = m_CloseLabel.Get())
    close->SetText(rewarded && !s.countdownEnded ? Term("AdCloseNoRewardKey", "Close (no reward)")
                                                 : Term("AdCloseKey", "Close"));
}

void AdScreen::Update() {
  if (!_showing) return;
  FreeCursor();
  // A rewarded ad stays open after its countdown; returning here keeps EndCountdown and its
  // callback from running twice.
  if (_showing->countdownEnded) return;
  // The ad itself has set the time scale to 0, so a scaled frame time would never bring the
  // countdown to its end.
  _showing->secondsLeft -= GetWorld().GetClock().UnscaledDeltaTime();
  if (_showing->secondsLeft > 0) {
    ShowTexts();
    return;
  }
  EndCountdown();
}

void AdScreen::EndCountdown() {
  _showing->secondsLeft = 0;
  // Set before the callback, so closing the ad from inside it counts as watched.
  _showing->countdownEnded = true;
  // Called through a local copy, because the callback may close the ad and so destroy the stored
  // function while it is still running. The check below handles that case.
  if (std::function<void()> onEnd = _showing->callbacks.onCountdownEnd) onEnd();
  if (!_showing) return;
  if (_showing->ad.kind == Kind::Interstitial) {
    Finish(Outcome::Watched);
    return;
  }
  ShowTexts();
}

// Serves the button and OnDestroy alike, and does nothing without a running ad.
void AdScreen::Close() {
  if (!_showing) return;
  Finish(_showing->countdownEnded ? Outcome::Watched : Outcome::ClosedEarly);
}

void AdScreen::Finish(Outcome outcome) {
  // The state is moved out and cleared first, so onClosed may start the next ad at once; ShowAd
  // would refuse it otherwise. Time and cursor are restored before that call for the same reason:
  // the next ad has to remember the game's values, not those of this ad.
  Showing showing = std::move(*_showing);
  _showing.reset();
  if (UIWindow* window = m_Window.Get()) window->Close();
  GetWorld().GetClock().SetTimeScale(showing.timeScaleBefore);
  InputSystem& input = InputSystem::Of(GetWorld());
  input.SetCursorLockState(showing.cursorAfter);
  input.SetCursorVisible(showing.cursorAfter == CursorLockMode::None);
  AdScreenLog().InfoF("Ad for {0} closed ({1})", showing.ad.tag,
                      outcome == Outcome::Watched ? "watched" : "closed early");
  if (showing.callbacks.onClosed) showing.callbacks.onClosed(outcome);
}

}  // namespace drovanel
