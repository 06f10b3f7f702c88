#include "storage/DateTime.h"

#include <algorithm>
#include <cmath>

namespace drovanel {

DateTime DateTime::FromUnixSeconds(double seconds) {
  if (std::isnan(seconds)) return UnixEpoch();
  constexpr int64_t LOWEST = -UNIX_EPOCH_TICKS;
  constexpr int64_t HIGHEST = MAX_TICKS - UNIX_EPOCH_TICKS;
  // A wild stored value must not overflow the conversion: anything beyond the range of
  // date-times (well inside that of int64) is held at its ends before converting.
  const double offset = std::round(seconds * static_cast<double>(TICKS_PER_SECOND));
  if (offset <= static_cast<double>(LOWEST)) return DateTime{0};
  if (offset >= static_cast<double>(HIGHEST)) return DateTime{MAX_TICKS};
  const int64_t ticks = std::clamp(static_cast<int64_t>(offset), LOWEST, HIGHEST);
  return DateTime{UNIX_EPOCH_TICKS + ticks};
}

double DateTime::ToUnixSeconds() const {
  return static_cast<double>(Ticks - UNIX_EPOCH_TICKS) / static_cast<double>(TICKS_PER_SECOND);
}

}  // namespace drovanel
