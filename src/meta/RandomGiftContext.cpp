/*
 * Counts down to the next gift, drops it, and turns a tap and a rewarded video into a reward
 * event. The constructor restores the stored time and starts C_Gift, which calls ShowGift when the
 * time runs out. From there the view's commands move the observable flags through falling, opened
 * and closed, and the ad's callbacks end in ReceiveGift or ShowError. _isOpened tells the later
 * steps whether the gift was tapped.
 */
#include "meta/RandomGiftContext.h"

#include <cmath>

#include "app/AppModel.h"
#include "core/RandomBits.h"
#include "core/log/ClassLogger.h"
#include "platform/math/Random.h"
#include "platform/ui/binding/ContextScope.h"
#include "services/AdController.h"
#include "services/AnalyticsController.h"
#include "storage/LocalStorage.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(RandomGiftContextLog, "RandomGiftContext");
}  // namespace

DROVANEL_VIEW_CONTEXT(RandomGiftContext);

RandomGiftItemContext::RandomGiftItemContext() {
  Expose("Icon", _icon);
  Expose("Count", _count);
}

// One event serves the whole class and is built on the first call, so its listeners outlast the
// context of a single screen.
RewardEvent& RandomGiftContext::OnGetReward() {
  static RewardEvent event;
  return event;
}

RandomGiftContext::RandomGiftContext(Component& site) : ViewContext(site) {
  Expose("IsEnabled", _isEnabled);
  Expose("IsOpened", _isOpened);
  Expose("IsError", _isError);
  Expose("IsGiftFalling", _isGiftFalling);
  Expose("RewardItems", _rewardItems);
  Expose("IsGiftVisible", _isGiftVisible);
  Expose("BgVisible", _bgVisible);
  Command("GiftClickCommand", [this] { GiftClickCommand(); });
  Command("OnGiftOverCmd", [this] { OnGiftOverCmd(); });
  Command("OpenGiftCmd", [this] { OpenGiftCmd(); });
  Command("CloseWindowCommand", [this] { CloseWindowCommand(); });
  Command("AnimOverCmd", [this] { AnimOverCmd(); });
  Command("ShowGift", [this] { ShowGift(); });

  _data = LoadRandomGiftData("RandomGiftContext");
  _intervalInMinutes = _data.IntervalInMinutes;
  // Zero switches the gift off; the reader also gives it for a bad interval or an empty pool. No
  // countdown starts, and Deactivate leaves the stored time alone.
  if (_intervalInMinutes == 0) {
    RandomGiftContextLog().ErrF("Please set gift interval");
    return;
  }
  const float interval = static_cast<float>(_intervalInMinutes) * 60.f;
  _timeLeft = LocalStorage::GetFloat(TIME_LEFT_KEY, 0);
  // NaN fails both comparisons and would pass as in range without the finite test. With an
  // interval of 5 minutes the limit is 300 s, so 500 left from a longer interval is refused too.
  if (!std::isfinite(_timeLeft) || _timeLeft < 0 || _timeLeft > interval) {
    RandomGiftContextLog().ErrF("The stored \"{0}\" is {1}, outside 0..{2} s; a full interval starts", TIME_LEFT_KEY,
                                _timeLeft, interval);
    _timeLeft = 0;
  }
  if (_timeLeft == 0) _timeLeft = interval;
  StartRoutine(C_Gift());
}

RandomGiftContext::~RandomGiftContext() = default;

void RandomGiftContext::Deactivate() {
  if (_intervalInMinutes > 0) LocalStorage::SetFloat(TIME_LEFT_KEY, _timeLeft);
}

Routine RandomGiftContext::C_Gift() {
  const float interval = static_cast<float>(_intervalInMinutes) * 60.f;
  for (;;) {
    while (_timeLeft > 0) {
      _timeLeft -= 1;
      co_await Wait(1);
    }
    if (!AppModel::AdController().IsRewardedVideoLoaded()) co_await Wait(1);
    _timeLeft = interval;
    LocalStorage::SetFloat(TIME_LEFT_KEY, _timeLeft);
    ShowGift();
  }
}

uint32_t RandomGiftContext::Draw(uint32_t bound) { return bound == 0 ? 0 : GameRandom().Below(bound); }

void RandomGiftContext::ShowGift() {
  if (_data.Items.empty()) return;
  _rewardItems.Clear();
  const size_t count = _data.Items.size();
  const size_t start = Draw(static_cast<uint32_t>(count));
  // Takes consecutive pool entries from a random start and wraps at the end: 5 entries and start 4
  // give 4, 0, 1. A pool smaller than CANDIDATES repeats entries.
  for (size_t i = 0; i < static_cast<size_t>(CANDIDATES); ++i) {
    const RandomGiftItem& item = _data.Items[(start + i) % count];
    auto candidate = std::make_unique<RandomGiftItemContext>();
    candidate->SetIcon(item.Icon);
    candidate->SetCount("x" + std::to_string(item.Count));
    candidate->Id = item.Id;
    candidate->IntCount = item.Count;
    _rewardItems.Add(std::move(candidate));
  }
  _isEnabled.Set(true);
  _isGiftVisible.Set(true);
  _isGiftFalling.Set(true);
  AppModel::AnController().RandomGift();
}

void RandomGiftContext::GiftClickCommand() {
  _isGiftFalling.Set(false);
  _isOpened.Set(true);
  _bgVisible.Set(true);
  _isGiftVisible.Set(false);
  AppModel::AnController().RandomGiftClicked();
}

void RandomGiftContext::OnGiftOverCmd() {
  // The end of the fall of a gift that was tapped on the way is no longer the layer's business.
  if (_isOpened.Get()) return;
  _isGiftFalling.Set(false);
  _isEnabled.Set(false);
  _isGiftVisible.Set(false);
}

void RandomGiftContext::OpenGiftCmd() {
  AppModel::AnController().RandomGiftVideo();
  // The ad may answer after this context is gone; the weak pointer lets the callbacks find that
  // out before they touch `this`.
  const std::weak_ptr<void> alive = Lifetime();
  AppModel::AdController().ShowRewardedVideo(
      AdTags::RandomGift,
      [this, alive] {
        if (!alive.expired()) ReceiveGift();
      },
      [this, alive](const std::string&) {
        if (!alive.expired()) ShowError();
      });
}

void RandomGiftContext::ReceiveGift() {
  // One gift per window: a second video's answer after the window closed gives nothing.
  if (!_isOpened.Get() || _rewardItems.Count() == 0) return;
  const RandomGiftItemContext* won = _rewardItems.At(Draw(static_cast<uint32_t>(_rewardItems.Count())));
  if (won) OnGetReward().Raise(won->Id, won->IntCount);
  _isOpened.Set(false);
  AppModel::AnController().RandomGiftReceived();
}

// An error during the wait restarts it: errors at 0 s and 2 s hide the message at 5 s, while the
// first routine, left running, would hide it at 3 s.
void RandomGiftContext::ShowError() {
  StopRoutine(_errorMsgRoutine);
  _isError.Set(true);
  _errorMsgRoutine = StartRoutine(C_HideError());
}

Routine RandomGiftContext::C_HideError() {
  co_await Wait(ERROR_TIME);
  _isError.Set(false);
}

void RandomGiftContext::CloseWindowCommand() { _isOpened.Set(false); }

// CloseWindowCommand only lowers _isOpened; the layer and its background stay up until this
// command clears them.
void RandomGiftContext::AnimOverCmd() {
  if (_isOpened.Get()) return;
  _isEnabled.Set(false);
  _bgVisible.Set(false);
}

}  // namespace drovanel
