/*
 * Checks the conversion between Unix seconds, held in a double, and DateTime's ticks since year
 * one, in both directions, along with its limits and its ordering. A second is 10,000,000 ticks.
 */
#include "storage/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace drovanel {
namespace {

// Seconds since 1970 -> ticks since 0001-01-01.
struct SecondsCase {
  const char* name;
  double seconds;
  int64_t ticks;
};
class DateTimeSeconds : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(DateTimeSeconds, ConvertsBothWays) {
  const SecondsCase c = GetParam();
  EXPECT_EQ(DateTime::FromUnixSeconds(c.seconds).Ticks, c.ticks);
  EXPECT_DOUBLE_EQ(DateTime{c.ticks}.ToUnixSeconds(), c.seconds);
}

// The last point splits into 1,800,000,000 s, or 18,000,000,000,000,000 ticks, and half a second,
// or 5,000,000 ticks. A double holds that .5 exactly, so the way back gives the same number.
INSTANTIATE_TEST_SUITE_P(
    Points, DateTimeSeconds,
    ::testing::Values(SecondsCase{"TheEpoch", 0, 621'355'968'000'000'000},
                      SecondsCase{"OneSecondLater", 1, 621'355'968'010'000'000},
                      SecondsCase{"TheFirstDayOfYearOne", -62'135'596'800, 0},
                      SecondsCase{"AHalfSecondIn2027", 1'800'000'000.5, 621'355'968'000'000'000 + 18'000'000'005'000'000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTime, WildSecondsAreHeldAtTheEnds) {
  EXPECT_EQ(DateTime::FromUnixSeconds(1e300).Ticks, DateTime::MAX_TICKS);
  EXPECT_EQ(DateTime::FromUnixSeconds(-1e300).Ticks, 0);
  EXPECT_EQ(DateTime::FromUnixSeconds(std::numeric_limits<double>::infinity()).Ticks, DateTime::MAX_TICKS);
  // NaN lies at neither end of the range, so it has an answer of its own: the epoch.
  EXPECT_EQ(DateTime::FromUnixSeconds(std::nan("")), DateTime::UnixEpoch());
}

TEST(DateTime, OrdersByTime) {
  EXPECT_LT(DateTime::FromUnixSeconds(10), DateTime::FromUnixSeconds(11));
  EXPECT_EQ(DateTime::FromUnixSeconds(10), DateTime{DateTime::UNIX_EPOCH_TICKS + 100'000'000});
}

}  // namespace
}  // namespace drovanel
