#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {

TEST(CapsuleCollider, LiesAlongItsAxis) {
  World world;
  GameObject& go = world.CreateObject("Log");
  auto& capsule = go.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.25f);
  capsule.SetHeight(3);
  capsule.SetDirection(0);
  EXPECT_NEAR(capsule.GetBounds().extents.x, 1.5f, 1e-3f);
  EXPECT_NEAR(capsule.GetBounds().extents.y, 0.25f, 1e-3f);
  // Over the rounded end (its centre at x 1.25) the surface is lower than over the middle.
  // (Bullet's ray test meets rounded shapes to within about 5 mm.)
  EXPECT_NEAR(Physics::Raycast({0.4f, 5, 0}, {0, -1, 0})->distance, 5 - 0.25f, 6e-3f);
  EXPECT_NEAR(Physics::Raycast({1.45f, 5, 0}, {0, -1, 0})->distance, 5 - std::sqrt(0.25f * 0.25f - 0.2f * 0.2f), 6e-3f);
  EXPECT_FALSE(Physics::Raycast({1.6f, 5, 0}, {0, -1, 0}));
}

}  // namespace
}  // namespace drovanel
