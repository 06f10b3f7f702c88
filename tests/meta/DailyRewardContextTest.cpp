/*
 * Checks the daily calendar: which day it offers, when it opens, and that a day is paid once. A
 * test writes the last claim with StoreClaim() or moves the wall clock with SetUtc(), and then
 * hosts a screen with Calendar(), which runs it past its first check; the check reads the stored
 * time and index and decides on the day. A claim, plain or doubled through FakeAds, raises the
 * static reward event, and the fixture notes it in `claims`. LocalStorage carries the streak from
 * one screen to the next, so tests destroy a screen before they host another.
 */
#include "meta/DailyRewardContext.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "meta/MetaFixture.h"
#include "storage/OfflineClock.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::FakeAds;

class DailyRewardContextTest : public testing::MetaFixture {
 protected:
  DailyRewardContextTest() {
    // The lambda captures the fixture while the event is static, so the destructor has to remove
    // it by the id kept here; otherwise the next test's claims would be written into a dead
    // fixture.
    _listener = DailyRewardContext::OnDailyRewardClaimed().Add(
        [this](const std::string& name, int32_t count) { claims.emplace_back(name, count); });
  }
  ~DailyRewardContextTest() override { DailyRewardContext::OnDailyRewardClaimed().Remove(_listener); }

  // A calendar screen, run past its first check.
  DailyRewardContext* Calendar() {
    // Returns the screen after 2.5 s, when the first check has already made its decision. Stored
    // values, the clock and FakeAds::loaded must be set before the call.
    DailyRewardContext* calendar = Host<DailyRewardContext>("DailyRewardContext", "DailyReward");
    Seconds(2.5);
    return calendar;
  }
  // Writes the two values a real claim leaves behind: the UTC time in ticks and the zero-based
  // index of the day taken.
  static void StoreClaim(double utcSeconds, int32_t index) {
    LocalStorage::SetLong(DailyRewardContext::LAST_CLAIM_TIME_KEY, Ticks(utcSeconds));
    LocalStorage::SetInt(DailyRewardContext::LAST_INDEX_KEY, index);
  }
  static std::vector<bool> Claimed(const DailyRewardContext& calendar) {
    std::vector<bool> out;
    for (size_t i = 0; i < calendar.RewardItems().Count(); ++i)
      out.push_back(calendar.RewardItems().At(i)->IsClaimed());
    return out;
  }

  // Item name and count of each claim, in the order they were raised.
  std::vector<std::pair<std::string, int32_t>> claims;

 private:
  RewardEvent::ListenerId _listener = 0;
};

// The tiles are there right after hosting, before the first check, while the calendar is still
// closed. Indices start at 0 and the labels at 1, so index 3 reads "Day4".
TEST_F(DailyRewardContextTest, TilesShowEveryDayOfTheCalendar) {
  DailyRewardContext* calendar = Host<DailyRewardContext>("DailyRewardContext");
  ASSERT_TRUE(calendar);
  ASSERT_EQ(calendar->RewardItems().Count(), 4u);
  const RewardItemContext& first = *calendar->RewardItems().At(0);
  EXPECT_EQ(first.DayKey(), "Day1");
  EXPECT_EQ(first.Count(), "x5");
  EXPECT_EQ(first.Icon().path, "icons/Stone");
  EXPECT_EQ(first.Id, "Stone");
  EXPECT_EQ(calendar->RewardItems().At(3)->DayKey(), "Day4");
  EXPECT_FALSE(calendar->IsEnabled());
}

// The streak as the stored claim leaves it: which day is on offer, the days shown as taken, and
// what the check stores at once.
struct StreakCase {
  const char* name;
  bool stored;
  double hoursAgo;
  int32_t lastIndex;
  int32_t offered;  // -1: the calendar stays closed
  std::vector<bool> claimed;
  // The test reads the index with -1 as the default, so -1 here means either that nothing is
  // stored or that the streak was reset.
  int32_t storedIndexAfterCheck;
  bool logsError;
};

class DailyRewardStreakTest : public DailyRewardContextTest, public ::testing::WithParamInterface<StreakCase> {};

// Example: a claim 30 h ago with last index 2 offers index 3, shows tiles 0 to 2 as taken and
// leaves the stored index at 2, since the check alone does not claim the day. A closed calendar
// has no day on offer, so its tiles are not compared.
TEST_P(DailyRewardStreakTest, OffersTheDayTheStoredClaimLeads) {
  const StreakCase& c = GetParam();
  if (c.stored) StoreClaim(T0 - c.hoursAgo * HOUR, c.lastIndex);
  testing::LogCapture log;
  DailyRewardContext* calendar = Calendar();
  ASSERT_TRUE(calendar);
  if (c.offered < 0) {
    EXPECT_FALSE(calendar->IsEnabled());
    EXPECT_FALSE(calendar->IsActive());
  } else {
    EXPECT_TRUE(calendar->IsEnabled());
    EXPECT_TRUE(calendar->IsOpened());
    EXPECT_EQ(calendar->CurrentIndex(), c.offered);
    EXPECT_TRUE(calendar->RewardItems().At(static_cast<size_t>(c.offered))->IsCurrent());
    EXPECT_EQ(Claimed(*calendar), c.claimed);
  }
  EXPECT_EQ(LocalStorage::GetInt(DailyRewardContext::LAST_INDEX_KEY, -1), c.storedIndexAfterCheck);
  EXPECT_EQ(log.Count(Console::Level::Error), c.logsError ? 1u : 0u);
}

// The cases bracket the window in which a streak goes on: 23.99 h after a claim is too early, 25 h
// and 30 h lead on, 50 h is too late. A streak that ends, is complete or has an index outside the
// calendar goes back to day 1, and the check stores -1 at once; an impossible index is also logged
// as an error. The lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, DailyRewardStreakTest,
    ::testing::Values(
        StreakCase{"FirstRunOffersDay1", false, 0, 0, 0, {false, false, false, false}, -1, false},
        StreakCase{"ThirtyHoursAfterDay3OffersDay4", true, 30, 2, 3, {true, true, true, false}, 2, false},
        StreakCase{"FiftyHoursAfterDay2RestartsTheStreak", true, 50, 1, 0, {false, false, false, false}, -1, false},
        StreakCase{"TenHoursAfterAClaimOffersNothing", true, 10, 1, -1, {}, 1, false},
        StreakCase{"AlmostADayOffersNothing", true, 23.99, 0, -1, {}, 0, false},
        StreakCase{"AfterTheLastDayDay1Again", true, 25, 3, 0, {false, false, false, false}, -1, false},
        StreakCase{"StoredIndexPastTheCalendarRestarts", true, 30, 9, 0, {false, false, false, false}, -1, true},
        StreakCase{"StoredIndexBelowMinusOneRestarts", true, 30, -7, 0, {false, false, false, false}, -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyRewardContextTest, ClaimStoresTheDayAndPaysItOnce) {
  StoreClaim(T0 - 30 * HOUR, 0);
  DailyRewardContext* calendar = Calendar();
  ASSERT_TRUE(calendar && calendar->IsActive());
  calendar->ClaimCmd();
  // The second command comes while the calendar is still open for its last two seconds, so it is
  // the claim already made that has to stop it, not a closed window.
  calendar->ClaimCmd();
  EXPECT_EQ(claims, (std::vector<std::pair<std::string, int32_t>>{{"Meat", 2}}));
  EXPECT_TRUE(calendar->RewardItems().At(1)->WasClaimed());
  EXPECT_EQ(LocalStorage::GetInt(DailyRewardContext::LAST_INDEX_KEY, -1), 1);
  // Exactly T0, although 2.5 s of frames have passed: the wall clock in these tests does not move
  // with the frames.
  EXPECT_EQ(LocalStorage::GetLong(DailyRewardContext::LAST_CLAIM_TIME_KEY, 0), Ticks(T0));
  // It closes 2 s later; the screen's animation then reports its end.
  Seconds(1.9);
  EXPECT_TRUE(calendar->IsOpened());
  Seconds(0.2);
  EXPECT_FALSE(calendar->IsOpened());
  EXPECT_TRUE(calendar->IsEnabled());
  calendar->OnAnimOver();
  EXPECT_FALSE(calendar->IsEnabled());
}

TEST_F(DailyRewardContextTest, DoubledClaimShowsAndPaysTwiceTheCount) {
  DailyRewardContext* calendar = Calendar();
  ASSERT_TRUE(calendar && calendar->IsActive());
  // The command merely asks for the video; nothing is paid until it is answered with success. Then
  // 5 becomes 10, and the tile shows the same count as the event pays.
  calendar->DoubleCmd();
  ASSERT_EQ(FakeAds::pending.size(), 1u);
  EXPECT_EQ(FakeAds::pending.front().tag, "DailyReward");
  EXPECT_TRUE(claims.empty());
  FakeAds::Answer(true);
  EXPECT_EQ(calendar->RewardItems().At(0)->Count(), "x10");
  EXPECT_EQ(claims, (std::vector<std::pair<std::string, int32_t>>{{"Stone", 10}}));
}

// Doubling is asked for twice and the plain claim is made before either answer comes. Both late
// answers must find the day already taken, or the player would get 10 or 20 Stone on top of the 5.
TEST_F(DailyRewardContextTest, AVideoThatEndsAfterThePlainClaimPaysNothingMore) {
  DailyRewardContext* calendar = Calendar();
  ASSERT_TRUE(calendar);
  calendar->DoubleCmd();
  calendar->DoubleCmd();
  calendar->ClaimCmd();
  FakeAds::Answer(true);
  FakeAds::Answer(true);
  EXPECT_EQ(claims, (std::vector<std::pair<std::string, int32_t>>{{"Stone", 5}}));
  EXPECT_EQ(calendar->RewardItems().At(0)->Count(), "x5");
}

TEST_F(DailyRewardContextTest, FailedVideoShowsTheErrorForItsTimeRestartedByEachFailure) {
  DailyRewardContext* calendar = Calendar();
  ASSERT_TRUE(calendar);
  calendar->DoubleCmd();
  FakeAds::Answer(false);
  EXPECT_TRUE(calendar->ShowError());
  // The first failure would hide the error at 2.5 s. The second comes at 2 s and moves that to 4.5
  // s, so the error is still up at 4 s and gone at 4.6 s.
  Seconds(2);
  calendar->DoubleCmd();
  FakeAds::Answer(false);
  Seconds(2);
  EXPECT_TRUE(calendar->ShowError()) << "the second failure starts the 2.5 s again";
  Seconds(0.6);
  EXPECT_FALSE(calendar->ShowError());
  EXPECT_TRUE(calendar->IsActive()) << "the day stays on offer";
  calendar->ClaimCmd();
  EXPECT_EQ(claims.size(), 1u);
}

TEST_F(DailyRewardContextTest, OpensOnlyOnceAVideoIsLoaded) {
  FakeAds::loaded = false;
  DailyRewardContext* calendar = Calendar();
  ASSERT_TRUE(calendar);
  // The check is not given up after the first attempt: it repeats, and often enough that the
  // calendar opens within 1.1 s of a video being loaded.
  Seconds(10);
  EXPECT_FALSE(calendar->IsEnabled());
  FakeAds::loaded = true;
  Seconds(1.1);
  EXPECT_TRUE(calendar->IsEnabled());
}

TEST_F(DailyRewardContextTest, StaysClosedWhileTheTutorialIsToComeAndOpensOnceItEnded) {
  RpgData::SetShowTutorial(true);
  DailyRewardContext* calendar = Calendar();
  ASSERT_TRUE(calendar);
  Seconds(5);
  EXPECT_FALSE(calendar->IsEnabled());
  // A command that reaches the calendar while it is closed must pay nothing.
  calendar->ClaimCmd();
  EXPECT_TRUE(claims.empty());

  RpgData::SetShowTutorial(false);  // the tutorial ended on this island
  // The end of the tutorial may be noticed up to one poll interval late, and the delay before the
  // first check follows after that; the half second is slack.
  Seconds(DailyRewardContext::POLL_INTERVAL + DailyRewardContext::FIRST_CHECK_DELAY + 0.5f);
  EXPECT_TRUE(calendar->IsEnabled());
  EXPECT_EQ(calendar->CurrentIndex(), 0);
  calendar->ClaimCmd();
  EXPECT_EQ(claims.size(), 1u);
}

TEST_F(DailyRewardContextTest, ClosingWithoutClaimLeavesTheDayForTheNextScreen) {
  // 50 h break the streak, so the check stores the reset index but leaves the claim time as it
  // was. Closing without a claim must not touch either, and the next screen therefore offers day 1
  // again instead of going on from index 2.
  StoreClaim(T0 - 50 * HOUR, 2);
  DailyRewardContext* calendar = Calendar();
  ASSERT_TRUE(calendar);
  calendar->CloseWindow();
  calendar->OnAnimOver();
  EXPECT_FALSE(calendar->IsEnabled());
  EXPECT_EQ(LocalStorage::GetLong(DailyRewardContext::LAST_CLAIM_TIME_KEY, 0), Ticks(T0 - 50 * HOUR));
  DestroyLastScreen();
  DailyRewardContext* next = Calendar();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->CurrentIndex(), 0) << "the broken streak was stored at the first check";
}

// The clock turned back after a claim pays nothing until real time passes the latest time seen;
// turned forward, claimed, and back again, it pays the forward day once only.
TEST_F(DailyRewardContextTest, TurningTheClockBackPaysNothingTwice) {
  DailyRewardContext* calendar = Calendar();
  ASSERT_TRUE(calendar);
  calendar->ClaimCmd();
  DestroyLastScreen();

  SetUtc(T0 - 72 * HOUR);
  DailyRewardContext* back = Calendar();
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->IsEnabled()) << "a clock three days back must not offer a day";
  DestroyLastScreen();

  // 25 h after the first claim the second day is due, and this claim also moves the latest time
  // seen to T0 + 25 h.
  SetUtc(T0 + 25 * HOUR);
  DailyRewardContext* forward = Calendar();
  ASSERT_TRUE(forward && forward->IsActive());
  EXPECT_EQ(forward->CurrentIndex(), 1);
  forward->ClaimCmd();
  DestroyLastScreen();

  // The first two times lie before that latest time. The other two lie after it, but just 0.5 h
  // and 23 h after the second claim, which is less than a day.
  for (double hours : {1.0, 24.5, 25.5, 48.0}) {
    SetUtc(T0 + hours * HOUR);
    DailyRewardContext* again = Calendar();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->IsEnabled()) << "at +" << hours << " h";
    DestroyLastScreen();
  }
  // 49.5 h is 24.5 h after the claim at 25 h, so the third day, index 2, is due.
  SetUtc(T0 + 49.5 * HOUR);
  DailyRewardContext* nextDay = Calendar();
  ASSERT_TRUE(nextDay);
  EXPECT_EQ(nextDay->CurrentIndex(), 2);
  EXPECT_EQ(claims.size(), 2u);
}

TEST_F(DailyRewardContextTest, AClaimTimeAfterTheLatestTimeSeenIsResetOnceAndPaysNothing) {
  // The claim lies 500 h ahead of the latest time seen. Left alone it would block the calendar for
  // weeks, so the check pulls it back to T0, keeps the index and offers nothing. A day's wait
  // counted from T0 then leads on: at 24.5 h index 2 is offered, with no further error.
  StoreClaim(T0 + 500 * HOUR, 1);
  LocalStorage::SetLong(OfflineClock::HIGH_WATER_KEY, Ticks(T0));
  testing::LogCapture log;
  DailyRewardContext* calendar = Calendar();
  ASSERT_TRUE(calendar);
  EXPECT_FALSE(calendar->IsEnabled());
  EXPECT_EQ(log.CountContaining("lastDailyRewardClaimTime"), 1u);
  EXPECT_EQ(LocalStorage::GetLong(DailyRewardContext::LAST_CLAIM_TIME_KEY, 0), Ticks(T0));
  DestroyLastScreen();
  SetUtc(T0 + 24.5 * HOUR);
  log.Clear();
  DailyRewardContext* later = Calendar();
  ASSERT_TRUE(later);
  EXPECT_EQ(later->CurrentIndex(), 2);
  EXPECT_EQ(log.Count(Console::Level::Error), 0u);
}

TEST_F(DailyRewardContextTest, AnEmptyCalendarIsReportedAndNeverOpens) {
  // Written before the screen is hosted, which is when it reads its content.
  WriteContent("DailyRewardData.json", R"({"DailyRewards": []})");
  testing::LogCapture log;
  DailyRewardContext* calendar = Calendar();
  ASSERT_TRUE(calendar);
  // The further seconds give the repeated check time to run again, and the problem must still be
  // logged once. Both commands have no day to work on and must neither pay nor ask for a video.
  Seconds(5);
  EXPECT_FALSE(calendar->IsEnabled());
  calendar->ClaimCmd();
  calendar->DoubleCmd();
  EXPECT_TRUE(claims.empty());
  EXPECT_TRUE(FakeAds::pending.empty());
  EXPECT_EQ(log.CountContaining("DailyRewardData"), 1u);
}

}  // namespace
}  // namespace drovanel
