/*
 * Follows a reward from the screen that grants it to the player's inbox. The daily calendar and
 * the random gift raise their reward events, the listener under test puts the item into the shop's
 * inbox, and a banner reports it; the banner's button opens the shop on the inbox through
 * IShopScreen. The advertisement in between is answered by FakeAds, so nothing is delivered before
 * the test calls Answer(true).
 */
#include "meta/DailyEventEventsListener.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/IShopScreen.h"
#include "meta/DailyRewardContext.h"
#include "meta/MetaFixture.h"
#include "meta/NotificationContext.h"
#include "meta/RandomGiftContext.h"

namespace drovanel {
namespace {

using testing::FakeAds;

// Stands in for the shop window and records each category it is asked to open; returning true
// reports that it did open.
class FakeShopScreen : public Component, public IShopScreen {
 public:
  std::vector<ShopCategory> opened;
  bool OpenShop(ShopCategory category) override {
    opened.push_back(category);
    return true;
  }
};

class DailyEventEventsListenerTest : public testing::MetaFixture {
 protected:
  DailyEventEventsListenerTest() {
    GameObject& go = world.Create("Listener");
    listener = &go.AddComponent<DailyEventEventsListener>();
    screen = &go.AddComponent<FakeShopScreen>();
    world->Services().ProvideComponent<IShopScreen>(screen, *screen);
    banner = Host<NotificationContext>("NotificationContext", "Banner");
    world.Step();
  }
  size_t InboxCount() const { return shop->InboxItems().size(); }

  DailyEventEventsListener* listener = nullptr;
  FakeShopScreen* screen = nullptr;
  NotificationContext* banner = nullptr;
};

TEST_F(DailyEventEventsListenerTest, ADoubledDailyRewardLandsInTheInboxWithABannerThatOpensIt) {
  const size_t before = InboxCount();
  DailyRewardContext* calendar = Host<DailyRewardContext>("DailyRewardContext", "Calendar");
  ASSERT_TRUE(calendar && banner);
  Seconds(2.5);
  // Doubling waits for the video, so the item arrives after the answer: the first day's 5 Stone
  // become 10.
  calendar->DoubleCmd();
  FakeAds::Answer(true);
  ASSERT_EQ(InboxCount(), before + 1);
  EXPECT_EQ(shop->InboxItems().back().ItemName, "Stone");
  EXPECT_EQ(shop->InboxItems().back().ItemCount, 10);
  EXPECT_EQ(banner->TextKey(), "AddedToInboxKey");
  EXPECT_EQ(banner->ActionKey(), "OpenInteractKey");
  EXPECT_TRUE(banner->IconVisible());
  banner->ButtonActionCmd();
  EXPECT_EQ(screen->opened, std::vector<ShopCategory>{ShopCategory::Inbox});
}

TEST_F(DailyEventEventsListenerTest, AReceivedGiftLandsInTheInbox) {
  const size_t before = InboxCount();
  RandomGiftContext* gift = Host<RandomGiftContext>("RandomGiftContext", "Gift");
  ASSERT_TRUE(gift);
  gift->ShowGift();
  gift->GiftClickCommand();
  gift->OpenGiftCmd();
  FakeAds::Answer(true);
  ASSERT_EQ(InboxCount(), before + 1);
  EXPECT_EQ(banner->TextKey(), "AddedToInboxKey");
}

// The reward is kept even if the item has no database entry to show it by; what is left out is the
// banner.
TEST_F(DailyEventEventsListenerTest, AnItemTheDatabaseDoesNotKnowGoesToTheInboxWithoutABanner) {
  const size_t before = InboxCount();
  listener->OnGiveReward("Unobtainium", 3);
  EXPECT_EQ(InboxCount(), before + 1);
  EXPECT_FALSE(banner->IsEnabled());
}

// The event is static and outlives the listener, which must therefore unsubscribe when it is
// destroyed. The step completes the destruction before the event is raised.
TEST_F(DailyEventEventsListenerTest, AGoneListenerDeliversNothing) {
  world->Destroy(listener->Object());
  world.Step();
  const size_t before = InboxCount();
  DailyRewardContext::OnDailyRewardClaimed().Raise("Stone", 1);
  EXPECT_EQ(InboxCount(), before);
}

}  // namespace
}  // namespace drovanel
