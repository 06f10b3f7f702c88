#include "screens/InventoryInputHandler.h"

#include <gtest/gtest.h>

#include <string>

#include "items/InventoryScene.h"
#include "platform/input/InputSystem.h"

namespace drovanel {
namespace {

// The inventory scene with the game's input bindings ("Tab" opens the inventory, "Escape"
// pauses) and the handler on a controllers object of its own.
class InventoryInputHandlerTest : public ::testing::Test {
 protected:
  InventoryInputHandlerTest() {
    Input().SetBindings(InputBindings::Load(std::string(DROVANEL_GAME_CONTENT_DIR) + "/input/bindings.json"));
    scene.world.Create("GameControllers").AddComponent<InventoryInputHandler>();
    scene.world.Step();
  }

  InputSystem& Input() { return InputSystem::Of(scene.world.GetWorld()); }
  // One frame with the key down, one with it up again.
  void Tap(const char* key) {
    Input().Keyboard().SetKey(key, true);
    scene.world.Step();
    Input().Keyboard().SetKey(key, false);
    scene.world.Step();
  }
  // Puts the inventory into `state`, letting the half second between changes pass before and after.
  void Start(InventoryState state) {
    WaitBetweenChanges();
    if (scene.controller->State.Get() != state) ASSERT_TRUE(scene.controller->SetState.Try(state));
    WaitBetweenChanges();
  }
  void WaitBetweenChanges() { scene.world.Step(31); }
  InventoryState State() const { return scene.controller->State.Get(); }

  testing::InventoryScene scene;
};

struct Toggle {
  InventoryState from;
  InventoryState to;
};

TEST_F(InventoryInputHandlerTest, TheInventoryKeyOpensTheInventoryAndClosesAnyOpenScreen) {
  const Toggle toggles[] = {
      {InventoryState::Closed, InventoryState::Normal},  {InventoryState::Normal, InventoryState::Closed},
      {InventoryState::Loot, InventoryState::Closed},    {InventoryState::Furnace, InventoryState::Closed},
      {InventoryState::Anvil, InventoryState::Closed},   {InventoryState::Campfire, InventoryState::Closed},
  };
  for (const Toggle& t : toggles) {
    SCOPED_TRACE(static_cast<int>(t.from));
    Start(t.from);
    Tap("Tab");
    EXPECT_EQ(State(), t.to);
  }
}

TEST_F(InventoryInputHandlerTest, ThePauseKeyClosesAnOpenInventoryAndNeverOpensOne) {
  Start(InventoryState::Loot);
  Tap("Escape");
  EXPECT_EQ(State(), InventoryState::Closed);
  WaitBetweenChanges();
  Tap("Escape");
  EXPECT_EQ(State(), InventoryState::Closed);
}

// Both keys in one frame: the pause key decides, so a closed inventory is left to the pause
// screen and an open one closes.
TEST_F(InventoryInputHandlerTest, WithBothKeysAtOnceThePauseKeyWins) {
  for (const InventoryState from : {InventoryState::Closed, InventoryState::Normal}) {
    SCOPED_TRACE(static_cast<int>(from));
    Start(from);
    Input().Keyboard().SetKey("Tab", true);
    Input().Keyboard().SetKey("Escape", true);
    scene.world.Step();
    Input().Keyboard().ReleaseAll();
    scene.world.Step();
    EXPECT_EQ(State(), InventoryState::Closed);
  }
}

struct Hold {
  const char* what;
  void (*apply)(testing::InventoryScene&);
};

TEST_F(InventoryInputHandlerTest, NeitherKeyWorksWhileThePlayerIsDeadOrTheGameIsPaused) {
  const Hold holds[] = {
      {"dead", [](testing::InventoryScene& s) { s.player->Health.SetCurrent(0); }},
      {"paused", [](testing::InventoryScene& s) { s.world->GetClock().SetTimeScale(0); }},
  };
  for (const Hold& hold : holds) {
    SCOPED_TRACE(hold.what);
    Start(InventoryState::Closed);
    hold.apply(scene);
    Tap("Tab");
    EXPECT_EQ(State(), InventoryState::Closed);
    // Back to normal, with the inventory open, then held again.
    scene.player->Health.SetCurrent(100);
    scene.world->GetClock().SetTimeScale(1);
    Start(InventoryState::Normal);
    hold.apply(scene);
    Tap("Tab");
    Tap("Escape");
    EXPECT_EQ(State(), InventoryState::Normal);
    scene.player->Health.SetCurrent(100);
    scene.world->GetClock().SetTimeScale(1);
  }
}

}  // namespace
}  // namespace drovanel
