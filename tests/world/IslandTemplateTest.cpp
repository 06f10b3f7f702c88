// The island as it ships: it builds without a complaint and holds what the game expects.
#include <gtest/gtest.h>

#include "app/AppModel.h"
#include "config/ConfigUtils.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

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

}  // namespace
}  // namespace drovanel
