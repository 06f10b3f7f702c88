#include "storage/OfflineClock.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/time/Clock.h"
#include "storage/DateTime.h"
#include "storage/LocalStorage.h"
#include "storage/PrefsStorage.h"

namespace drovanel {
namespace {

constexpr double T0 = 1'800'000'000;  // a UTC time in seconds since 1970
int64_t Ticks(double unixSeconds) { return DateTime::FromUnixSeconds(unixSeconds).Ticks; }

class OfflineClockTest : public ::testing::Test {
 protected:
  OfflineClockTest() {
    LocalStorage::SetBackend(PrefsStorage::InMemory());
    _clock.SetUtcSource([this] { return _now; });
  }
  ~OfflineClockTest() override { LocalStorage::SetBackend(nullptr); }
  double _now = T0;
  Clock _clock;
  OfflineClock _offline{_clock};
};

TEST_F(OfflineClockTest, CreditsTheTimeSinceAStampUpToTheCap) {
  const int64_t stamp = _offline.NowTicks();
  _now = T0 + 600;
  EXPECT_DOUBLE_EQ(_offline.ElapsedSince(stamp), 600);
  _now = T0 + 30 * 24 * 3600.0;
  EXPECT_DOUBLE_EQ(_offline.ElapsedSince(stamp), OfflineClock::DEFAULT_MAX_SECONDS);
  EXPECT_DOUBLE_EQ(_offline.ElapsedSince(stamp, 3600), 3600);
  // A cap that is no cap falls back to the default.
  EXPECT_DOUBLE_EQ(_offline.ElapsedSince(stamp, 0), OfflineClock::DEFAULT_MAX_SECONDS);
  EXPECT_DOUBLE_EQ(_offline.ElapsedSince(stamp, -5), OfflineClock::DEFAULT_MAX_SECONDS);
}

TEST_F(OfflineClockTest, NeverStampedOrFutureStampsCreditNothing) {
  EXPECT_EQ(_offline.ElapsedSince(0), 0);
  EXPECT_EQ(_offline.ElapsedSince(-1), 0);
  EXPECT_EQ(_offline.ElapsedSince(Ticks(T0 + 3600)), 0);
}

// A station saved at T0 + 100; the player then plays with the device's clock set in turn to the
// given times, the station taking its catch-up and a new stamp at each. The credits must add up to
// no more than the real time that passed beyond the latest time seen.
struct ClockWalk {
  const char* name;
  std::vector<double> times;  // offsets from T0, one start of the game each
  std::vector<double> credited;
};

const ClockWalk WALKS[] = {
    {"plain days", {100, 700, 1300}, {0, 600, 600}},
    {"turned back pays nothing until the clock has passed the latest time", {1000, 400, 900, 1600}, {0, 0, 0, 600}},
    {"forward then back then forward again pays the jump once", {100, 5000, 200, 5000, 5100}, {0, 4900, 0, 0, 100}},
};

class OfflineClockWalkTest : public OfflineClockTest, public ::testing::WithParamInterface<ClockWalk> {};

TEST_P(OfflineClockWalkTest, PaysEachIntervalAtMostOnce) {
  const ClockWalk& walk = GetParam();
  int64_t stamp = 0;
  for (size_t i = 0; i < walk.times.size(); ++i) {
    _now = T0 + walk.times[i];
    EXPECT_NEAR(_offline.ElapsedSince(stamp), walk.credited[i], 1e-3) << "start " << i;
    stamp = _offline.NowTicks();
  }
}

INSTANTIATE_TEST_SUITE_P(Walks, OfflineClockWalkTest, ::testing::ValuesIn(WALKS), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
}  // namespace drovanel
