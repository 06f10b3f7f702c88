/*
 * Credits time spent away as the gap between a saved stamp and a high-water clock, which a mere
 * read may push forward in LocalStorage.
 */
#include "storage/OfflineClock.h"

#include <algorithm>
#include <cmath>

#include "platform/time/Clock.h"
#include "storage/DateTime.h"
#include "storage/LocalStorage.h"

namespace drovanel {

int64_t OfflineClock::NowTicks() const {
  const int64_t now = _clock.UtcNowTicks();
  const int64_t highWater = LocalStorage::GetLong(HIGH_WATER_KEY, 0);
  if (now > highWater) {
    LocalStorage::SetLong(HIGH_WATER_KEY, now);
    return now;
  }
  return highWater;
}

double OfflineClock::ElapsedSince(int64_t stampTicks, double maxSeconds) const {
  // The negated test also catches NaN, for which `maxSeconds <= 0` would be false.
  if (!(maxSeconds > 0)) maxSeconds = DEFAULT_MAX_SECONDS;
  if (stampTicks <= 0) return 0;
  const int64_t now = NowTicks();
  if (now <= stampTicks) return 0;
  const double seconds = static_cast<double>(now - stampTicks) / static_cast<double>(DateTime::TICKS_PER_SECOND);
  return std::min(seconds, maxSeconds);
}

}  // namespace drovanel
