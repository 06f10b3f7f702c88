// The window part all stations share: progress, time left and the paid skip.
#include "screens/StationWindow.h"

#include <gtest/gtest.h>

#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "storage/RpgData.h"
#include "testkit/TestWorld.h"
#include "world/ProgressInteractableObject.h"

namespace drovanel {
namespace {

// Builds the window from its content under an 800 by 600 canvas, next to a bare station whose
// values the tests set by hand. The window pointer stays null if instantiation fails, so tests
// assert it before use.
class StationWindowTest : public ::testing::Test {
 protected:
  StationWindowTest() {
    GameObject& canvas = world.Create("Canvas");
    canvas.AddComponent<Canvas>().SetScreenSize({800, 600});
    GameObject* root = world->Scenes().Instantiate("StationWindow", &canvas);
    window = root ? root->GetComponent<StationWindow>() : nullptr;
    world.Step();
  }
  // The path is relative to the window's object and the result of Find is dereferenced unchecked,
  // so pass only parts that exist.
  GameObject& Part(const std::string& path) { return window->Object().GetTransform().Find(path)->Object(); }
  const Label& Timer() { return *Part("Timer").GetComponent<Label>(); }
  float Fill() { return Part("Progress").GetComponent<Image>()->FillAmount(); }
  // Not the opposite of Hidden(): if just one of the two parts is active, both return false, so
  // either check catches a half-switched window.
  bool Running() { return Part("Timer").ActiveSelf() && Part("Skip").ActiveSelf(); }
  bool Hidden() { return !Part("Timer").ActiveSelf() && !Part("Skip").ActiveSelf(); }

  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  ProgressInteractableObject& furnace = world.Create("Furnace").AddComponent<ProgressInteractableObject>();
  StationWindow* window = nullptr;
};

TEST_F(StationWindowTest, FollowsTheJobAndShowsTimerAndSkipOnlyWhileItRuns) {
  ASSERT_NE(window, nullptr);
  window->Open(furnace);
  EXPECT_TRUE(Hidden()) << "idle";
  EXPECT_EQ(Part("Skip/Price").GetComponent<Label>()->Text(), "4") << "the configuration's price to skip";

  furnace.TimeToFinish.Set(125);
  furnace.Progress.Set(0.4f);
  EXPECT_FLOAT_EQ(Fill(), 0.4f);
  EXPECT_TRUE(Running());
  EXPECT_EQ(Timer().Text(), "2 min 5 s");

  furnace.TimeToFinish.Set(30);
  // The time left is still 30 here, so it is the zero progress alone that hides the timer and the
  // skip.
  furnace.Progress.Set(0);  // the bar is emptied before a new job: nothing to skip yet
  EXPECT_TRUE(Hidden());

  window->Close();
  furnace.Progress.Set(0.9f);
  EXPECT_FLOAT_EQ(Fill(), 0.f) << "a closed window follows no station";
}

TEST_F(StationWindowTest, TheSkipButtonPaysThePriceOnce) {
  ASSERT_NE(window, nullptr);
  world.Step();  // the station guards its skip from its first frame
  window->Open(furnace);
  // Nine coins would cover the price of 4 twice, so a double charge would show as 1 instead of 5.
  RpgData::Coins().Set(9);
  int skips = 0;
  furnace.Skip.AddListener([&](int32_t) { ++skips; });
  furnace.TimeToFinish.Set(60);
  furnace.Progress.Set(0.5f);
  Part("Skip").GetComponent<Button>()->OnClick().Invoke();
  EXPECT_EQ(RpgData::Coins().Get(), 5);
  EXPECT_EQ(skips, 1);
}

// Seconds are cut, not rounded: 59.9 gives 59. Minutes are not carried into hours, so 3600 reads
// as 60 minutes, and a negative time is shown as zero.
TEST(StationWindowTimer, SplitsTheSecondsLeftIntoMinutesAndSeconds) {
  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  struct Case {
    float seconds;
    const char* text;
  };
  for (const Case& c :
       {Case{125, "2 min 5 s"}, Case{59.9f, "0 min 59 s"}, Case{3600, "60 min 0 s"}, Case{-3, "0 min 0 s"}})
    EXPECT_EQ(StationWindow::TimerText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace drovanel
