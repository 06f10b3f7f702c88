#include "services/RetryBackoff.h"

#include <gtest/gtest.h>

#include <limits>

namespace drovanel {
namespace {

// failures in a row, first wait, longest wait -> the wait.
struct BackoffCase {
  int32_t failures;
  double first;
  double longest;
  double wait;
};

TEST(RetryBackoffTest, DoublesFromTheFirstWaitUpToTheCap) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const BackoffCase cases[] = {
      {1, 2, 60, 2},
      {2, 2, 60, 4},
      {3, 2, 60, 8},
      {6, 2, 60, 60},
      {1000, 2, 60, 60},  // no overflow however long the outage
      {0, 2, 60, 2},
      {-3, 2, 60, 2},  // no failure yet: the first wait
      {1, 0, 60, MIN_RETRY_SECONDS},
      {1, -1, 60, MIN_RETRY_SECONDS},
      {1, nan, 60, MIN_RETRY_SECONDS},
      {3, 5, 1, 5},  // a cap below the first wait
  };
  for (const BackoffCase& c : cases)
    EXPECT_DOUBLE_EQ(RetryDelaySeconds(c.failures, c.first, c.longest), c.wait)
        << "failures " << c.failures << ", first " << c.first << ", longest " << c.longest;
}

}  // namespace
}  // namespace drovanel
