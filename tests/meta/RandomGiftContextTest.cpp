/*
 * Tests the gift that drops at intervals: its countdown, the three rewards it offers, the tap that
 * opens its window, and the rewarded video that pays one of them out. The context reads its table
 * and the stored time when it is hosted, so a test writes both before calling Gift(). Time is
 * stepped by hand, videos are answered through FakeAds, and rewards given arrive in `gifts`
 * through a listener.
 */
#include "meta/RandomGiftContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/RandomBits.h"
#include "meta/MetaFixture.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::FakeAds;

class RandomGiftContextTest : public testing::MetaFixture {
 protected:
  RandomGiftContextTest() {
    // A fixed seed makes the draws the same on each run.
    SeedGameRandom(world.GetWorld(), 7);
    _listener = RandomGiftContext::OnGetReward().Add(
        [this](const std::string& name, int32_t count) { gifts.emplace_back(name, count); });
  }
  // The listener captures this fixture, so it must be removed before the fixture is gone.
  ~RandomGiftContextTest() override { RandomGiftContext::OnGetReward().Remove(_listener); }

  RandomGiftContext* Gift() { return Host<RandomGiftContext>("RandomGiftContext", "RandomGift"); }
  static std::vector<int32_t> Counts(const RandomGiftContext& gift) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < gift.RewardItems().Count(); ++i) out.push_back(gift.RewardItems().At(i)->IntCount);
    return out;
  }

  std::vector<std::pair<std::string, int32_t>> gifts;

 private:
  RewardEvent::ListenerId _listener = 0;
};

TEST_F(RandomGiftContextTest, TheFirstGiftDropsAfterAFullIntervalAndStoresTheNext) {
  RandomGiftContext* gift = Gift();
  ASSERT_TRUE(gift);
  // The 5 minutes are 300 s. The countdown shows 299 at once and 0 after 299 s, and the gift drops
  // one step later, at 300 s.
  Seconds(299);
  EXPECT_FALSE(gift->IsEnabled());
  Seconds(1.5);
  EXPECT_TRUE(gift->IsEnabled());
  EXPECT_TRUE(gift->IsGiftVisible());
  EXPECT_TRUE(gift->IsGiftFalling());
  EXPECT_EQ(gift->RewardItems().Count(), 3u);
  EXPECT_FLOAT_EQ(LocalStorage::GetFloat(RandomGiftContext::TIME_LEFT_KEY, -1), 300.f);
}

TEST_F(RandomGiftContextTest, TheCountdownGoesOnFromWhatTheLastScreenLeft) {
  Gift();
  // Between two steps of the countdown: 299 less 179 whole seconds leaves the 120 stored when the
  // screen is destroyed.
  Seconds(179.5);
  DestroyLastScreen();
  EXPECT_FLOAT_EQ(LocalStorage::GetFloat(RandomGiftContext::TIME_LEFT_KEY, -1), 120.f);
  RandomGiftContext* next = Gift();
  ASSERT_TRUE(next);
  EXPECT_FLOAT_EQ(next->TimeLeft(), 119.f) << "the first step of the countdown runs at once";
  // The count has reached 0 at 119 s, but the drop comes with the next step, at 120 s.
  Seconds(119.5);
  EXPECT_FALSE(next->IsEnabled());
  Seconds(1);
  EXPECT_TRUE(next->IsEnabled());
}

// A stored value the countdown can't use starts a full interval: 0 by definition, the rest as
// bad input, logged once.
struct StoredTimeCase {
  // Becomes part of the test's name, so only letters, digits and underscores will do.
  const char* name;
  float stored;
  bool logsError;
};
class RandomGiftStoredTimeTest : public RandomGiftContextTest, public ::testing::WithParamInterface<StoredTimeCase> {};

TEST_P(RandomGiftStoredTimeTest, StartsAFullInterval) {
  // Has to be stored before the context is hosted, which is when it is read.
  LocalStorage::SetFloat(RandomGiftContext::TIME_LEFT_KEY, GetParam().stored);
  testing::LogCapture log;
  RandomGiftContext* gift = Gift();
  ASSERT_TRUE(gift);
  // The full 300 s less the step that runs at once.
  EXPECT_FLOAT_EQ(gift->TimeLeft(), 299.f);
  EXPECT_EQ(log.CountContaining("randomGiftTimeLeft"), GetParam().logsError ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomGiftStoredTimeTest,
                         ::testing::Values(StoredTimeCase{"Zero", 0, false}, StoredTimeCase{"Negative", -5, true},
                                           StoredTimeCase{"PastTheInterval", 99999, true},
                                           StoredTimeCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RandomGiftContextTest, CandidatesAreThreeNeighboursOfThePoolWrappingAtItsEnd) {
  RandomGiftContext* gift = Gift();
  ASSERT_TRUE(gift);
  std::vector<bool> startsSeen(5, false);
  // Five starts in 40 draws: with even odds, the chance of missing one is below 0.1 %, and the
  // fixed seed keeps the outcome from varying.
  for (int i = 0; i < 40; ++i) {
    gift->ShowGift();
    const std::vector<int32_t> counts = Counts(*gift);
    ASSERT_EQ(counts.size(), 3u);
    // The pool's counts are 1..5 in order: neighbours wrap from 5 to 1.
    const int32_t start = counts[0];
    // Counts tell the entries apart where ids can't, as Stone is in the pool twice. A start of 4
    // gives 4, 5, 1 and a start of 5 gives 5, 1, 2.
    EXPECT_EQ(counts[1], start % 5 + 1);
    EXPECT_EQ(counts[2], (start + 1) % 5 + 1);
    startsSeen[static_cast<size_t>(start - 1)] = true;
  }
  EXPECT_EQ(startsSeen, std::vector<bool>(5, true)) << "every start index is drawn";
}

TEST_F(RandomGiftContextTest, APoolOfOneOffersItThreeTimesAndGivesIt) {
  // Replaces the fixture's table. With a single entry, wrapping leads back to it each time, so the
  // reward is known whatever is drawn.
  WriteContent("RandomGiftData.json", R"({"IntervalInMinutes": 1, "Items": [{"Id": "Meat", "Count": 4}]})");
  RandomGiftContext* gift = Gift();
  ASSERT_TRUE(gift);
  gift->ShowGift();
  EXPECT_EQ(Counts(*gift), (std::vector<int32_t>{4, 4, 4}));
  gift->GiftClickCommand();
  gift->OpenGiftCmd();
  ASSERT_EQ(FakeAds::pending.size(), 1u);
  EXPECT_EQ(FakeAds::pending.front().tag, "RandomGift");
  FakeAds::Answer(true);
  EXPECT_EQ(gifts, (std::vector<std::pair<std::string, int32_t>>{{"Meat", 4}}));
}

TEST_F(RandomGiftContextTest, TappedReceivedAndClosed) {
  RandomGiftContext* gift = Gift();
  ASSERT_TRUE(gift);
  gift->ShowGift();
  gift->GiftClickCommand();
  EXPECT_TRUE(gift->IsOpened());
  EXPECT_TRUE(gift->BgVisible());
  EXPECT_FALSE(gift->IsGiftVisible());
  EXPECT_FALSE(gift->IsGiftFalling());
  const std::vector<int32_t> offered = Counts(*gift);
  gift->OpenGiftCmd();
  // A second press before the video is answered. If it queued no request, the second Answer below
  // finds none and does nothing; either way just one gift may arrive.
  gift->OpenGiftCmd();
  FakeAds::Answer(true);
  FakeAds::Answer(true);
  ASSERT_EQ(gifts.size(), 1u) << "one window gives one gift";
  EXPECT_NE(std::find(offered.begin(), offered.end(), gifts[0].second), offered.end());
  EXPECT_FALSE(gift->IsOpened());
  EXPECT_TRUE(gift->IsEnabled());
  // The layer stays enabled after the reward so the closing animation can play, and this call
  // reports its end.
  gift->AnimOverCmd();
  EXPECT_FALSE(gift->IsEnabled());
  EXPECT_FALSE(gift->BgVisible());
}

TEST_F(RandomGiftContextTest, AGiftThatFallsAwayGivesNothing) {
  RandomGiftContext* gift = Gift();
  ASSERT_TRUE(gift);
  gift->ShowGift();
  gift->OnGiftOverCmd();
  EXPECT_FALSE(gift->IsEnabled());
  EXPECT_FALSE(gift->IsGiftVisible());
  EXPECT_TRUE(gifts.empty());
}

TEST_F(RandomGiftContextTest, AFailedVideoShowsTheErrorForThreeSecondsAndTheWindowStays) {
  RandomGiftContext* gift = Gift();
  ASSERT_TRUE(gift);
  gift->ShowGift();
  gift->GiftClickCommand();
  gift->OpenGiftCmd();
  FakeAds::Answer(false);
  EXPECT_TRUE(gift->IsError());
  // The error shows for 3 s: it is still there at 2.9 s and gone at 3.1 s.
  Seconds(2.9);
  EXPECT_TRUE(gift->IsError());
  Seconds(0.2);
  EXPECT_FALSE(gift->IsError());
  EXPECT_TRUE(gift->IsOpened());
}

TEST_F(RandomGiftContextTest, ANewGiftWhileTheWindowIsOpenReplacesTheCandidates) {
  RandomGiftContext* gift = Gift();
  ASSERT_TRUE(gift);
  gift->ShowGift();
  gift->GiftClickCommand();
  // Only the offer changes: the open window must survive a new drop.
  gift->ShowGift();
  EXPECT_EQ(gift->RewardItems().Count(), 3u);
  EXPECT_TRUE(gift->IsEnabled());
  EXPECT_TRUE(gift->IsOpened());
}

TEST_F(RandomGiftContextTest, AnIntervalOfZeroTurnsTheGiftOff) {
  WriteContent("RandomGiftData.json", R"({"IntervalInMinutes": 0, "Items": [{"Id": "Meat", "Count": 4}]})");
  testing::LogCapture log;
  RandomGiftContext* gift = Gift();
  ASSERT_TRUE(gift);
  // Well past the 300 s after which the fixture's own table would have dropped a gift.
  Seconds(400);
  EXPECT_FALSE(gift->IsEnabled());
  EXPECT_EQ(log.CountContaining("Please set gift interval"), 1u);
  DestroyLastScreen();
  // With no countdown running, closing the screen must not store a time for the next one to pick
  // up.
  EXPECT_FALSE(LocalStorage::HasKey(RandomGiftContext::TIME_LEFT_KEY));
}

}  // namespace
}  // namespace drovanel
