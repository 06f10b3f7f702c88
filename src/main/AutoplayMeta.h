#pragma once
#include <cstdint>
#include <string>

#include "main/AutoplayStage.h"

namespace drovanel {

class Component;

// The autoplay's meta-game chapter, played with the pointer through the event system as a
// player's clicks would be (each click waits until the widget is what the pointer touches there,
// so a window still animating in is not clicked through). While the first-run tutorial is still
// to come, the calendar stays shut: the chapter answers the tutorial's question with its "no"
// button. Once the daily reward calendar opens, it clicks the calendar's claim button and notes
// the day and what it gave. It moves on once the calendar found no day due, or WAIT_SECONDS after
// the island appeared (or the tutorial was declined) when the calendar never looked (no video
// loaded in time).
class AutoplayMeta : public AutoplayStage {
 public:
  static constexpr float WAIT_SECONDS = 30.f;

  bool Done() const override { return _done; }
  std::string Title() const override { return "meta"; }
  // "declined the tutorial; claimed day 1 of 7 with the calendar's button: Log x10", or what
  // kept the calendar shut.
  std::string Summary() const override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  // True when the claim was clicked or the calendar has nothing to offer.
  bool TryClaim();
  // True once the tutorial's question was answered "no".
  bool TryDeclineTutorial();
  // Presses and releases the pointer over the middle of `widget`; false while something else
  // is under it there.
  static bool Click(Component& widget);

  bool _done = false;
  float _start = -1;
  bool _declined = false;
  std::string _claimed;
  int _day = 0;
  int _days = 0;
  uint64_t _listener = 0;
};

}  // namespace drovanel
