#include "services/RetryBackoff.h"

#include <algorithm>
#include <cmath>

namespace drovanel {

double RetryDelaySeconds(int32_t failures, double first, double longest) {
  if (!std::isfinite(first) || first < MIN_RETRY_SECONDS) first = MIN_RETRY_SECONDS;
  if (!std::isfinite(longest) || longest < first) longest = first;
  // 2^60 already exceeds any cap in seconds; the exponent is bounded so the power stays finite.
  const int32_t doublings = std::clamp(failures - 1, 0, 60);
  return std::min(longest, first * std::ldexp(1.0, doublings));
}

}  // namespace drovanel
