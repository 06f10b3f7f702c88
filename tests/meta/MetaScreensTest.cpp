// The game's own meta-game templates against their contexts: every name they bind to exists, and
// the screens' animations hand their ends back to the contexts (the banner goes, the calendar
// shuts) as they would on the island.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppModel.h"
#include "core/INotificationBanner.h"
#include "meta/DailyRewardContext.h"
#include "meta/MetaFixture.h"
#include "meta/NotificationContext.h"
#include "meta/RandomGiftContext.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/binding/Bindings.h"
#include "platform/ui/binding/ContextScope.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// Sets up the fake ads as MetaFixture does, but on the game's real content and without an item
// database or a clock of its own. `world` is a member, so it is built before the constructor body
// runs and destroyed after the destructor body: the tests must instantiate the templates
// themselves, once the setup is done.
class MetaScreensTest : public ::testing::Test {
 protected:
  MetaScreensTest() {
    LocalStorage::SetBackend(nullptr);
    AppModel::ResetForTests();
    testing::FakeAds::loaded = true;
    testing::FakeAds::pending.clear();
    AdConfigDto config;
    config.enabledAdsTags = {TagDto{"DailyReward", 1}, TagDto{"RandomGift", 1}};
    config.providersManager = AdProvidersManagerDto{};
    // Must equal the name registered below, since the provider is looked up by it.
    config.providersManager->currentProviderAndroid = "FakeAds";
    AdProviderRegistry registry;
    registry.Register("FakeAds", [](const AdProviderContext&) { return std::make_unique<testing::FakeAds>(); });
    AppModel::ReplaceAdControllerForTests(std::make_unique<AdController>(config, std::move(registry)));
    RpgData::SetShowTutorial(false);
  }
  ~MetaScreensTest() override {
    // Waiting requests hold callbacks into the screens, so they are dropped while the world still
    // exists.
    testing::FakeAds::pending.clear();
    AppModel::ResetForTests();
    LocalStorage::SetBackend(nullptr);
  }
  // Gives null when the screen is missing or has no ContextHost, so callers assert on the result
  // before using it.
  template <class T>
  T* ContextOf(GameObject& root, const std::string& screen) {
    Transform* t = root.GetTransform().Find(screen);
    ContextHost* host = t ? t->Object().GetComponent<ContextHost>() : nullptr;
    return host ? host->ContextAs<T>() : nullptr;
  }
  // Takes a path with slashes, relative to `root`. Objects that are switched off are found too,
  // which the checks for a false ActiveSelf rely on.
  GameObject* Find(GameObject& root, const std::string& path) {
    Transform* t = root.GetTransform().Find(path);
    return t ? &t->Object() : nullptr;
  }

  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
};

TEST_F(MetaScreensTest, TheTemplatesBindOnlyToNamesTheirContextsHave) {
  // Starts before the templates are built, so complaints from their first binding are caught as
  // well.
  testing::LogCapture log;
  GameObject* root = world->Scenes().Instantiate("MetaScreens");
  ASSERT_TRUE(root);
  world.Step(200, 0.02f);
  // The calendar is open (a day is due on a fresh store), so its day tiles are bound too.
  DailyRewardContext* calendar = ContextOf<DailyRewardContext>(*root, "DailyRewardScreen");
  ASSERT_TRUE(calendar && calendar->IsEnabled());
  RandomGiftContext* gift = ContextOf<RandomGiftContext>(*root, "RandomGiftScreen");
  ASSERT_TRUE(gift);
  // The gift is shown and tapped, and the notification below carries an icon and an action, so
  // that the parts hidden by default are put to use too before the log is searched.
  gift->ShowGift();
  gift->GiftClickCommand();
  PostNotification("AddedToInboxKey", "icons/Resources/Stone", "OpenInteractKey", [] {});
  world.Step(5, 0.02f);
  for (const auto& entry : log.Entries()) EXPECT_EQ(entry.text.find("Binding:"), std::string::npos) << entry.text;
}

TEST_F(MetaScreensTest, TheBannersOutAnimationHandsOverAndTheLastOneGoes) {
  GameObject* root = world->Scenes().Instantiate("MetaScreens");
  ASSERT_TRUE(root);
  world.Step();
  NotificationContext* banner = ContextOf<NotificationContext>(*root, "NotificationBanner");
  ASSERT_TRUE(banner);
  PostNotification("AddedToInboxKey");
  PostNotification("FreeChestReadyKey");
  // Half a second in, the first banner is still within its 4 s.
  world.Step(10, 0.05f);
  GameObject* object = Find(*root, "NotificationBanner/Banner");
  ASSERT_TRUE(object);
  EXPECT_TRUE(object->ActiveSelf());
  world.Step(90, 0.05f);  // 4 s shown, then the out-animation
  // Nothing here calls OnHideAnimOver, so the second text can only appear if the template's own
  // animation reports its end. That has to happen by 5 s: 4 s shown plus at most 1 s of animation.
  EXPECT_EQ(banner->TextKey(), "FreeChestReadyKey");
  // Another 5 s cover the second banner's 4 s and its way out.
  world.Step(100, 0.05f);
  EXPECT_FALSE(banner->IsEnabled());
  EXPECT_FALSE(object->ActiveSelf());
}

TEST_F(MetaScreensTest, TheCalendarsButtonClaimsAndItsWindowShutsAfterItsAnimation) {
  GameObject* root = world->Scenes().Instantiate("MetaScreens");
  ASSERT_TRUE(root);
  world.Step(200, 0.02f);
  DailyRewardContext* calendar = ContextOf<DailyRewardContext>(*root, "DailyRewardScreen");
  ASSERT_TRUE(calendar && calendar->IsActive());
  GameObject* claim = Find(*root, "DailyRewardScreen/Window/Panel/Claim");
  ASSERT_TRUE(claim);
  // Goes through the button, so the template's command binding is tested along with the claim.
  ASSERT_TRUE(claim->GetComponent<CommandButton>()->Execute());
  // The index counts from 0, so the first day claimed stores 0; the default of -1 would show that
  // nothing was stored.
  EXPECT_EQ(LocalStorage::GetInt(DailyRewardContext::LAST_INDEX_KEY, -1), 0);
  world.Step(150, 0.02f);
  EXPECT_FALSE(calendar->IsEnabled());
  EXPECT_FALSE(Find(*root, "DailyRewardScreen/Window")->ActiveSelf());
}

TEST_F(MetaScreensTest, AGiftNotCaughtFallsAwayAndACaughtOneStops) {
  GameObject* root = world->Scenes().Instantiate("MetaScreens");
  ASSERT_TRUE(root);
  world.Step();
  RandomGiftContext* gift = ContextOf<RandomGiftContext>(*root, "RandomGiftScreen");
  ASSERT_TRUE(gift);
  gift->ShowGift();
  // Half a second into the fall; the 9 s that follow must be enough to finish it.
  world.Step(5, 0.1f);
  ASSERT_TRUE(Find(*root, "RandomGiftScreen/Layer/Gift")->ActiveSelf());
  world.Step(90, 0.1f);  // the whole fall
  EXPECT_FALSE(gift->IsEnabled()) << "the end of the fall dismisses the gift";
  EXPECT_FALSE(Find(*root, "RandomGiftScreen/Layer")->ActiveSelf());

  gift->ShowGift();
  world.Step(20, 0.1f);
  GameObject* falling = Find(*root, "RandomGiftScreen/Layer/Gift");
  ASSERT_TRUE(falling && falling->ActiveSelf());
  ASSERT_TRUE(falling->GetComponent<CommandButton>()->Execute());
  // Longer than the 9.5 s in which the first gift fell away, so a fall that went on after the
  // catch would have dismissed the layer by now.
  world.Step(120, 0.1f);
  EXPECT_TRUE(gift->IsEnabled()) << "a caught gift's window stays";
  EXPECT_TRUE(gift->IsOpened());
  EXPECT_TRUE(Find(*root, "RandomGiftScreen/Layer/Window")->ActiveInHierarchy());
  gift->CloseWindowCommand();
  // Closing only starts the animation; the layer goes when that ends, within these 2 s.
  world.Step(20, 0.1f);
  EXPECT_FALSE(gift->IsEnabled()) << "the window's closing animation ends the layer";
}

TEST_F(MetaScreensTest, AnOpenWindowFreesTheCursorAndItsClosingLocksItAgain) {
  InputSystem& input = InputSystem::Of(world.GetWorld());
  // Starts from the state of normal play, so that both a freed cursor and a restored one show as a
  // change.
  input.SetCursorLockState(CursorLockMode::Locked);
  input.SetCursorVisible(false);
  GameObject* root = world->Scenes().Instantiate("MetaScreens");
  ASSERT_TRUE(root);
  world.Step(200, 0.02f);
  DailyRewardContext* calendar = ContextOf<DailyRewardContext>(*root, "DailyRewardScreen");
  ASSERT_TRUE(calendar && calendar->IsOpened());
  EXPECT_EQ(input.CursorLockState(), CursorLockMode::None);
  EXPECT_TRUE(input.CursorVisible());
  calendar->CloseWindow();
  // Checked without a step in between: CloseWindow has to restore the cursor within the call
  // itself.
  EXPECT_EQ(input.CursorLockState(), CursorLockMode::Locked);
  EXPECT_FALSE(input.CursorVisible());
}

}  // namespace
}  // namespace drovanel
