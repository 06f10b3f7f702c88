#pragma once
#include <cstdint>

namespace drovanel {

class Clock;

// The wall clock for what goes on while the game is closed: stations that keep cooking, smelting
// and repairing, the daily reward and the random gift. A player can turn the device's clock back
// and forth, so every stamp is taken from a clock that never runs backwards: the latest UTC time
// ever seen (kept in the store under HIGH_WATER_KEY) or now, whichever is later. Catch-up is the
// time from a stamp to that clock, never negative and at most `maxSeconds`:
// - clock turned back: the monotonic time stands at the latest time seen, so nothing is credited
//   until the real clock has passed it again, and stamps written meanwhile are that latest time;
// - clock turned forward and back again: the forward jump is credited once (up to the cap); the
//   stamps then stand at the jump, so turning back and forward again pays nothing twice.
// Stamps are 100-nanosecond ticks since 0001-01-01 UTC, as the saved records store them.
class OfflineClock {
 public:
  static constexpr const char* HIGH_WATER_KEY = "ostrik_clock_high_water";
  // The cap used when content gives none: 7 days.
  static constexpr double DEFAULT_MAX_SECONDS = 7 * 24 * 3600.0;

  explicit OfflineClock(const Clock& clock) : _clock(clock) {}

  // The monotonic stamp for now; raises the stored high-water mark when the clock is past it.
  int64_t NowTicks() const;
  // Seconds to credit from `stampTicks` to now: 0 for a stamp of 0 or less (never stamped) or in
  // the future, at most `maxSeconds` (a cap of 0 or less, or NaN, means the default cap).
  double ElapsedSince(int64_t stampTicks, double maxSeconds = DEFAULT_MAX_SECONDS) const;

 private:
  const Clock& _clock;
};

}  // namespace drovanel
