// An agent on the test island finds its way around the wall of the navigable area.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/SceneManager.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

TEST(IslandNavigationTest, AnAgentWalksAroundTheWallToItsDestination) {
  testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  ASSERT_TRUE(world->Scenes().LoadScene("TestIsland"));
  GameObject* area = world->Find("Navigable Area");
  ASSERT_NE(area, nullptr);
  const Vector3 centre = area->GetTransform().Position();
  GameObject& walker = world.Create("Walker");
  walker.GetTransform().SetPosition(centre + Vector3(0, 0, -8));
  NavMeshAgent& agent = walker.AddComponent<NavMeshAgent>();
  world.Step(3);  // the navigation mesh is built from the scene's pieces

  const Vector3 target = centre + Vector3(0, 0, 8);  // straight across, behind the wall
  ASSERT_TRUE(agent.SetDestination(target));
  float widest = 0;
  const bool arrived = world.StepUntil(
      [&] {
        const Vector3 p = walker.GetTransform().Position();
        widest = std::max(widest, std::abs(p.x - centre.x));
        return glm::length(Vector2(p.x - target.x, p.z - target.z)) < 0.6f;
      },
      60 * 30);
  EXPECT_TRUE(arrived) << "still " << agent.RemainingDistance() << " m to go";
  EXPECT_GT(widest, 7.f) << "the wall is 14 m wide: the way leads round its end";
}

}  // namespace
}  // namespace drovanel
