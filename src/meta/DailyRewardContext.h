#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "meta/RewardEvent.h"
#include "meta/RewardTables.h"
#include "platform/ui/binding/ViewContext.h"

namespace drovanel {

// One day tile of the calendar.
class RewardItemContext : public ViewContext {
 public:
  RewardItemContext();

  const Sprite& Icon() const { return _icon.Get(); }
  void SetIcon(Sprite value) { _icon.Set(std::move(value)); }
  const std::string& Count() const { return _count.Get(); }
  void SetCount(std::string value) { _count.Set(std::move(value)); }
  const std::string& DayKey() const { return _dayKey.Get(); }
  void SetDayKey(std::string value) { _dayKey.Set(std::move(value)); }
  bool IsClaimed() const { return _isClaimed.Get(); }
  void SetIsClaimed(bool value) { _isClaimed.Set(value); }
  bool IsCurrent() const { return _isCurrent.Get(); }
  void SetIsCurrent(bool value) { _isCurrent.Set(value); }
  bool WasClaimed() const { return _wasClaimed.Get(); }
  void SetWasClaimed(bool value) { _wasClaimed.Set(value); }

  std::string Id;

 private:
  Observable<Sprite> _icon;
  Observable<std::string> _count;
  Observable<std::string> _dayKey;
  Observable<bool> _isClaimed{false};
  Observable<bool> _isCurrent{false};
  Observable<bool> _wasClaimed{false};
};

// The calendar of daily rewards. It opens, once a rewarded video is loaded, when at least one
// whole day has passed since the last claim: the next day of the streak is on offer, or day 1 when
// a day was missed or the last day was claimed last. Claiming (or claiming doubled through a
// rewarded video) stores the claim and raises OnDailyRewardClaimed; the screen closes 2 s later.
// While the first-run tutorial is still to come it stays closed; once the tutorial has ended
// (done or declined) the calendar looks for a due day on the same island, as it would at the next
// start.
//
// Days are counted on the offline clock (OfflineClock), which never runs backwards: a clock turned
// back offers nothing until the real time has passed the latest time the game saw, so no day is
// paid twice. A stored claim time later than that clock (an edited store) offers nothing and is
// set to now, logged once; a stored index outside the calendar restarts the streak, logged once.
class DailyRewardContext : public ViewContext {
 public:
  static constexpr const char* LAST_CLAIM_TIME_KEY = "lastDailyRewardClaimTime";
  static constexpr const char* LAST_INDEX_KEY = "lastDailyIndex";
  static constexpr float FIRST_CHECK_DELAY = 2.f;
  static constexpr float POLL_INTERVAL = 1.f;
  static constexpr float CLOSE_DELAY = 2.f;
  static constexpr float ERROR_TIME = 2.5f;

  explicit DailyRewardContext(Component& site);
  ~DailyRewardContext() override;

  // Raised once per claim with the day's item and its count (doubled after a video).
  static RewardEvent& OnDailyRewardClaimed();

  // Commands.
  void ClaimCmd();
  void DoubleCmd();
  void CloseWindow();
  void OnAnimOver();
  void ShowWindow();

  bool ShowError() const { return _showError.Get(); }
  void SetShowError(bool value) { _showError.Set(value); }
  bool IsEnabled() const { return _isEnabled.Get(); }
  void SetIsEnabled(bool value) { _isEnabled.Set(value); }
  bool IsOpened() const { return _isOpened.Get(); }
  void SetIsOpened(bool value) { _isOpened.Set(value); }
  const ObservableCollection<RewardItemContext>& RewardItems() const { return _rewardItems; }
  int32_t CurrentIndex() const { return _currentIndex; }
  bool IsActive() const { return _isActive; }
  // Whether the availability check has run (a video was loaded), whatever it found.
  bool Checked() const { return _checked; }

  // The availability check (the routine runs it once a video is loaded).
  void CheckAvailability();

 private:
  Routine C_Availability();
  Routine C_CloseLater();
  Routine C_HideError();
  void Claim();
  void OnVideoFailed();

  Observable<bool> _showError{false};
  Observable<bool> _isEnabled{false};
  Observable<bool> _isOpened{false};
  ObservableCollection<RewardItemContext> _rewardItems;

  int32_t _currentIndex = 0;
  bool _isActive = false;
  bool _checked = false;
  std::vector<DailyRewardItem> _items;
  bool _doubled = false;
  RoutineHandle _errorMsgRoutineHandle;
};

}  // namespace drovanel
