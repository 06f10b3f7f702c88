// The island as it ships: it builds without a complaint and holds what the game expects, the sea
// and the edge of the world included.
#include <gtest/gtest.h>

#include "app/AppModel.h"
#include "config/ConfigUtils.h"
#include "core/IWaterQuery.h"
#include "firstperson/CCDrivenController.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"
#include "world/IslandBounds.h"
#include "world/KillPlane.h"
#include "world/UnderwaterView.h"
#include "world/WaterSurface.h"

namespace drovanel {
namespace {

TEST(IslandTemplateTest, BuildsCleanlyWithEveryResourceKindAndASpawnOnLand) {
  testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  testing::LogCapture log;
  GameObject* island = world->Scenes().Instantiate("DrovanelIsland");
  ASSERT_NE(island, nullptr);
  world.Step(2);
  EXPECT_EQ(log.Count(Console::Level::Error), 0u) << (log.Entries().empty() ? "" : log.Entries().front().text);
  EXPECT_EQ(log.Count(Console::Level::Warning), 0u) << (log.Entries().empty() ? "" : log.Entries().front().text);

  // Every rock, tree and plant kind of the configuration stands somewhere on the island.
  GameStateDto config = ConfigUtils::GetPopulatedGameState();
  for (const auto& mineable : config.mineableConfig.mineables)
    EXPECT_NE(island->GetTransform().Find(mineable.name), nullptr) << mineable.name;

  Transform* spawn = island->GetTransform().Find("Player Spawn Point");
  ASSERT_NE(spawn, nullptr);
  auto hit = Physics::Raycast(spawn->Position(), Vector3(0, -1, 0), 20.f);
  ASSERT_TRUE(hit.has_value()) << "there is ground under the spawn point";
  EXPECT_GT(hit->point.y, 0.5f) << "the spawn point is on land, above the sea";
  EXPECT_LT(hit->distance, 0.5f) << "close enough to the ground that arriving does not hurt";
  EXPECT_NE(island->GetTransform().Find("Ladder"), nullptr);
}

// The sea all round, deep along the world's edge, with ground under all of it: nowhere inside
// the walls can a player fall through, walk out to them, or see the water end.
TEST(IslandTemplateTest, TheSeaSurroundsTheLandAndTheWorldsEdgeStandsInDeepWater) {
  testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  GameObject* island = world->Scenes().Instantiate("DrovanelIsland");
  ASSERT_NE(island, nullptr);
  world.Step(2);
  const IWaterQuery* water = world->Services().Find<IWaterQuery>();
  const IslandBounds* bounds = island->GetComponentInChildren<IslandBounds>();
  const KillPlane* floor = island->GetComponentInChildren<KillPlane>();
  const WaterSurface* surface = island->GetComponentInChildren<WaterSurface>();
  const RenderSettings* sky = island->GetComponentInChildren<RenderSettings>();
  ASSERT_TRUE(water && bounds && floor && surface && sky);
  EXPECT_NE(island->GetComponentInChildren<UnderwaterView>(), nullptr);

  const Vector3 spawn = island->GetTransform().Find("Player Spawn Point")->Position();
  ASSERT_TRUE(water->WaterAt(spawn).has_value()) << "the sea reaches under the island";
  EXPECT_GT(spawn.y, water->WaterAt(spawn)->surfaceHeight) << "the spawn point is dry";

  const float swimDepth = CCDrivenController().m_SwimDepth;
  const Vector3 middle = bounds->Middle();
  int land = 0;
  for (float x = -bounds->m_Size.x / 2 + 1; x < bounds->m_Size.x / 2; x += 8) {
    for (float z = -bounds->m_Size.y / 2 + 1; z < bounds->m_Size.y / 2; z += 8) {
      const Vector3 above = middle + Vector3(x, 100, z);
      const auto ground = Physics::Raycast(above, Vector3(0, -1, 0), 200.f);
      ASSERT_TRUE(ground.has_value()) << "a hole in the world at " << x << ", " << z;
      EXPECT_GT(ground->point.y, floor->m_Height);
      const auto sea = water->WaterAt(ground->point);
      ASSERT_TRUE(sea.has_value()) << x << ", " << z;
      if (ground->point.y > sea->surfaceHeight) {
        ++land;
        EXPECT_GT(bounds->DistanceInside(ground->point), 40.f) << "land near the edge at " << x << ", " << z;
      }
      if (bounds->DistanceInside(ground->point) < 10)
        EXPECT_LT(ground->point.y, sea->surfaceHeight - swimDepth - 1) << "shallow water at the edge, " << x << ", " << z;
    }
  }
  EXPECT_GT(land, 100) << "an island, not only sea";
  // From the walls the drawn sea runs on until the fog hides everything.
  EXPECT_GE(surface->m_Size.x / 2 - bounds->m_Size.x / 2, sky->FogEndDistance());
  EXPECT_GE(surface->m_Size.y / 2 - bounds->m_Size.y / 2, sky->FogEndDistance());
}

}  // namespace
}  // namespace drovanel
