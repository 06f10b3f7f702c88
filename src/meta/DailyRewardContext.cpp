/*
 * Runs the daily reward window from the stored claim time and streak index. A routine started by
 * the constructor waits until the calendar may open, then CheckAvailability picks the day and sets
 * _isActive, the flag both claim commands require. A plain claim and a finished video meet in
 * Claim, which clears the flag, stores the progress, raises the reward event and starts the
 * delayed close. Visibility has two stages: _isOpened drops first, and _isEnabled follows when the
 * animation reports its end.
 */
#include "meta/DailyRewardContext.h"

#include <cmath>
#include <limits>

#include "app/AppModel.h"
#include "core/SaveRequests.h"
#include "core/log/ClassLogger.h"
#include "platform/scene/World.h"
#include "platform/ui/binding/ContextScope.h"
#include "services/AdController.h"
#include "services/AnalyticsController.h"
#include "storage/DateTime.h"
#include "storage/LocalStorage.h"
#include "storage/OfflineClock.h"
#include "storage/RpgData.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(DailyRewardContextLog, "DailyRewardContext");

constexpr double SECONDS_PER_DAY = 24 * 3600.0;

std::string CountText(int64_t count) { return "x" + std::to_string(count); }

}  // namespace

DROVANEL_VIEW_CONTEXT(DailyRewardContext);

RewardItemContext::RewardItemContext() {
  Expose("Icon", _icon);
  Expose("Count", _count);
  Expose("DayKey", _dayKey);
  Expose("IsClaimed", _isClaimed);
  Expose("IsCurrent", _isCurrent);
  Expose("WasClaimed", _wasClaimed);
}

// The function-local static is created on first call and shared by all contexts, so a listener can
// subscribe before any calendar exists.
RewardEvent& DailyRewardContext::OnDailyRewardClaimed() {
  static RewardEvent event;
  return event;
}

DailyRewardContext::DailyRewardContext(Component& site) : ViewContext(site) {
  Expose("ShowError", _showError);
  Expose("IsEnabled", _isEnabled);
  Expose("IsOpened", _isOpened);
  Expose("RewardItems", _rewardItems);
  Command("ClaimCmd", [this] { ClaimCmd(); });
  Command("DoubleCmd", [this] { DoubleCmd(); });
  Command("CloseWindow", [this] { CloseWindow(); });
  Command("OnAnimOver", [this] { OnAnimOver(); });
  Command("ShowWindow", [this] { ShowWindow(); });

  _items = LoadDailyRewardData("DailyRewardContext").DailyRewards;
  for (size_t i = 0; i < _items.size(); ++i) {
    auto tile = std::make_unique<RewardItemContext>();
    tile->SetCount(CountText(_items[i].Count));
    tile->SetDayKey("Day" + std::to_string(i + 1));
    tile->SetIcon(_items[i].Icon);
    tile->Id = _items[i].Id;
    _rewardItems.Add(std::move(tile));
  }
  // With an empty reward table the routine never starts, so the window is not opened by the
  // availability check.
  if (!_items.empty()) StartRoutine(C_Availability());
}

DailyRewardContext::~DailyRewardContext() = default;

Routine DailyRewardContext::C_Availability() {
  // While the first-run tutorial is still to come the calendar stays closed.
  while (RpgData::ShowTutorial()) co_await Wait(POLL_INTERVAL);
  co_await Wait(FIRST_CHECK_DELAY);
  // The calendar opens only with a video ready, so doubling is always possible.
  while (!AppModel::AdController().IsRewardedVideoLoaded()) co_await Wait(POLL_INTERVAL);
  CheckAvailability();
}

void DailyRewardContext::CheckAvailability() {
  World* world = GetWorld();
  if (!world || _items.empty()) return;
  _checked = true;
  const int32_t days = static_cast<int32_t>(_items.size());
  const OfflineClock clock(world->GetClock());
  const int64_t lastClaim = LocalStorage::GetLong(LAST_CLAIM_TIME_KEY, 0);
  int32_t lastIndex = LocalStorage::GetInt(LAST_INDEX_KEY, -1);

  // This default is above 1, so a player with no stored claim falls into the restart branch below
  // and is offered index 0.
  int64_t wholeDays = std::numeric_limits<int32_t>::max();  // never claimed: the streak starts
  if (lastClaim > 0) {
    const int64_t now = clock.NowTicks();
    if (lastClaim > now) {
      DailyRewardContextLog().ErrF(
          "The stored \"{0}\" lies after the latest time the game has seen; it is set to now and the "
          "next reward comes a day later",
          LAST_CLAIM_TIME_KEY);
      LocalStorage::SetLong(LAST_CLAIM_TIME_KEY, now);
      return;
    }
    const double seconds = clock.ElapsedSince(lastClaim, std::numeric_limits<double>::max());
    // Rounding down counts only full 24-hour spans since the claim, not calendar dates: 23 hours
    // gives 0 and offers nothing, 30 hours gives 1 and continues the streak, 50 hours gives 2 and
    // restarts it.
    wholeDays = static_cast<int64_t>(std::floor(seconds / SECONDS_PER_DAY));
  }
  if (wholeDays <= 0) return;

  // The range check comes before the streak logic so that a bad stored index is logged and reset,
  // and never reaches the tile and item lookups as an index.
  if (lastIndex < -1 || lastIndex >= days) {
    DailyRewardContextLog().ErrF(
        "The stored \"{0}\" is {1}, outside the calendar's {2} days; the streak starts again at day 1", LAST_INDEX_KEY,
        lastIndex, days);
    lastIndex = -1;
    LocalStorage::SetInt(LAST_INDEX_KEY, -1);
  } else if (lastIndex >= days - 1 || wholeDays > 1) {
    lastIndex = -1;
    LocalStorage::SetInt(LAST_INDEX_KEY, -1);
  }
  // With 7 days, a stored index of 2 and one whole day passed, index 3 becomes current and tiles 0
  // to 2 show as claimed; a stored index of 6 was reset to -1 above, so index 0 is current.
  _currentIndex = lastIndex + 1;
  for (int32_t i = 0; i < days; ++i) {
    RewardItemContext* tile = _rewardItems.At(static_cast<size_t>(i));
    if (!tile) continue;
    if (i < _currentIndex) tile->SetIsClaimed(true);
    if (i == _currentIndex) tile->SetIsCurrent(true);
  }
  _isActive = true;
  ShowWindow();
}

void DailyRewardContext::ShowWindow() {
  _isEnabled.Set(true);
  _isOpened.Set(true);
  AppModel::AnController().RewardShow();
}

void DailyRewardContext::CloseWindow() { _isOpened.Set(false); }

void DailyRewardContext::OnAnimOver() {
  // An animation that ends while the window is open must leave it enabled; only the end after a
  // close switches it off.
  if (!_isOpened.Get()) _isEnabled.Set(false);
}

void DailyRewardContext::ClaimCmd() {
  if (!_isActive) return;
  AppModel::AnController().Reward();
  Claim();
}

void DailyRewardContext::DoubleCmd() {
  if (!_isActive) return;
  AppModel::AnController().DoubleReward();
  // The video's callbacks may run after this context has gone, so they test this weak handle
  // before touching any member.
  const std::weak_ptr<void> alive = Lifetime();
  AppModel::AdController().ShowRewardedVideo(
      AdTags::DailyReward,
      [this, alive] {
        // The day may have been claimed while the video played (or by an earlier video): it is
        // paid once.
        if (alive.expired() || !_isActive) return;
        // Set before Claim, which reads it to choose the amount paid; the tile text is doubled to
        // match, so x5 becomes x10.
        _doubled = true;
        if (RewardItemContext* tile = _rewardItems.At(static_cast<size_t>(_currentIndex)))
          tile->SetCount(CountText(int64_t{2} * _items[static_cast<size_t>(_currentIndex)].Count));
        Claim();
      },
      [this, alive](const std::string&) {
        if (!alive.expired()) OnVideoFailed();
      });
}

void DailyRewardContext::Claim() {
  World* world = GetWorld();
  if (!world || _currentIndex < 0 || _currentIndex >= static_cast<int32_t>(_items.size())) return;
  // Cleared before anything is stored or raised, so a second press, or a video that ends later,
  // finds no active day and cannot pay again.
  _isActive = false;
  if (RewardItemContext* tile = _rewardItems.At(static_cast<size_t>(_currentIndex))) tile->SetWasClaimed(true);
  // Time and index are written, and the save requested, before the event is raised, so listeners
  // run with the claim already recorded.
  LocalStorage::SetLong(LAST_CLAIM_TIME_KEY, OfflineClock(world->GetClock()).NowTicks());
  LocalStorage::SetInt(LAST_INDEX_KEY, _currentIndex);
  Saves::RequestSave("daily reward claimed");
  const DailyRewardItem& day = _items[static_cast<size_t>(_currentIndex)];
  OnDailyRewardClaimed().Raise(day.Id, _doubled ? day.Count * 2 : day.Count);
  StartRoutine(C_CloseLater());
}

Routine DailyRewardContext::C_CloseLater() {
  co_await Wait(CLOSE_DELAY);
  _isOpened.Set(false);
}

void DailyRewardContext::OnVideoFailed() {
  // Stopping the earlier timer gives a repeated failure its full 2.5 seconds; otherwise the first
  // timer would hide the new message early.
  StopRoutine(_errorMsgRoutineHandle);
  _showError.Set(true);
  _errorMsgRoutineHandle = StartRoutine(C_HideError());
}

Routine DailyRewardContext::C_HideError() {
  co_await Wait(ERROR_TIME);
  _showError.Set(false);
}

}  // namespace drovanel
