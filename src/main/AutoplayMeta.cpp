/*
 * Plays the menus around the game as a pointer would: it answers the tutorial question with "no",
 * then presses the claim button of the daily reward calendar. Update tries one of the two on each
 * update of its turn until it succeeds or WAIT_SECONDS have passed since _start, then sets _done.
 * The claimed reward's name arrives through a listener, not from the click.
 */
#include "main/AutoplayMeta.h"

#include <cstdio>

#include "meta/DailyRewardContext.h"
#include "meta/TutorialWindows.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/binding/Bindings.h"
#include "platform/ui/binding/ContextScope.h"
#include "storage/RpgData.h"

namespace drovanel {

std::string AutoplayMeta::Summary() const {
  const std::string tutorial = _declined ? "declined the tutorial; " : "";
  if (_claimed.empty())
    return tutorial + (RpgData::ShowTutorial() ? "the calendar stayed shut: the tutorial is still to come"
                                               : "the calendar stayed shut");
  return tutorial + "claimed day " + std::to_string(_day) + " of " + std::to_string(_days) +
         " with the calendar's button: " + _claimed;
}

// The listener captures this, so it must be removed before the object goes. Zero stands for none
// registered.
void AutoplayMeta::OnDestroy() {
  if (_listener) DailyRewardContext::OnDailyRewardClaimed().Remove(_listener);
  _listener = 0;
}

// Presses only if the raycast at the widget's centre hits the widget or something under it, so a
// button covered by another window is left alone and false is returned.
bool AutoplayMeta::Click(Component& widget) {
  EventSystem* events = EventSystem::Current();
  const auto* rect = widget.GetComponent<RectTransform>();
  if (!events || !rect || !widget.Object().ActiveInHierarchy()) return false;
  const Vector2 point = rect->ScreenRect().Center();
  const RaycastResult hit = events->Raycast(point);
  if (!hit.IsValid() || !hit.gameObject->GetTransform().IsChildOf(widget.GetTransform())) return false;
  events->PointerMove(point);
  events->PointerDown(point);
  events->PointerUp(point);
  return true;
}

bool AutoplayMeta::TryDeclineTutorial() {
  for (IntroTutorialWindow* question : GetWorld().FindObjectsOfType<IntroTutorialWindow>()) {
    Button* no = question->NoButton();
    if (question->IsOpen() && no && Click(*no)) return true;
  }
  return false;
}

// True once a button was pressed, or when calendars exist and all are checked with nothing to
// press. anyCalendar is needed because allChecked starts out true even with no calendar at all.
bool AutoplayMeta::TryClaim() {
  bool anyCalendar = false, allChecked = true;
  for (ContextHost* host : GetWorld().FindObjectsOfType<ContextHost>()) {
    const DailyRewardContext* calendar = host->ContextAs<DailyRewardContext>();
    if (!calendar) continue;
    anyCalendar = true;
    allChecked = allChecked && calendar->Checked();
    if (!calendar->IsActive() || !calendar->IsOpened()) continue;
    for (CommandButton* button : GetWorld().FindObjectsOfType<CommandButton>()) {
      if (button->Command() != "ClaimCmd" || button->GetComponentInParent<ContextHost>() != host) continue;
      // Registered before the click, so a claim announced during the click is heard, and only once
      // however many tries it takes.
      if (!_listener)
        _listener = DailyRewardContext::OnDailyRewardClaimed().Add(
            [this](const std::string& name, int32_t count) { _claimed = name + " x" + std::to_string(count); });
      // Read before the click, as the claim may move the index. The index counts from 0: 2 is day
      // 3.
      const int day = calendar->CurrentIndex() + 1;
      if (!Click(*button)) return false;
      _day = day;
      _days = static_cast<int>(calendar->RewardItems().Count());
      return true;
    }
  }
  return anyCalendar && allChecked;
}

void AutoplayMeta::Update() {
  if (_done) return;
  const float now = GetWorld().GetClock().Time();
  // The calendar looks for a due day once a video is loaded: the wait counts from the island's
  // appearance.
  if (_start < 0 && GetWorld().FindObjectOfType<ContextHost>()) _start = now;
  if (!MyTurn()) return;
  if (_start < 0) _start = now;
  if (RpgData::ShowTutorial()) {
    if (TryDeclineTutorial()) {
      _declined = true;
      _start = now;  // the calendar starts looking now
      std::printf("autoplay: meta: declined the tutorial with its \"no\" button\n");
    } else if (now - _start > WAIT_SECONDS) {
      _done = true;
      std::printf("autoplay: meta over: %s\n", Summary().c_str());
    }
    return;
  }
  // TryClaim stands first, so it gets one try even when the wait ran out before this stage's turn
  // came.
  if (TryClaim() || now - _start > WAIT_SECONDS) {
    _done = true;
    std::printf("autoplay: meta over: %s\n", Summary().c_str());
  }
}

}  // namespace drovanel
