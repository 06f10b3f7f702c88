#pragma once
#include <cstdint>

#include "core/hub/Value.h"

namespace drovanel {

enum class TimeOfDay : int32_t { Day = 0, Night = 1 };

// The world's day-night clock as the rest of the game sees it: the clock provides this as a
// service of the running world (core/Services.h); a test may provide a fake instead.
class ITimeOfDay {
 public:
  virtual ~ITimeOfDay() = default;
  // Day or night now; listeners hear each change.
  virtual Value<TimeOfDay>& State() = 0;
  // The time of day, 0 at midnight and 0.5 at noon, and the whole hour it falls in (0..23). A
  // clock that does not run (a fake) reads midnight.
  virtual float NormalizedTime() const { return 0; }
  virtual int32_t CurrentHour() const { return 0; }
  // Sets the time of day, wrapped into [0, 1) (a value that is not a number becomes 0); a clock
  // that does not run ignores it.
  virtual void SetNormalizedTime(float /*time*/) {}
};

// The running world's time of day: Day while the world has no clock (none was placed, or it has
// not woken yet), the way a clock that never ran reads.
TimeOfDay CurrentTimeOfDay();

}  // namespace drovanel
