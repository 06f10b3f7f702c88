// The floor under the world: a player who falls out is back at the spawn point within seconds,
// at rest and unhurt by the fall, and the log says where it happened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/PlayerEventHandler.h"
#include "firstperson/CCDrivenController.h"
#include "firstperson/PlayerOnIsland.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/SceneManager.h"
#include "testkit/LogCapture.h"
#include "world/IslandBounds.h"
#include "world/KillPlane.h"

namespace drovanel {
namespace {

constexpr int SECONDS = 60;  // frames

// The test island (80 x 80 m of ground around the middle) with a kill plane 30 m down.
class FallingOut : public testing::PlayerOnIsland {
 protected:
  void SetUp() override {
    PlayerOnIsland::SetUp();
    firstSeen = Feet();
    GameObject& floor = world.Create("Kill Plane");
    killPlane = &floor.AddComponent<KillPlane>();
    killPlane->m_Height = -30;
    hub->Land.AddListener([this](const float& speed) { landings.push_back(speed); });
    world.Step();  // the floor sees the player standing on the island
  }
  GameObject& AddSpawnPoint(const Vector3& at) {
    GameObject& spawn = world.Create("Player Spawn Point");
    spawn.SetTag(KillPlane::SPAWN_TAG);
    spawn.GetTransform().SetPosition(at);
    return spawn;
  }
  // Off the island's edge, a little above where the ground would be.
  void PushOffTheEdge() { Place({60, 1, 5}, 0); }
  bool Near(const Vector3& p, float within = 0.3f) const { return Horizontal(Feet() - p) < within; }

  KillPlane* killPlane = nullptr;
  Vector3 firstSeen{0};
  std::vector<float> landings;
  testing::LogCapture log;
};

TEST_F(FallingOut, APlayerPushedOffTheEdgeIsBackAtTheSpawnPointWithinSeconds) {
  const Vector3 spawn(6, 0.2f, -3);
  AddSpawnPoint(spawn);
  world.Step();
  PushOffTheEdge();
  ASSERT_TRUE(StepUntil([&] { return Near(spawn); }, 4 * SECONDS)) << "still at " << Feet().y << " m";
  EXPECT_EQ(killPlane->Returns(), 1);
  EXPECT_TRUE(log.Contains(Console::Level::Warning, "fell out of the world at (60"));

  world.Step(SECONDS);
  EXPECT_TRUE(controller->IsGrounded()) << "standing at the spawn point";
  EXPECT_TRUE(Near(spawn));
  EXPECT_LT(glm::length(hub->Velocity.Get()), 0.1f) << "at rest";
  for (float speed : landings) EXPECT_LT(speed, 3.f) << "the fall before does not count when arriving";
  EXPECT_EQ(killPlane->Returns(), 1);
}

TEST_F(FallingOut, WithoutASpawnPointThePlayerIsBackWhereItFirstAppeared) {
  PushOffTheEdge();
  ASSERT_TRUE(StepUntil([&] { return Near(firstSeen); }, 4 * SECONDS));
  EXPECT_TRUE(log.Contains(Console::Level::Warning, "back at the spawn point"));
}

TEST_F(FallingOut, APlayerPastTheWallsIsBroughtBackAtOnce) {
  const Vector3 spawn(6, 0.2f, -3);
  AddSpawnPoint(spawn);
  IslandBounds& bounds = killPlane->Object().AddComponent<IslandBounds>();
  bounds.m_Size = {40, 40};
  Place({25, 0.2f, 0}, 2);  // on the ground, but beyond the walls at 20 m
  EXPECT_TRUE(Near(spawn));
  EXPECT_TRUE(log.Contains(Console::Level::Warning, "was past the edge of the world at (25"));
}

TEST_F(FallingOut, NothingHappensAboveTheFloor) {
  AddSpawnPoint({6, 0.2f, -3});
  Place({0, 40, 0}, 0);  // a long way to fall, but onto the island
  world.Step(4 * SECONDS);
  EXPECT_TRUE(controller->IsGrounded());
  EXPECT_TRUE(Near({0, 0, 0}));
  EXPECT_EQ(killPlane->Returns(), 0);
  EXPECT_FALSE(log.Contains("fell out"));
}

// The island as it ships, with a player made the way the game scene makes it.
TEST(KillPlaneOnTheIsland, APlayerOffTheEdgeOfTheWorldIsBackAtTheSpawnPointWithinSeconds) {
  testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  GameObject* island = world->Scenes().Instantiate("DrovanelIsland");
  ASSERT_NE(island, nullptr);
  Transform* spawn = island->GetTransform().Find("Player Spawn Point");
  ASSERT_NE(spawn, nullptr);
  GameObject& player = world.Create("Player");
  player.SetTag("Player");
  CharacterController& body = player.AddComponent<CharacterController>();
  body.SetCenter({0, 1, 0});
  body.SetRadius(0.4f);
  player.AddComponent<PlayerEventHandler>();
  player.AddComponent<CCDrivenController>();
  player.GetTransform().SetPosition(spawn->Position());
  world.Step(30);

  // Past the walls, at sea, and past the end of the sea floor.
  for (const Vector3 out : {Vector3(200, -1, 10), Vector3(260, 0, -40)}) {
    player.GetTransform().SetPosition(out);
    const bool back = world.StepUntil(
        [&] {
          const Vector3 at = player.GetTransform().Position();
          return glm::length(Vector2(at.x - spawn->Position().x, at.z - spawn->Position().z)) < 0.3f;
        },
        5 * SECONDS);
    EXPECT_TRUE(back) << "from " << out.x << " m out";
    world.Step(SECONDS);
    EXPECT_TRUE(body.IsGrounded()) << "on the beach";
  }
}

}  // namespace
}  // namespace drovanel
