// The practice dummy of the island stands on the ground a few steps in front of where the
// player starts, where targeting sees it.
#include <gtest/gtest.h>

#include <cmath>

#include "app/NetworkUtils.h"
#include "entities/EntityEventHandler.h"
#include "firstperson/HitBox.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

TEST(TrainingTargetPlacement, StandsOnTheTerrainAboutSixMetresAheadOfTheSpawnPoint) {
  NetworkUtils::SetServerOverride("http://127.0.0.1:9");
  testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  ASSERT_TRUE(world->Scenes().LoadScene("GameSceneDrovanelIsland"));
  GameObject* player = world->Find("Player");
  GameObject* target = world->Find("TrainingTarget");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(target, nullptr);
  Physics::SyncTransforms();

  const Vector3 spawn = player->GetTransform().Position();
  const Vector3 base = target->GetTransform().Position();
  const Vector3 ahead = base - spawn;
  EXPECT_NEAR(std::hypot(ahead.x, ahead.z), 6, 0.5f);
  EXPECT_GT(glm::dot(glm::normalize(Vector3(ahead.x, 0, ahead.z)), player->GetTransform().Forward()), 0.95f)
      << "in front of the player as it starts";

  const auto ground =
      Physics::Raycast(base + Vector3(0, 50, 0), {0, -1, 0}, 100, LayerMask::GetMask({"TerrainLayer", "Default"}),
                       QueryTriggerInteraction::Ignore);
  ASSERT_TRUE(ground.has_value());
  // The first thing straight down is the dummy's own base; under it lies the terrain.
  const auto terrain = Physics::Raycast(base + Vector3(0, 50, 0), {0, -1, 0}, 100, LayerMask::GetMask({"TerrainLayer"}),
                                        QueryTriggerInteraction::Ignore);
  ASSERT_TRUE(terrain.has_value());
  EXPECT_NEAR(base.y, terrain->point.y, 0.08f) << "terrain height there: " << terrain->point.y;

  // Both hit boxes found the dummy's vitals and can be aimed at on the hit-box layer.
  int boxes = 0;
  for (HitBox* box : target->GetComponentsInChildren<HitBox>()) {
    ++boxes;
    EXPECT_TRUE(box->IsEnabled());
    EXPECT_EQ(box->ParentEntity(), target->GetComponent<EntityEventHandler>());
    EXPECT_EQ(box->Object().Layer(), LayerMask::NameToLayer("HitBox"));
    EXPECT_EQ(box->NameKey(), "TrainingTarget");
  }
  EXPECT_EQ(boxes, 2);
  NetworkUtils::SetServerOverride("");
}

}  // namespace
}  // namespace drovanel
