#include <gtest/gtest.h>

#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsFixtures.h"
#include "platform/physics/TerrainCollider.h"

namespace drovanel {
namespace {

// 3 x 3 samples over 20 x 10 metres: a ridge of 4 m along the middle column.
TerrainCollider& Ridge(World& world) {
  GameObject& go = world.CreateObject("Terrain");
  go.GetTransform().SetPosition({100, 5, 50});
  auto& terrain = go.AddComponent<TerrainCollider>();
  terrain.SetHeights(3, 3, {0, 4, 0, 0, 4, 0, 0, 4, 0}, {20, 10});
  return terrain;
}

TEST(TerrainCollider, RaysMeetTheGroundBetweenSamples) {
  World world;
  TerrainCollider& terrain = Ridge(world);
  struct Probe {
    float x, z, height;
  };
  for (const Probe& p : {Probe{100, 50, 5}, Probe{110, 55, 9}, Probe{105, 52, 7}, Probe{117.5f, 59, 6}}) {
    SCOPED_TRACE(p.x);
    auto hit = Physics::Raycast({p.x, 100, p.z}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), &terrain);
    EXPECT_NEAR(hit->point.y, p.height, 1e-3f);
    EXPECT_NEAR(terrain.SampleHeight({p.x, 0, p.z}), p.height, 1e-4f);
  }
  // The ridge's flank rises 4 m over 10 m: the normal leans away from it.
  auto flank = Physics::Raycast({105, 100, 52}, {0, -1, 0});
  EXPECT_NEAR(flank->normal.x, -4 / std::sqrt(116.f), 1e-3f);
  // Outside the grid there is no ground.
  EXPECT_FALSE(Physics::Raycast({99, 100, 52}, {0, -1, 0}));
  EXPECT_FALSE(Physics::Raycast({105, 100, 61}, {0, -1, 0}));
}

TEST(TerrainCollider, LivesOnTheTerrainLayer) {
  World world;
  TerrainCollider& terrain = Ridge(world);
  EXPECT_EQ(terrain.Object().Layer(), LayerMask::NameToLayer("TerrainLayer"));
  EXPECT_TRUE(Physics::Raycast({110, 100, 55}, {0, -1, 0}, 200, LayerMask::GetMask({"TerrainLayer"})));
  EXPECT_FALSE(Physics::Raycast({110, 100, 55}, {0, -1, 0}, 200, LayerMask::GetMask({"Default"})));
  // A ball dropped onto the ridge rolls down its flank.
  Rigidbody& ball = testing::MakeBall(world, "Ball", {108, 12, 55}, 0.3f);
  testing::Frames(world, 120);
  EXPECT_LT(ball.Position().x, 106.f);
  EXPECT_GT(ball.Position().y, terrain.SampleHeight(ball.Position()));
}

}  // namespace
}  // namespace drovanel
