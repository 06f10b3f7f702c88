#pragma once
#include <cstdint>
#include <string>

#include "main/AutoplayStage.h"

namespace drovanel {

// The autoplay's meta-game chapter: when the daily reward calendar is open on the island, it
// presses the calendar's claim button as a player's click would and notes the day and what it
// gave. While the first-run tutorial is still to come the calendar stays shut and the chapter is
// skipped; it moves on once the calendar found no day due, or WAIT_SECONDS after the island
// appeared when the calendar never looked (no video loaded in time).
class AutoplayMeta : public AutoplayStage {
 public:
  static constexpr float WAIT_SECONDS = 30.f;

  bool Done() const override { return _done; }
  std::string Title() const override { return "meta"; }
  // "claimed day 1 of 7: Log x10" or "the calendar stayed shut".
  std::string Summary() const override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  // True when the claim was pressed or the calendar has nothing to offer.
  bool TryClaim();

  bool _done = false;
  float _start = -1;
  std::string _claimed;
  int _day = 0;
  int _days = 0;
  uint64_t _listener = 0;
};

}  // namespace drovanel
