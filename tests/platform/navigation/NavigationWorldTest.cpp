#include "platform/navigation/NavigationWorld.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/navigation/NavTestArea.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::NavTestArea;

constexpr float NAVIGATION_FRAME = 1.0f / 60.0f;

// Notes where its object stands when its Update runs.
class PositionProbe : public Component {
 public:
  Vector3 seen{0};

 protected:
  void Update() override { seen = GetTransform().Position(); }
};

std::shared_ptr<NavMesh> TestMesh(NavMeshBuildSettings settings = {}) {
  return std::shared_ptr<NavMesh>(NavTestArea::Builder(settings).Build());
}

TEST(NavigationWorldTest, BelongsToItsWorldAndGoesWithIt) {
  std::weak_ptr<NavMesh> kept;
  {
    World world;
    std::shared_ptr<NavMesh> mesh = TestMesh();
    ASSERT_TRUE(mesh);
    kept = mesh;
    NavigationWorld& navigation = NavigationWorld::Of(world);
    EXPECT_EQ(&navigation, NavigationWorld::Current());
    EXPECT_EQ(&NavigationWorld::Of(world), &navigation);
    navigation.SetNavMesh(std::move(mesh));
    GameObject& go = world.CreateObject("walker");
    go.GetTransform().SetPosition(NavTestArea::WEST);
    ASSERT_TRUE(go.AddComponent<NavMeshAgent>().SetDestination(NavTestArea::EAST));
    world.Tick(NAVIGATION_FRAME);
    EXPECT_FALSE(kept.expired());
  }
  EXPECT_TRUE(kept.expired());  // the world took its navigation, mesh and crowd along
  World next;
  EXPECT_EQ(NavigationWorld::Of(next).Mesh(), nullptr);
  EXPECT_EQ(NavigationWorld::Of(next).AgentCount(), 0u);
}

TEST(NavigationWorldTest, AgentsHaveMovedBeforeTheFramesUpdates) {
  World world;
  NavigationWorld::Of(world).SetNavMesh(TestMesh());
  GameObject& go = world.CreateObject("walker");
  go.GetTransform().SetPosition({-8, 0, 8});
  NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
  PositionProbe& probe = go.AddComponent<PositionProbe>();
  ASSERT_TRUE(agent.SetDestination({8, 0, 8}));
  for (int i = 0; i < 30; ++i) world.Tick(NAVIGATION_FRAME);
  const Vector3 before = go.GetTransform().Position();
  world.Tick(NAVIGATION_FRAME);
  EXPECT_NE(probe.seen, before);
  EXPECT_EQ(probe.seen, go.GetTransform().Position());
}

TEST(NavigationWorldTest, WithoutAMeshNothingIsFoundAndAgentsWaitOffIt) {
  World world;
  NavigationWorld& navigation = NavigationWorld::Of(world);
  NavMeshPath path;
  EXPECT_FALSE(navigation.SamplePosition(NavTestArea::WEST, 5));
  EXPECT_EQ(navigation.CalculatePath(NavTestArea::WEST, NavTestArea::EAST, path), NavMeshPathStatus::PathInvalid);
  GameObject& go = world.CreateObject("walker");
  go.GetTransform().SetPosition(NavTestArea::WEST);
  NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination(NavTestArea::EAST));
  EXPECT_FALSE(agent.Warp(NavTestArea::EAST));
  world.Tick(NAVIGATION_FRAME);

  // The mesh arrives (a scene finished loading): the agent stands on it where it is.
  navigation.SetNavMesh(TestMesh());
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_TRUE(agent.SetDestination(NavTestArea::EAST));
}

TEST(NavigationWorldTest, ReplacingTheMeshKeepsAgentsGoing) {
  World world;
  NavigationWorld& navigation = NavigationWorld::Of(world);
  navigation.SetNavMesh(TestMesh());
  GameObject& go = world.CreateObject("walker");
  go.GetTransform().SetPosition(NavTestArea::WEST);
  NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
  ASSERT_TRUE(agent.SetDestination(NavTestArea::EAST));
  for (int i = 0; i < 60; ++i) world.Tick(NAVIGATION_FRAME);
  const Vector3 reached = go.GetTransform().Position();

  NavMeshBuildSettings finer;
  finer.cellSize = 0.15f;
  navigation.SetNavMesh(TestMesh(finer));
  ASSERT_TRUE(agent.IsOnNavMesh());
  EXPECT_LT(glm::distance(go.GetTransform().Position(), reached), 0.2f);
  int frames = 0;
  while (!(agent.HasPath() && !agent.PathPending() && agent.RemainingDistance() == 0) && frames < 900) {
    world.Tick(NAVIGATION_FRAME);
    ++frames;
  }
  EXPECT_LT(frames, 900);
  const Vector3 end = go.GetTransform().Position();
  EXPECT_LT(glm::distance(Vector2(end.x, end.z), Vector2(NavTestArea::EAST.x, NavTestArea::EAST.z)), 0.1f);
}

// The test area as scene objects with NavMeshGeometry pieces, the block turned a quarter round
// (so its 6 m side runs along x) by its object rather than by its size.
void PlaceTestAreaPieces(World& world) {
  GameObject& ground = world.CreateObject("ground");
  auto& g = ground.AddComponent<NavMeshGeometry>();
  g.SetShape(NavMeshGeometry::Shape::Ground);
  g.SetSize({24, 0, 24});
  GameObject& block = world.CreateObject("block");
  block.GetTransform().SetPosition({0, 1, 0});
  block.GetTransform().SetEulerAngles({0, 90, 0});
  auto& b = block.AddComponent<NavMeshGeometry>();
  b.SetSize({6, 2, 4});
  b.SetArea(NavMeshAreas::NOT_WALKABLE);
}

TEST(NavigationWorldTest, SceneGeometryBuildsTheMeshOnTheNextFrameAndTheCacheServesItAgain) {
  testing::TempDir cache;
  NavMeshPath path;
  {
    World world;
    NavigationWorld& navigation = NavigationWorld::Of(world);
    navigation.SetCacheFolder(cache.Path());
    PlaceTestAreaPieces(world);
    EXPECT_EQ(navigation.Mesh(), nullptr);
    world.Tick(NAVIGATION_FRAME);
    ASSERT_NE(navigation.Mesh(), nullptr);
    EXPECT_FALSE(navigation.MeshFromCache());
    ASSERT_EQ(navigation.CalculatePath(NavTestArea::WEST, NavTestArea::EAST, path), NavMeshPathStatus::PathComplete);
    for (size_t i = 1; i < path.corners.size(); ++i)
      EXPECT_FALSE(NavTestArea::CrossesBlock(path.corners[i - 1], path.corners[i])) << "leg " << i;
  }
  World again;  // the same scene loaded once more
  NavigationWorld& navigation = NavigationWorld::Of(again);
  navigation.SetCacheFolder(cache.Path());
  PlaceTestAreaPieces(again);
  again.Tick(NAVIGATION_FRAME);
  ASSERT_NE(navigation.Mesh(), nullptr);
  EXPECT_TRUE(navigation.MeshFromCache());
  NavMeshPath second;
  navigation.CalculatePath(NavTestArea::WEST, NavTestArea::EAST, second);
  EXPECT_EQ(second.corners, path.corners);

  // The scene goes: so does its mesh.
  for (GameObject* go : again.Objects()) go->SetActive(false);
  again.Tick(NAVIGATION_FRAME);
  EXPECT_EQ(navigation.Mesh(), nullptr);
}

}  // namespace
}  // namespace drovanel
