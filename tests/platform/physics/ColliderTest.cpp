/*
 * Tests when rays can find a collider and how it keeps up with transforms. A table of unusable
 * shapes runs through one shared body: add the collider, tick, expect a miss and a single log
 * line, then repair the shape and expect a hit. The other two tests move, scale, turn and
 * re-parent objects, and probe the old and new places from above. A tick comes between a transform
 * change and its probes, while shape repairs, enabling and activation are probed with no tick in
 * between.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsFixtures.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A collider with no volume (or no number for one) stays out of the world: rays pass where it
// would be, it says so once, and it joins as soon as it gets a usable shape.
TEST(ColliderBadShape, ShapesWithoutVolumeTakeNoPartAndSaySoOnce) {
  // `add` gives the object a collider with an unusable shape and `fix` repairs that same collider.
  // `fix` casts down without a check, so both lambdas of a row must name the same type.
  struct Case {
    const char* what;
    std::function<Collider&(GameObject&)> add;
    std::function<void(Collider&)> fix;
  };
  const Case cases[] = {
      {"box of zero width",
       [](GameObject& g) -> Collider& {
         auto& b = g.AddComponent<BoxCollider>();
         b.SetSize({0, 1, 1});
         return b;
       },
       [](Collider& c) {
         static_cast<BoxCollider&>(c).SetSize({1, 1, 1});
       }},
      {"box of negative size",
       [](GameObject& g) -> Collider& {
         auto& b = g.AddComponent<BoxCollider>();
         b.SetSize({1, -2, 1});
         return b;
       },
       [](Collider& c) {
         static_cast<BoxCollider&>(c).SetSize({1, 2, 1});
       }},
      {"box of NaN size",
       [](GameObject& g) -> Collider& {
         auto& b = g.AddComponent<BoxCollider>();
         // Ordered comparisons with NaN are false, so a check such as `size <= 0` would not catch
         // this one.
         b.SetSize({1, NaN, 1});
         return b;
       },
       [](Collider& c) {
         static_cast<BoxCollider&>(c).SetSize({1, 1, 1});
       }},
      {"sphere of radius 0",
       [](GameObject& g) -> Collider& {
         auto& s = g.AddComponent<SphereCollider>();
         s.SetRadius(0);
         return s;
       },
       [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(0.5f); }},
      {"capsule of negative radius",
       [](GameObject& g) -> Collider& {
         auto& s = g.AddComponent<CapsuleCollider>();
         s.SetRadius(-1);
         return s;
       },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).SetRadius(0.5f); }},
      {"capsule on a fourth axis",
       [](GameObject& g) -> Collider& {
         auto& s = g.AddComponent<CapsuleCollider>();
         // The axes are 0 to 2. Radius and height are left alone, so the direction is the reason
         // for the refusal.
         s.SetDirection(3);
         return s;
       },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).SetDirection(2); }},
      {"controller of no height",
       [](GameObject& g) -> Collider& {
         auto& s = g.AddComponent<CharacterController>();
         s.SetHeight(0);
         return s;
       },
       [](Collider& c) { static_cast<CharacterController&>(c).SetHeight(2); }},
      {"mesh with a vertex out of range",
       [](GameObject& g) -> Collider& {
         auto& m = g.AddComponent<MeshCollider>();
         // Index 7 points past the three vertices, 0 to 2.
         m.SetSharedMesh(std::make_shared<Mesh>(Mesh{{{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 1, 7}, {}}));
         return m;
       },
       [](Collider& c) {
         // Vertex 3 is a peak at y 1, and the three triangles join it to the base corners. The ray
         // at x 0.1, z 0.1 falls inside that base and so meets a side.
         static_cast<MeshCollider&>(c).SetSharedMesh(std::make_shared<Mesh>(
             Mesh{{{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}, {0, 1, 0}}, {0, 1, 3, 1, 2, 3, 2, 0, 3}, {}}));
       }},
      {"terrain missing heights",
       [](GameObject& g) -> Collider& {
         auto& t = g.AddComponent<TerrainCollider>();
         // A 3 by 3 grid needs nine heights and gets three; the repaired 2 by 2 grid gets its
         // four.
         t.SetHeights(3, 3, {0, 0, 0}, {2, 2});
         return t;
       },
       [](Collider& c) {
         static_cast<TerrainCollider&>(c).SetHeights(2, 2, {0.5f, 0.5f, 0.5f, 0.5f}, {2, 2});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    testing::LogCapture log;
    GameObject& go = world.CreateObject(c.what);
    Collider& collider = c.add(go);
    world.Tick(1.f / 60.f);
    EXPECT_FALSE(collider.InPhysicsWorld());
    EXPECT_FALSE(Physics::Raycast({0.1f, 5, 0.1f}, {0, -1, 0}, 20));
    EXPECT_EQ(log.CountContaining("takes no part in physics"), 1u);
    // The second tick shows that the complaint is not repeated per step: the count stays at 1.
    world.Tick(1.f / 60.f);
    EXPECT_EQ(log.CountContaining("takes no part in physics"), 1u);
    c.fix(collider);
    EXPECT_TRUE(collider.InPhysicsWorld());
    auto hit = Physics::Raycast({0.1f, 5, 0.1f}, {0, -1, 0}, 20);
    // The hit is dereferenced next, so a miss has to end the test here; the later rows then do not
    // run.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), &collider);
  }
}

TEST(Collider, FollowsItsObjectsPoseAndScale) {
  World world;
  BoxCollider& box = testing::MakeBox(world, "Crate", {0, 0, 0}, {1, 2, 1});
  // The centre is an offset in the box's own space: 2 high around y 1, the box reaches from y 0 to
  // 2. Extents are half sizes, hence 1.
  box.SetCenter({0, 1, 0});
  Bounds b = box.GetBounds();
  EXPECT_NEAR(b.center.y, 1.f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 1.f, 1e-4f);

  // Moved and scaled, it is found in its new place from the next physics step on.
  box.GetTransform().SetPosition({10, 0, 0});
  // Scale acts on the centre offset as well as the size: the centre goes to 1 * 2 = 2, the half
  // height to 1 * 2 = 2, and the top to 2 + 2 = 4, where the ray lands.
  box.GetTransform().SetLocalScale({2, 2, 2});
  world.Tick(0.02f);
  b = box.GetBounds();
  EXPECT_NEAR(b.center.x, 10.f, 1e-4f);
  EXPECT_NEAR(b.center.y, 2.f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 2.f, 1e-4f);
  auto hit = Physics::Raycast({10, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 4.f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));

  // Disabled, deactivated or destroyed, it is gone.
  box.SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({10, 10, 0}, {0, -1, 0}));
  box.SetEnabled(true);
  box.Object().SetActive(false);
  EXPECT_FALSE(Physics::Raycast({10, 10, 0}, {0, -1, 0}));
  box.Object().SetActive(true);
  // This hit shows that the misses above came from the switches, and that the last miss below
  // comes from Destroy().
  EXPECT_TRUE(Physics::Raycast({10, 10, 0}, {0, -1, 0}));
  box.Object().Destroy();
  world.Tick(1.f / 60.f);
  EXPECT_FALSE(Physics::Raycast({10, 10, 0}, {0, -1, 0}));
}

// A collider is followed when an object above it moves, turns or is re-parented, as when it moves
// itself; one that stays put is left alone.
TEST(Collider, FollowsTheObjectsAboveIt) {
  World world;
  GameObject& cart = world.CreateObject("Cart");
  GameObject& other = world.CreateObject("Other");
  other.GetTransform().SetPosition({0, 0, 30});
  BoxCollider& box = testing::MakeBox(world, "Load", {0, 0, 0}, {1, 1, 1});
  box.GetTransform().SetParent(&cart.GetTransform());
  // Set after parenting, so the load's place does not depend on what SetParent() kept.
  box.GetTransform().SetLocalPosition({0, 0, 2});
  world.Tick(0.02f);
  ASSERT_TRUE(Physics::Raycast({0, 10, 2}, {0, -1, 0}));

  // Only the cart changes here. The load keeps its local (0, 0, 2), so its world place becomes
  // (10, 0, 2).
  cart.GetTransform().SetPosition({10, 0, 0});
  world.Tick(0.02f);
  EXPECT_TRUE(Physics::Raycast({10, 10, 2}, {0, -1, 0})) << "the cart moved";
  EXPECT_FALSE(Physics::Raycast({0, 10, 2}, {0, -1, 0}));

  // A quarter turn about Y carries local +Z onto +X: the load goes from (10, 0, 2) to (12, 0, 0).
  // It reaches only 0.5 to either side, so a ray at x 12 would have missed it before the turn.
  cart.GetTransform().SetEulerAngles({0, 90, 0});
  world.Tick(0.02f);
  EXPECT_TRUE(Physics::Raycast({12, 10, 0}, {0, -1, 0})) << "the cart turned: the load is now along +X";

  // With `false` the local offset (0, 0, 2) is kept and now counts from z 30, which gives 32.
  box.GetTransform().SetParent(&other.GetTransform(), false);
  world.Tick(0.02f);
  EXPECT_TRUE(Physics::Raycast({0, 10, 32}, {0, -1, 0})) << "moved onto the other object, keeping its local place";
  EXPECT_FALSE(Physics::Raycast({12, 10, 0}, {0, -1, 0}));
}

}  // namespace
}  // namespace drovanel
