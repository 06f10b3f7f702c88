#pragma once
#include <cstdint>
#include <string>

#include "meta/RewardEvent.h"
#include "meta/RewardTables.h"
#include "platform/ui/binding/ViewContext.h"

namespace drovanel {

// One of the three candidates in the gift's window.
class RandomGiftItemContext : public ViewContext {
 public:
  RandomGiftItemContext();
  const Sprite& Icon() const { return _icon.Get(); }
  void SetIcon(Sprite value) { _icon.Set(std::move(value)); }
  const std::string& Count() const { return _count.Get(); }
  void SetCount(std::string value) { _count.Set(std::move(value)); }

  std::string Id;
  int32_t IntCount = 0;

 private:
  Observable<Sprite> _icon;
  Observable<std::string> _count;
};

// The gift that drops onto the game screen every `IntervalInMinutes` of play. Tapped, it opens a
// window of three neighbouring entries of the pool; a rewarded video then gives one of them at
// random (OnGetReward). The countdown runs in one-second steps while the screen lives; what is
// left is stored under "randomGiftTimeLeft" when a gift drops (the full interval) and when the
// screen goes, so it goes on after a scene change or a restart. A stored value that is not a
// number from 0 to the interval (an edited store) is logged once and a full interval starts.
class RandomGiftContext : public ViewContext {
 public:
  static constexpr const char* TIME_LEFT_KEY = "randomGiftTimeLeft";
  static constexpr float ERROR_TIME = 3.f;
  static constexpr int32_t CANDIDATES = 3;

  explicit RandomGiftContext(Component& site);
  ~RandomGiftContext() override;
  void Deactivate() override;

  static RewardEvent& OnGetReward();

  // Commands.
  void GiftClickCommand();
  void OnGiftOverCmd();
  void OpenGiftCmd();
  void CloseWindowCommand();
  void AnimOverCmd();
  void ShowGift();

  bool IsEnabled() const { return _isEnabled.Get(); }
  void SetIsEnabled(bool value) { _isEnabled.Set(value); }
  bool IsOpened() const { return _isOpened.Get(); }
  void SetIsOpened(bool value) { _isOpened.Set(value); }
  bool IsError() const { return _isError.Get(); }
  void SetIsError(bool value) { _isError.Set(value); }
  bool IsGiftFalling() const { return _isGiftFalling.Get(); }
  void SetIsGiftFalling(bool value) { _isGiftFalling.Set(value); }
  bool IsGiftVisible() const { return _isGiftVisible.Get(); }
  void SetIsGiftVisible(bool value) { _isGiftVisible.Set(value); }
  bool BgVisible() const { return _bgVisible.Get(); }
  void SetBgVisible(bool value) { _bgVisible.Set(value); }
  const ObservableCollection<RandomGiftItemContext>& RewardItems() const { return _rewardItems; }
  float TimeLeft() const { return _timeLeft; }

 private:
  Routine C_Gift();
  Routine C_HideError();
  void ReceiveGift();
  void ShowError();
  uint32_t Draw(uint32_t bound);

  Observable<bool> _isEnabled{false};
  Observable<bool> _isOpened{false};
  Observable<bool> _isError{false};
  Observable<bool> _isGiftFalling{false};
  ObservableCollection<RandomGiftItemContext> _rewardItems;
  Observable<bool> _isGiftVisible{false};
  Observable<bool> _bgVisible{false};

  RoutineHandle _errorMsgRoutine;
  RandomGiftData _data;
  float _timeLeft = 0;
  int32_t _intervalInMinutes = 0;
};

}  // namespace drovanel
