/*
 * Ties the shared progress bar, timer and skip button to one station at a time. Open adds
 * listeners to the station's Progress and Skip, and Close removes them. A progress change redraws
 * everything through Refresh, while a click on the button only sends the price to the station's
 * Skip. The click listener, by contrast, lasts from Awake to OnDestroy.
 */
#include "screens/StationWindow.h"

#include <algorithm>
#include <cmath>

#include "app/AppModel.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/localization/Localization.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "world/ProgressInteractableObject.h"

namespace drovanel {

namespace {

// A text without the placeholder stays as it is, so a translation may leave one out.
void ReplaceFirst(std::string& text, const std::string& placeholder, const std::string& value) {
  if (const size_t at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
}

}  // namespace

DROVANEL_COMPONENT(StationWindow);
void StationWindow::Register(ComponentRegistry& registry) {
  registry.Register<StationWindow>("StationWindow")
      .Field("m_ProgressBar", &StationWindow::m_ProgressBar)
      .Field("m_Timer", &StationWindow::m_Timer)
      .Field("m_SkipButton", &StationWindow::m_SkipButton)
      .Field("m_SkipPriceText", &StationWindow::m_SkipPriceText)
      .Field("m_SkipSound", &StationWindow::m_SkipSound);
}

std::string StationWindow::TimerText(float secondsLeft) {
  // Fractions are cut off: 125.9 becomes 125, shown as 2 and 5. Negative values give 0, and so do
  // infinity and NaN, which have no valid conversion to an integer. Seconds get no leading zero.
  const int64_t whole = std::isfinite(secondsLeft) ? static_cast<int64_t>(std::max(0.f, secondsLeft)) : 0;
  std::string text = Localize("TimerViewMinKey");
  ReplaceFirst(text, "{0}", std::to_string(whole / 60));
  ReplaceFirst(text, "{1}", std::to_string(whole % 60));
  return text;
}

void StationWindow::Awake() {
  if (Button* button = m_SkipButton.Get()) _clickToken = button->OnClick().AddListener([this] { OnSkipPressed(); });
}

void StationWindow::OnDestroy() {
  Close();
  if (Button* button = m_SkipButton.Get()) button->OnClick().RemoveListener(_clickToken);
}

ProgressInteractableObject* StationWindow::Station() const { return _station.Get(); }

void StationWindow::Open(ProgressInteractableObject& station) {
  // Opening again, even on the same station, would otherwise leave the earlier listeners in place
  // with their ids overwritten.
  Close();
  _station = &station;
  // The sound hangs on the station's Skip, not on the button, so a skip set off from elsewhere is
  // heard too. It plays at the station's position.
  _skipListener = station.Skip.AddListener([this](int32_t) {
    ProgressInteractableObject* shown = _station.Get();
    if (shown && m_SkipSound) AudioSource::PlayClipAtPoint(m_SkipSound, shown->GetTransform().Position());
  });
  _progressListener = station.Progress.AddChangeListener([this] { Refresh(); });
  Refresh();
  // A negative price in the configuration would pay the player for skipping.
  _price = std::max(0, AppModel::GameState().InGameConfig().priceToSkipCrafting);
  // The label and the skip request both use the `_price` read at opening, so the amount shown is
  // the amount asked even if the configuration changes meanwhile.
  if (Label* price = m_SkipPriceText.Get()) price->SetText(std::to_string(_price));
}

void StationWindow::Close() {
  // A station that has been destroyed has no listeners left to remove. Closing twice does nothing
  // more, which Open and OnDestroy rely on.
  if (ProgressInteractableObject* station = _station.Get()) {
    station->Skip.RemoveListener(_skipListener);
    station->Progress.RemoveChangeListener(_progressListener);
  }
  _station = nullptr;
  _skipListener = _progressListener = 0;
}

void StationWindow::OnSkipPressed() {
  if (ProgressInteractableObject* station = _station.Get()) station->Skip.Try(_price);
}

void StationWindow::Refresh() {
  const ProgressInteractableObject* station = _station.Get();
  if (!station) return;
  const float progress = station->Progress.Get();
  // The time left is read only here, so the timer moves on only when Progress changes.
  const float left = station->TimeToFinish.Get();
  if (Image* bar = m_ProgressBar.Get()) bar->SetFillAmount(progress);
  // With 30 seconds left and progress 0 the work hasn't begun, and with no time left it is over;
  // timer and skip button are hidden in both cases. At progress 0.25 with 30 seconds left both
  // show.
  const bool running = left > 0 && progress > 0;
  if (Label* timer = m_Timer.Get()) {
    if (left > 0) timer->SetText(TimerText(left));
    timer->Object().SetActive(running);
  }
  if (Button* skip = m_SkipButton.Get()) skip->Object().SetActive(running);
}

}  // namespace drovanel
