#pragma once
#include <compare>
#include <cstdint>

namespace drovanel {

// A UTC point in time as 100-nanosecond ticks since 0001-01-01 00:00:00, the form in which
// wall-clock stamps survive a restart. The player record stores date-times as seconds since
// 1970-01-01 00:00:00 UTC (a double).
struct DateTime {
  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
  // 9999-12-31 23:59:59.9999999, the last representable moment.
  static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;

  int64_t Ticks = 0;

  static constexpr DateTime UnixEpoch() { return DateTime{UNIX_EPOCH_TICKS}; }
  // The epoch plus `seconds` (rounded to the nearest tick). Values beyond the representable
  // range, and NaN, are held at its ends (NaN reads as the epoch).
  static DateTime FromUnixSeconds(double seconds);
  // Seconds since the epoch: (ticks - epoch ticks) / ticks per second.
  double ToUnixSeconds() const;

  auto operator<=>(const DateTime&) const = default;
};

}  // namespace drovanel
