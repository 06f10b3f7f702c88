#include "platform/navigation/ColliderNavMesh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavTestArea.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::NavTestArea;

constexpr float NAV_MESH_FRAME = 1.0f / 60.0f;
constexpr int SAMPLES = 9;  // 3 m between samples over 24 m
constexpr float SHORE = -1.f;

// The navigation test area made of what a scene stands on: a 24 x 24 m terrain whose westmost
// strip of cells lies 3 m down (under SHORE, so it is sea), the block in the middle as a static
// box collider, and beside it things that must not count: a crate moved by a rigid body, a
// trigger volume, and a box wholly under the shore line.
struct ColliderScene {
  explicit ColliderScene(World& world, const std::string& cache, Vector3 blockAt = NavTestArea::BLOCK_CENTER) {
    NavigationWorld::Of(world).SetCacheFolder(cache);
    GameObject& ground = world.CreateObject("terrain");
    ground.GetTransform().SetPosition({-NavTestArea::HALF_GROUND, 0, -NavTestArea::HALF_GROUND});
    std::vector<float> heights(SAMPLES * SAMPLES, 0.f);
    for (int z = 0; z < SAMPLES; ++z) heights[static_cast<size_t>(z * SAMPLES)] = -3.f;
    ground.AddComponent<TerrainCollider>().SetHeights(SAMPLES, SAMPLES, heights, Vector2(2 * NavTestArea::HALF_GROUND));
    Box(world, "block", blockAt, NavTestArea::BLOCK_SIZE);
    Box(world, "crate", {0, 0.5f, 9}, {2, 1, 2}).AddComponent<Rigidbody>().SetIsKinematic(true);
    Box(world, "trigger", {0, 1, -9}, {2, 2, 2}).GetComponent<BoxCollider>()->SetIsTrigger(true);
    Box(world, "sea floor", {0, -5, 0}, {100, 1, 100});
    GameObject& nav = world.CreateObject("navigation");
    surface = &nav.AddComponent<ColliderNavMesh>();
    surface->SetMinHeight(SHORE);
  }
  static GameObject& Box(World& world, const char* name, const Vector3& at, const Vector3& size) {
    GameObject& go = world.CreateObject(name);
    go.GetTransform().SetPosition(at);
    go.AddComponent<BoxCollider>().SetSize(size);
    return go;
  }
  ColliderNavMesh* surface = nullptr;
};

TEST(ColliderNavMeshTest, TheMeshFollowsTheTerrainAndGoesRoundStaticCollidersOnly) {
  testing::TempDir cache;
  World world;
  ColliderScene scene(world, cache.Path());
  world.Tick(NAV_MESH_FRAME);
  NavigationWorld& navigation = NavigationWorld::Of(world);
  ASSERT_NE(navigation.Mesh(), nullptr);
  EXPECT_FALSE(scene.surface->FromCache());

  NavMeshPath path;
  ASSERT_EQ(navigation.CalculatePath(NavTestArea::WEST, NavTestArea::EAST, path), NavMeshPathStatus::PathComplete);
  for (size_t i = 1; i < path.corners.size(); ++i)
    EXPECT_FALSE(NavTestArea::CrossesBlock(path.corners[i - 1], path.corners[i])) << "leg " << i;
  EXPECT_GT(path.corners.size(), 2u) << "the static block is in the way";

  // Where the rigid body's crate and the trigger stand the ground is walkable.
  for (const Vector3 spot : {Vector3(0, 0, 9), Vector3(0, 0, -9)}) {
    const std::optional<NavMeshHit> hit = navigation.SamplePosition(spot, 0.3f);
    ASSERT_TRUE(hit) << spot.z;
    EXPECT_NEAR(hit->position.y, 0.f, 0.3f);
  }
  // Nothing under the shore line: neither the sunken strip of terrain nor the sea floor.
  EXPECT_FALSE(navigation.SamplePosition({-11.5f, -3, 0}, 1.5f));
  EXPECT_FALSE(navigation.SamplePosition({30, -4.5f, 30}, 1.f));
}

TEST(ColliderNavMeshTest, TheSameSceneIsReadFromTheCacheAndAMovedColliderIsBuiltAgain) {
  testing::TempDir cache;
  NavMeshPath first;
  {
    World world;
    ColliderScene scene(world, cache.Path());
    world.Tick(NAV_MESH_FRAME);
    EXPECT_FALSE(scene.surface->FromCache());
    NavigationWorld::Of(world).CalculatePath(NavTestArea::WEST, NavTestArea::EAST, first);
  }
  {
    World again;
    ColliderScene scene(again, cache.Path());
    again.Tick(NAV_MESH_FRAME);
    EXPECT_TRUE(scene.surface->FromCache());
    NavMeshPath second;
    NavigationWorld::Of(again).CalculatePath(NavTestArea::WEST, NavTestArea::EAST, second);
    EXPECT_EQ(second.corners, first.corners);
  }
  World moved;
  ColliderScene scene(moved, cache.Path(), NavTestArea::BLOCK_CENTER + Vector3(0, 0, 8));
  moved.Tick(NAV_MESH_FRAME);
  EXPECT_FALSE(scene.surface->FromCache()) << "other geometry, another digest";
  NavMeshPath straight;
  ASSERT_EQ(NavigationWorld::Of(moved).CalculatePath(NavTestArea::WEST, NavTestArea::EAST, straight),
            NavMeshPathStatus::PathComplete);
  EXPECT_GT(first.Length(), 17.f) << "round the block";
  EXPECT_LT(straight.Length(), 16.5f) << "the block moved out of the way: nearly the 16 m straight line";
}

// A cache file that was cut short or overwritten is never used: the mesh is built again and the
// file replaced, so the next load reads it.
TEST(ColliderNavMeshTest, ADamagedCacheIsBuiltAgainAndReplaced) {
  testing::TempDir cache;
  {
    World world;
    ColliderScene scene(world, cache.Path());
    world.Tick(NAV_MESH_FRAME);
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(cache.Path())) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  const auto size = std::filesystem::file_size(files[0]);
  for (const char* damage : {"cut", "garbage"}) {
    if (std::string(damage) == "cut") {
      std::filesystem::resize_file(files[0], size / 2);
    } else {
      std::ofstream(files[0], std::ios::binary | std::ios::trunc) << std::string(size, 'x');
    }
    {
      World world;
      ColliderScene scene(world, cache.Path());
      world.Tick(NAV_MESH_FRAME);
      ASSERT_NE(NavigationWorld::Of(world).Mesh(), nullptr) << damage;
      EXPECT_FALSE(scene.surface->FromCache()) << damage;
    }
    World next;
    ColliderScene scene(next, cache.Path());
    next.Tick(NAV_MESH_FRAME);
    EXPECT_TRUE(scene.surface->FromCache()) << damage;
  }
}

}  // namespace
}  // namespace drovanel
