/*
 * Plays a timed input script into a world and checks that the bridge turns the named axes and
 * buttons into movement, one jump and a run on the player's hub.
 */
#include "firstperson/PlayerInputBridge.h"

#include <gtest/gtest.h>

#include "entities/PlayerEventHandler.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

TEST(PlayerInputBridgeTest, NamedInputReachesThePlayersHub) {
  testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  GameObject& go = world.Create("Player");
  PlayerEventHandler& hub = go.AddComponent<PlayerEventHandler>();
  go.AddComponent<PlayerInputBridge>();
  int jumps = 0;
  hub.Jump.AddStartTryer([] { return true; });
  hub.Jump.AddStartListener([&] { ++jumps; });
  hub.Run.AddStartTryer([] { return true; });
  hub.Run.AddStopTryer([] { return true; });
  ScriptedInput script;
  script.SetAxis(0, "Vertical", 1).SetAxis(0, "Horizontal", -1).Hold(0, "Run").Tap(0.2, "Jump", 0.05).Release(0.5, "Run");
  InputSystem::Of(world.GetWorld()).RunScript(std::move(script));
  // Six frames end before the tap at 0.2 s, so this looks at the held axes and run alone;
  // Horizontal becomes x and Vertical y. The 40 frames after it pass both the tap and the release
  // at 0.5 s.
  world.Step(6);
  EXPECT_EQ(hub.MovementInput.Get(), Vector2(-1, 1));
  EXPECT_TRUE(hub.Run.Active());
  world.Step(40);
  EXPECT_EQ(jumps, 1) << "one tap, one jump";
  EXPECT_FALSE(hub.Run.Active()) << "letting go of run stops running";
}

}  // namespace
}  // namespace drovanel
