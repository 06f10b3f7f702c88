/*
 * Tests the banner that shows queued notifications one at a time, and the fade screen. Each
 * context is hosted without its template, so no animation runs and the tests report its end
 * themselves by calling OnHideAnimOver or OnAnimOver. A notification thus moves from shown,
 * through hiding after 4 s, to the next in the queue or to a disabled banner.
 */
#include "meta/NotificationContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meta/FadeContext.h"
#include "meta/MetaFixture.h"

namespace drovanel {
namespace {

class NotificationContextTest : public testing::MetaFixture {
 protected:
  NotificationContext* Banner() { return Host<NotificationContext>("NotificationContext", "Banner"); }
};

TEST_F(NotificationContextTest, RequestsShowOneAfterAnotherEachFourSecondsAndItsOutAnimation) {
  NotificationContext* banner = Banner();
  ASSERT_TRUE(banner);
  int pressed = 0;
  EXPECT_TRUE(PostNotification("FirstKey", "icons/Stone", "OpenInteractKey", [&] { ++pressed; }));
  PostNotification("SecondKey");
  PostNotification("ThirdKey");
  EXPECT_TRUE(banner->IsEnabled());
  EXPECT_TRUE(banner->IsVisible());
  EXPECT_EQ(banner->TextKey(), "FirstKey");
  EXPECT_TRUE(banner->IconVisible());
  EXPECT_EQ(banner->Icon().path, "icons/Stone");
  EXPECT_TRUE(banner->HasAction());
  EXPECT_EQ(banner->ActionKey(), "OpenInteractKey");
  // The notification on screen is not counted, so three requests leave two.
  EXPECT_EQ(banner->Queued(), 2u);

  banner->ButtonActionCmd();
  EXPECT_EQ(pressed, 1);
  // 39 frames of 0.1 s stay just short of the 4 s, and the two frames after them reach 4.1 s.
  Seconds(3.9);
  EXPECT_TRUE(banner->IsVisible()) << "the button does not shorten the 4 s";
  Seconds(0.2);
  EXPECT_FALSE(banner->IsVisible());
  EXPECT_TRUE(banner->IsHiding());
  // However long it takes, time alone does not bring up the second text.
  Seconds(10);
  EXPECT_EQ(banner->TextKey(), "FirstKey") << "the next waits for the out-animation";

  banner->OnHideAnimOver();
  EXPECT_TRUE(banner->IsVisible());
  EXPECT_EQ(banner->TextKey(), "SecondKey");
  EXPECT_FALSE(banner->IconVisible());
  EXPECT_FALSE(banner->HasAction());
  Seconds(4.1);
  banner->OnHideAnimOver();
  EXPECT_EQ(banner->TextKey(), "ThirdKey");
  Seconds(4.1);
  banner->OnHideAnimOver();
  EXPECT_FALSE(banner->IsEnabled()) << "the banner goes once the queue is empty";
}

TEST_F(NotificationContextTest, ARequestWhileTheBannerAnimatesOutWaits) {
  NotificationContext* banner = Banner();
  ASSERT_TRUE(banner);
  banner->ShowNotification("FirstKey", "", "", {});
  Seconds(4.1);
  // At 4.1 s the first banner is hiding. Its text must stay until the animation ends, or it would
  // change while still in view.
  banner->ShowNotification("SecondKey", "", "", {});
  EXPECT_EQ(banner->TextKey(), "FirstKey");
  EXPECT_FALSE(banner->IsVisible());
  banner->OnHideAnimOver();
  EXPECT_EQ(banner->TextKey(), "SecondKey");
  EXPECT_TRUE(banner->IsVisible());
}

TEST_F(NotificationContextTest, TheEndOfTheInAnimationDoesNotHideTheBanner) {
  NotificationContext* banner = Banner();
  ASSERT_TRUE(banner);
  banner->ShowNotification("FirstKey", "", "", {});
  // The same callback also arrives when the banner has finished coming in. It is then still
  // visible, so the call must change nothing.
  banner->OnHideAnimOver();
  EXPECT_TRUE(banner->IsEnabled());
  EXPECT_TRUE(banner->IsVisible());
}

TEST_F(NotificationContextTest, TheLastBuiltBannerIsTheOneThatIsReached) {
  NotificationContext* first = Banner();
  NotificationContext* second = Banner();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(NotificationContext::I(), second);
  PostNotification("Key");
  EXPECT_EQ(second->TextKey(), "Key");
  EXPECT_EQ(first->TextKey(), "");
  DestroyLastScreen();
  // Reach does not fall back to the first banner, although that one still exists.
  EXPECT_EQ(NotificationContext::I(), nullptr);
  EXPECT_FALSE(PostNotification("Key")) << "a gone banner is no longer reached";
}

TEST_F(NotificationContextTest, FadeShowsHidesAndDeactivatesAfterItsAnimation) {
  FadeContext* fade = Host<FadeContext>("FadeContext", "Fade");
  ASSERT_TRUE(fade);
  EXPECT_EQ(FadeContext::I(), fade);
  EXPECT_FALSE(fade->IsEnabled());
  EXPECT_TRUE(fade->IsHidden());
  fade->FadeIn();
  // One callback serves both directions; only after FadeOut does it disable the screen.
  fade->OnAnimOver();
  EXPECT_TRUE(fade->IsEnabled()) << "the end of the fade-in leaves it showing";
  fade->FadeOut();
  EXPECT_TRUE(fade->IsEnabled());
  fade->OnAnimOver();
  EXPECT_FALSE(fade->IsEnabled());
  FadeContext* second = Host<FadeContext>("FadeContext", "Fade2");
  EXPECT_EQ(FadeContext::I(), second);
}

}  // namespace
}  // namespace drovanel
