#pragma once
#include <cstdint>

namespace drovanel {

// The wait before the next try after `failures` failures in a row (1 or more): `first`, doubled
// with each further failure, never more than `longest`. A non-positive or non-finite `first`
// counts as MIN_RETRY_SECONDS, so a broken setting can never make a retry loop without a pause.
double RetryDelaySeconds(int32_t failures, double first, double longest);

inline constexpr double MIN_RETRY_SECONDS = 0.01;

}  // namespace drovanel
