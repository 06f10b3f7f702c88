/*
 * Checks how a component finds the player's event hub. The hub may sit on the component's own
 * object, on a parent or elsewhere in the scene, where an inactive player does not count. The
 * tests build small object trees in the fixture's world and compare the address found with the hub
 * they added.
 */
#include "entities/PlayerBehaviour.h"

#include <gtest/gtest.h>

#include "entities/EntityEventHandler.h"
#include "entities/PlayerEventHandler.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

class PlayerPart : public PlayerBehaviour {};

class PlayerBehaviourTest : public ::testing::Test {
 protected:
  testing::TestWorld world;
};

TEST_F(PlayerBehaviourTest, FindsThePlayerHubOnItsOwnObject) {
  GameObject& player = world.Create("player");
  auto& hub = player.AddComponent<PlayerEventHandler>();
  auto& part = player.AddComponent<PlayerPart>();
  EXPECT_EQ(part.Player(), &hub);
  // The player's hub is its entity hub as well.
  EXPECT_EQ(part.Entity(), &hub);
}

TEST_F(PlayerBehaviourTest, FindsThePlayerHubOnAParent) {
  GameObject& player = world.Create("player");
  auto& hub = player.AddComponent<PlayerEventHandler>();
  GameObject& camera = world.Create("camera", &player);
  auto& part = camera.AddComponent<PlayerPart>();
  EXPECT_EQ(part.Player(), &hub);
}

TEST_F(PlayerBehaviourTest, SkipsAPlainEntityHubOnTheWay) {
  GameObject& player = world.Create("player");
  auto& hub = player.AddComponent<PlayerEventHandler>();
  GameObject& mount = world.Create("mount", &player);
  // This nearer hub is not a player hub, so a search that stopped at the first entity hub would
  // miss the right one a level up.
  mount.AddComponent<EntityEventHandler>();
  auto& part = mount.AddComponent<PlayerPart>();
  EXPECT_EQ(part.Player(), &hub);
}

TEST_F(PlayerBehaviourTest, FindsThePlayerAnywhereInTheScene) {
  GameObject& hud = world.Create("hud");
  auto& part = hud.AddComponent<PlayerPart>();
  // The player comes after the part, so the hub cannot have been looked up when the part was
  // added.
  GameObject& player = world.Create("player");
  auto& hub = player.AddComponent<PlayerEventHandler>();
  EXPECT_EQ(part.Player(), &hub);
  EXPECT_EQ(part.Entity(), nullptr) << "the entity hub is looked up only on the object and its parents";
}

TEST_F(PlayerBehaviourTest, InactivePlayerElsewhereIsNotFoundUntilActive) {
  GameObject& hud = world.Create("hud");
  auto& part = hud.AddComponent<PlayerPart>();
  GameObject& player = world.Create("player");
  auto& hub = player.AddComponent<PlayerEventHandler>();
  player.SetActive(false);
  // This failed lookup must not stick: the same part is asked again below and has to find the hub.
  EXPECT_EQ(part.Player(), nullptr);
  player.SetActive(true);
  EXPECT_EQ(part.Player(), &hub);
}

}  // namespace
}  // namespace drovanel
