// Dying in the shipped game scene, as the player meets it: the hands and tool go, the view drops
// to the ground, the game-over screen speaks in words and can be clicked, the vitals show the
// death until the way back is chosen; the respawn brings everything back.
#include <gtest/gtest.h>

#include <string>

#include "entities/PlayerEventHandler.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"
#include "player/PlayerDeathHandler.h"
#include "render/GameSceneWorld.h"
#include "screens/GameOverUIController.h"
#include "storage/RpgData.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// The way back chosen on the screen: at the start or here (paid).
class GameSceneDeathTest : public ::testing::TestWithParam<bool> {};

TEST_P(GameSceneDeathTest, TheDeadLieStillWithoutHandsAndComeBackWhole) {
  testing::GameSceneWorld scene(1280, 720);
  ASSERT_TRUE(scene.Loaded());
  testing::TestWorld& world = scene.World();
  world.Step(30);
  GameObject* body = world->FindWithTag("Player");
  ASSERT_NE(body, nullptr);
  auto* player = body->GetComponent<PlayerEventHandler>();
  auto* death = body->GetComponent<PlayerDeathHandler>();
  GameOverUIController* gameOver = world->FindObjectOfType<GameOverUIController>(true);
  Transform* rig = body->GetTransform().Find("Look Root/Main Camera/FirstPersonView");
  Transform* camera = body->GetTransform().Find("Look Root/Main Camera");
  ASSERT_TRUE(player && death && gameOver && rig && camera);
  ASSERT_TRUE(rig->Object().ActiveInHierarchy());
  const float feet = body->GetTransform().Position().y;
  const float eye = camera->Position().y;
  ASSERT_GT(eye - feet, 1.5f);
  InputSystem& input = InputSystem::Of(world.GetWorld());
  player->Thirst.Set(40);
  RpgData::Coins().Set(100);  // enough for the way back here

  player->ChangeHealth.Try(HealthEventData(-1000));
  ASSERT_TRUE(death->IsDead());
  EXPECT_FALSE(rig->Object().ActiveInHierarchy()) << "hands and tool put away";
  EXPECT_TRUE(gameOver->IsOpen());
  world.Step(60);
  EXPECT_LT(camera->Position().y - feet, 0.5f) << "the view lies on the ground";
  EXPECT_EQ(player->Health.Current(), 0) << "the HUD shows the death, not full health";
  EXPECT_LE(player->Thirst.Get(), 40);
  EXPECT_EQ(input.CursorLockState(), CursorLockMode::None) << "the screen's buttons can be clicked";
  int labels = 0;
  for (Label* label : gameOver->Object().GetComponentsInChildren<Label>(true)) {
    ++labels;
    const std::string& text = label->Text();
    EXPECT_TRUE(text.size() < 3 || text.substr(text.size() - 3) != "Key") << "a term shown as it is: " << text;
  }
  EXPECT_GE(labels, 3);

  gameOver->OnRespawnAction(GetParam());
  world.Step(2);
  EXPECT_FALSE(death->IsDead());
  EXPECT_EQ(player->Health.Current(), player->Health.MaxHealth());
  EXPECT_EQ(player->Thirst.Get(), 100);
  EXPECT_TRUE(rig->Object().ActiveInHierarchy());
  EXPECT_NEAR(camera->Position().y - body->GetTransform().Position().y, eye - feet, 0.05f);
  EXPECT_EQ(input.CursorLockState(), CursorLockMode::Locked);
}

INSTANTIATE_TEST_SUITE_P(Choice, GameSceneDeathTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "AtTheStart" : "Here"); });

}  // namespace
}  // namespace drovanel
