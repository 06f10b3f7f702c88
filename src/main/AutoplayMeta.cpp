#include "main/AutoplayMeta.h"

#include <cstdio>

#include "meta/DailyRewardContext.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/binding/Bindings.h"
#include "platform/ui/binding/ContextScope.h"
#include "storage/RpgData.h"

namespace drovanel {

std::string AutoplayMeta::Summary() const {
  if (_claimed.empty()) return "the calendar stayed shut";
  return "claimed day " + std::to_string(_day) + " of " + std::to_string(_days) + ": " + _claimed;
}

void AutoplayMeta::OnDestroy() {
  if (_listener) DailyRewardContext::OnDailyRewardClaimed().Remove(_listener);
  _listener = 0;
}

bool AutoplayMeta::TryClaim() {
  bool anyCalendar = false, allChecked = true;
  for (ContextHost* host : GetWorld().FindObjectsOfType<ContextHost>()) {
    const DailyRewardContext* calendar = host->ContextAs<DailyRewardContext>();
    if (!calendar) continue;
    anyCalendar = true;
    allChecked = allChecked && calendar->Checked();
    if (!calendar->IsActive() || !calendar->IsOpened()) continue;
    // The claim button of that screen, pressed as a click would.
    for (CommandButton* button : GetWorld().FindObjectsOfType<CommandButton>()) {
      if (button->Command() != "ClaimCmd" || button->GetComponentInParent<ContextHost>() != host) continue;
      _day = calendar->CurrentIndex() + 1;
      _days = static_cast<int>(calendar->RewardItems().Count());
      _listener = DailyRewardContext::OnDailyRewardClaimed().Add(
          [this](const std::string& name, int32_t count) { _claimed = name + " x" + std::to_string(count); });
      button->Execute();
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
  if (RpgData::ShowTutorial()) {
    _done = true;
    std::printf("autoplay: meta skipped: the calendar stays shut until the tutorial is done\n");
    return;
  }
  if (_start < 0) _start = now;
  if (TryClaim() || now - _start > WAIT_SECONDS) {
    _done = true;
    std::printf("autoplay: meta over: %s\n", Summary().c_str());
  }
}

}  // namespace drovanel
