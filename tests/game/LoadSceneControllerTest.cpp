#include "game/LoadSceneController.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "storage/LocalStorage.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// The test pack's loading scene waits at least one second before it lets the next scene in.
class LoadSceneControllerTest : public ::testing::Test {
 protected:
  Image* Bar() { return world->Find("ProgressBar")->GetComponent<Image>(); }
  testing::TestWorld world;
};

TEST_F(LoadSceneControllerTest, FirstLaunchGoesToTheIntroAfterTheMinimumTime) {
  EXPECT_TRUE(LoadSceneController::ShowIntro()) << "no stored flag reads as true";
  ASSERT_TRUE(world->Scenes().LoadScene("LoadScene"));
  EXPECT_FLOAT_EQ(Bar()->FillAmount(), 0.f);
  EXPECT_EQ(Bar()->GetFillMethod(), Image::FillMethod::Horizontal);
  world.Step(1);
  EXPECT_EQ(world->Find("VersionLabel")->GetComponent<Label>()->Text(), "v.0.1.0");
  // The scene is read within a frame or two, long before the second is up: it is held back.
  world.Step(30);
  EXPECT_EQ(world->Scenes().ActiveSceneName(), "LoadScene");
  EXPECT_FLOAT_EQ(Bar()->FillAmount(), 0.f) << "the bar stays while the load is held";
  ASSERT_TRUE(world.StepUntil([&] { return world->Scenes().ActiveSceneName() != "LoadScene"; }, 60));
  EXPECT_EQ(world->Scenes().ActiveSceneName(), "Intro");
  EXPECT_GE(world->GetClock().Time(), 1.f);
}

TEST_F(LoadSceneControllerTest, ClearedIntroFlagGoesStraightToTheGame) {
  LoadSceneController::SetShowIntro(false);
  EXPECT_FALSE(LocalStorage::GetBool("ostrik_show_intro", true));
  ASSERT_TRUE(world->Scenes().LoadScene("LoadScene"));
  ASSERT_TRUE(world.StepUntil([&] { return world->Scenes().ActiveSceneName() != "LoadScene"; }, 120));
  EXPECT_EQ(world->Scenes().ActiveSceneName(), LoadSceneController::GAME_SCENE);
}

TEST_F(LoadSceneControllerTest, AnUnknownSceneIsReportedAndTheLoadingSceneStays) {
  ASSERT_TRUE(world->Scenes()
                  .BuildFromText(
                      R"({"objects": [{"id": "bar", "name": "ProgressBar", "components": [{"type": "Image"}]},
                      {"name": "Loader", "components": [{"type": "LoadSceneController",
                        "fields": {"m_ProgressBar": {"ref": "bar"}, "m_minimumLoadTime": 100}}]}]})",
                      "test")
                  .size() == 2);
  LoadSceneController* loader = world->FindObjectOfType<LoadSceneController>();
  ASSERT_NE(loader, nullptr);
  testing::LogCapture log;
  loader->StartRoutine(loader->StartLevelLoad("NoSuchScene"));
  world.Step(10);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "[LoadSceneController]: Scene [NoSuchScene] can't be loaded"));
  ASSERT_NE(world->Find("ProgressBar"), nullptr) << "the loading scene stays";
  EXPECT_FLOAT_EQ(Bar()->FillAmount(), 0.f);
}

}  // namespace
}  // namespace drovanel

namespace drovanel {
namespace {

// The intro of the game's content plays to its end by itself: the read-out, then the dialog,
// whose phrases move on without a tap; the closing phrase clears the flag and the loading scene
// follows, which now opens the island.
TEST(IntroSceneTest, TheIntroEndsByItselfClearsItsFlagAndTheGameFollows) {
  testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  auto log = std::make_unique<testing::LogCapture>();
  ASSERT_TRUE(world->Scenes().LoadScene("Intro"));
  world.Step(200, 0.1f);
  EXPECT_TRUE(LoadSceneController::ShowIntro()) << "the flag stays until the intro has run";
  ASSERT_TRUE(world.StepUntil([&] { return world->Scenes().ActiveSceneName() == "LoadScene"; }, 300, 0.1f));
  EXPECT_FALSE(LoadSceneController::ShowIntro());
  EXPECT_GT(world->GetClock().Time(), 25.f) << "read-out, three phrases and the 2 s before the end";
  EXPECT_EQ(log->Count(Console::Level::Error), 0u) << "every name the intro's screens bind to is there";
  log.reset();
  ASSERT_TRUE(
      world.StepUntil([&] { return world->Scenes().ActiveSceneName() == LoadSceneController::GAME_SCENE; }, 240));
}

// A device that signed in before passes through the sign-in scene to the loading scene.
TEST(SignInSceneTest, AVerifiedDeviceGoesStraightToTheLoadingScene) {
  testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  LocalStorage::SetBool("auth_verified", true);
  ASSERT_TRUE(world->Scenes().LoadScene("SignIn"));
  ASSERT_TRUE(world.StepUntil([&] { return world->Scenes().ActiveSceneName() == "LoadScene"; }, 10));
}

}  // namespace
}  // namespace drovanel
