/*
 * Checks the Physics queries (rays, sphere casts, overlaps) against small scenes whose geometry is
 * simple enough to work out every distance by hand. The tests on the shared fixture ask about the
 * same row of boxes and vary the mask, the trigger choice or the query shape. Two further tests
 * build their own worlds: one steps the simulation to compare ignored pairs with pairs that still
 * collide, the other feeds in unusable numbers and reads the log as well as the answers. The
 * queries name no world, so each is asked only after the objects it should find have been made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsFixtures.h"
#include "platform/physics/PhysicsWorld.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::MakeBall;
using testing::MakeBox;

// NaN compares false with everything, so a plain "below zero" test lets it through. The bad input
// cases therefore try it separately from negative values.
constexpr float PHYSICS_NAN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// Gathers names into a set so that overlap results can be compared whatever order they come in.
// Equal names collapse into one entry, so the objects of a scene need distinct names.
std::set<std::string> Names(const std::vector<Collider*>& colliders) {
  std::set<std::string> out;
  for (Collider* c : colliders) out.insert(c->Name());
  return out;
}

// Three unit boxes in a row along +Z (at z = 5, 10, 15), the middle one a trigger.
class RowOfBoxes : public ::testing::Test {
 protected:
  // Must stay the first member: members are initialised in order of declaration, and each MakeBox
  // call below needs a living world. GoogleTest builds a new fixture for each test, so boxes added
  // by one test are gone in the next.
  World world;
  // Front face at z 5 - 0.5 = 4.5, the distance expected of a ray from the origin.
  BoxCollider& near = MakeBox(world, "Near", {0, 0, 5}, {1, 1, 1});
  // Stands in front of Near, with its face at z 2.5, so a ray along +Z meets it first unless
  // triggers are left out.
  BoxCollider& trigger = MakeBox(world, "Trigger", {0, 0, 3}, {1, 1, 1}, 0, true);
  // Being 2 wide, it has its front face at z 10 - 1 = 9 and reaches x 1, so a ray at x 0.8 hits it
  // after passing Near. The separate layer lets a mask pick it out.
  BoxCollider& far = MakeBox(world, "Far", {0, 0, 10}, {2, 2, 2}, LayerMask::NameToLayer("Interactable"));
};

TEST_F(RowOfBoxes, RaycastReportsTheNearestSurface) {
  // The ray starts off the axis so that the point checked below is where the ray met the face and
  // not the centre of the box.
  auto hit = Physics::Raycast({0.2f, 0.1f, 0}, {0, 0, 1}, 100, Physics::DEFAULT_RAYCAST_LAYERS,
                              QueryTriggerInteraction::Ignore);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), &near);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.x, 0.2f, 1e-4f);
  EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);
  EXPECT_EQ(hit->GetTransform(), &near.GetTransform());
  EXPECT_FALSE(hit->rigidbody);
  // A box has no triangles to number, hence -1; a mesh collider answers with a real index.
  EXPECT_EQ(hit->triangleIndex, -1);
  // Too short a ray, or one pointing away, hits nothing.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, -1, QueryTriggerInteraction::Ignore));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100));
}

TEST_F(RowOfBoxes, TriggersAreHitOnlyWhenTheQueryWantsThem) {
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, -1, QueryTriggerInteraction::Ignore)->collider.Get(), &near);
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, -1, QueryTriggerInteraction::Collide)->collider.Get(),
            &trigger);
  // The world's setting decides for UseGlobal.
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1})->collider.Get(), &trigger);
  // With the setting off, the same default ray goes through Trigger to Near. The last check shows
  // that an explicit Collide outranks the setting.
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1})->collider.Get(), &near);
  // A sphere of 0.2 at z 3 lies wholly inside Trigger (2.5 to 3.5) and well short of Near, so the
  // count depends on the trigger alone.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.2f).size(), 0u);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.2f, -1, QueryTriggerInteraction::Collide).size(), 1u);
}

TEST_F(RowOfBoxes, LayerMaskLeavesOtherLayersOut) {
  // GetMask gives a set of bits while NameToLayer gives an index; queries take the bits and
  // objects take the index.
  const int32_t interactable = LayerMask::GetMask({"Interactable"});
  // Trigger and Near both stand in front of Far, so the mask has to act before the nearest hit is
  // chosen, not on the chosen hit.
  auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, interactable);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), &far);
  EXPECT_NEAR(hit->distance, 9.f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::GetMask({"Water", "Player"})));
  // "Ignore Raycast" is left out of the default mask.
  MakeBox(world, "Hidden", {0, 0, 1}, {1, 1, 1}, LayerMask::NameToLayer("Ignore Raycast"));
  // Hidden spans z 0.5 to 1.5 and would be the first thing met, so getting Near shows that its
  // layer was skipped.
  EXPECT_EQ(
      Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggerInteraction::Ignore)
          ->collider.Get(),
      &near);
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::ALL_LAYERS)->collider->Name(), "Hidden");
}

TEST_F(RowOfBoxes, RaycastAllListsEachColliderNearestFirst) {
  // The expected order by distance (2.5, 4.5, 9) differs from the order in which the fixture
  // creates the boxes (Near, Trigger, Far).
  auto hits = Physics::RaycastAll(Ray{{0, 0, 0}, {0, 0, 1}}, 100, -1, QueryTriggerInteraction::Collide);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider.Get(), &trigger);
  EXPECT_EQ(hits[1].collider.Get(), &near);
  EXPECT_EQ(hits[2].collider.Get(), &far);
  EXPECT_NEAR(hits[2].distance, 9.f, 1e-3f);
}

TEST_F(RowOfBoxes, SphereCastTouchesWhatARayPassesBy) {
  // 0.8 to the side the ray misses the near box (half width 0.5); a ball of 0.5 does not.
  EXPECT_EQ(Physics::Raycast({0.8f, 0, 0}, {0, 0, 1}, 100, -1, QueryTriggerInteraction::Ignore)->collider.Get(), &far);
  // The ball sweeps x 0.3 to 1.3 and so clips Near's edge at 0.5. The centre passes that edge 0.3
  // to the side, which gives 4.5 - 0.4 = 4.1. The distance is the travel of the centre, while the
  // point lies on the box.
  auto hit = Physics::SphereCast({0.8f, 0, 0}, 0.5f, {0, 0, 1}, 100, -1, QueryTriggerInteraction::Ignore);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), &near);
  // The ball meets the box's near edge (x 0.5, z 4.5): its centre has gone 4.5 - sqrt(0.5^2 - 0.3^2).
  // (Sweeps see box edges rounded by the shape's 1 cm margin.)
  EXPECT_NEAR(hit->distance, 4.1f, 1e-2f);
  EXPECT_NEAR(hit->point.x, 0.5f, 1e-2f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-2f);
  // A ball that starts inside a collider does not report it.
  auto fromInside = Physics::SphereCast({0, 0, 5}, 0.3f, {0, 0, 1}, 100, -1, QueryTriggerInteraction::Ignore);
  ASSERT_TRUE(fromInside);
  EXPECT_EQ(fromInside->collider.Get(), &far);
}

TEST_F(RowOfBoxes, OverlapsFindWhatTheyTouchAndFillABufferInTheSameOrder) {
  // Side spans x 2.5 to 3.5, which leaves a gap from Near's face at 0.5 that is 2 wide and centred
  // on x 1.5. The queries below are placed in that gap.
  MakeBox(world, "Side", {3, 0, 5}, {1, 1, 1});
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 5}, 1, -1, QueryTriggerInteraction::Ignore)),
            std::set<std::string>{"Near"});
  // From x 1.5 both faces are 1 away, so a radius of 1.2 reaches both boxes.
  EXPECT_EQ(Names(Physics::OverlapSphere({1.5f, 0, 5}, 1.2f, -1, QueryTriggerInteraction::Ignore)),
            (std::set<std::string>{"Near", "Side"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 5}, 10, -1, QueryTriggerInteraction::Collide)),
            (std::set<std::string>{"Near", "Trigger", "Far", "Side"}));

  // No particular order is required of the list; it only serves as the reference the buffers must
  // agree with.
  const auto all = Physics::OverlapSphere({0, 0, 5}, 10, -1, QueryTriggerInteraction::Collide);
  Collider* buffer[2] = {nullptr, nullptr};
  // Four colliders match but there are two slots: the result is the number written, not the number
  // found, and a full buffer is no failure.
  ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 5}, 10, buffer, -1, QueryTriggerInteraction::Collide), 2);
  EXPECT_EQ(buffer[0], all[0]);
  EXPECT_EQ(buffer[1], all[1]);
  Collider* roomy[8] = {};
  ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 5}, 10, roomy, -1, QueryTriggerInteraction::Collide), 4);
  EXPECT_TRUE(std::equal(all.begin(), all.end(), roomy));

  // A box turned 45 degrees about Y reaches the side box only with its corner.
  const Quaternion turned = glm::angleAxis(glm::radians(45.f), Vector3(0, 1, 0));
  // The sizes are half extents, so the unturned box covers x 0.75 to 2.25 and stays clear of both
  // faces. The quaternion takes w first, so (1, 0, 0, 0) means no turn.
  EXPECT_EQ(Names(Physics::OverlapBox({1.5f, 0, 5}, {0.75f, 0.2f, 0.75f}, Quaternion(1, 0, 0, 0))),
            std::set<std::string>{});
  // Turned, the box reaches 0.75 x sqrt(2) = 1.06 to each side, from x 0.44 to 2.56, and so
  // touches both neighbours.
  EXPECT_EQ(Names(Physics::OverlapBox({1.5f, 0, 5}, {0.75f, 0.2f, 0.75f}, turned)),
            (std::set<std::string>{"Near", "Side"}));
  Collider* one[1] = {nullptr};
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({1.5f, 0, 5}, {0.75f, 0.2f, 0.75f}, one, turned), 1);
  // The sphere reaches x 2.6, just past Side's face at 2.5; the next one sits in the middle of the
  // gap.
  EXPECT_TRUE(Physics::CheckSphere({2.4f, 0, 5}, 0.2f));
  EXPECT_FALSE(Physics::CheckSphere({1.5f, 0, 5}, 0.2f));
}

TEST(PhysicsIgnore, IgnoredPairsPassThroughEachOtherButQueriesStillSeeBoth) {
  World world;
  BoxCollider& ignored = MakeBox(world, "Ignored", {0, 0, 0}, {4, 0.2f, 4});
  MakeBox(world, "Floor", {0, -3, 0}, {4, 0.2f, 4});
  Rigidbody& ball = MakeBall(world, "Ball", {0, 2, 0});
  Physics::IgnoreCollision(*ball.GetComponent<Collider>(), ignored);
  // Asked with the two colliders swapped, because an ignored pair has no order.
  EXPECT_TRUE(Physics::GetIgnoreCollision(ignored, *ball.GetComponent<Collider>()));
  // 2.5 s of simulation; the fall of 4.4 to the floor takes about 0.95 s, which leaves time to
  // settle.
  testing::Frames(world, 150);
  // Floor's centre, plus half its thickness, plus the ball's radius: -2.4.
  EXPECT_NEAR(ball.Position().y, -3 + 0.1f + 0.5f, 0.05f);
  EXPECT_EQ(Physics::Raycast({0, 5, 0}, {0, -1, 0})->collider.Get(), &ignored);

  // Ignoring two layers lets a ball of one fall through a floor of the other.
  World other;
  const int creature = LayerMask::NameToLayer("Creature");
  MakeBox(other, "Floor", {0, 0, 0}, {4, 0.2f, 4});
  Physics::IgnoreLayerCollision(creature, 0);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, creature));
  GameObject& go = other.CreateObject("Falling");
  // MakeBall takes no layer, so this ball is put together by hand, with the layer set before the
  // collider is added.
  go.SetLayer(creature);
  go.GetTransform().SetPosition({0, 2, 0});
  go.AddComponent<SphereCollider>();
  Rigidbody& falling = go.AddComponent<Rigidbody>();
  // The counterpart on layer 0: it has to stay on the same floor, at 0.1 + 0.5 = 0.6, which shows
  // that only the ignored layer pair lost its contacts.
  Rigidbody& resting = MakeBall(other, "Resting", {1, 2, 1});
  testing::Frames(other, 90);
  EXPECT_LT(falling.Position().y, -2.f);
  EXPECT_NEAR(resting.Position().y, 0.6f, 0.05f);
}

// Bad input answers "no hit", is reported once, and leaves the world working.
TEST(PhysicsBadInput, QueriesRefuseInputThatIsNotANumberAndSayOnce) {
  World world;
  MakeBox(world, "Wall", {0, 0, 5}, {1, 1, 1});
  // Set up before the first query, so that the single report of each complaint is caught.
  testing::LogCapture log;
  struct Case {
    const char* what;
    // Raycasts, lists and counts are all reduced to one yes or no, so one loop can run every case.
    std::function<bool()> query;  // true when something was found
    const char* message;
  };
  const Case cases[] = {
      {"PHYSICS_NAN origin",
       [] {
         return Physics::Raycast({PHYSICS_NAN, 0, 0}, {0, 0, 1}).has_value();
       },
       "not a finite number"},
      {"infinite direction",
       [] {
         return Physics::Raycast({0, 0, 0}, {0, 0, Inf}).has_value();
       },
       "not a finite number"},
      {"zero direction",
       [] {
         return Physics::Raycast({0, 0, 0}, {0, 0, 0}).has_value();
       },
       "no length"},
      {"negative distance",
       [] {
         return Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1).has_value();
       },
       "below zero"},
      {"PHYSICS_NAN distance",
       [] {
         return Physics::Raycast({0, 0, 0}, {0, 0, 1}, PHYSICS_NAN).has_value();
       },
       "not a finite number"},
      {"sphere cast PHYSICS_NAN radius",
       [] {
         return Physics::SphereCast({0, 0, 0}, PHYSICS_NAN, {0, 0, 1}).has_value();
       },
       "radius"},
      {"sphere cast zero radius",
       [] {
         return Physics::SphereCast({0, 0, 0}, 0, {0, 0, 1}).has_value();
       },
       "radius"},
      {"overlap PHYSICS_NAN position",
       [] {
         return !Physics::OverlapSphere({0, PHYSICS_NAN, 5}, 1).empty();
       },
       "not a finite number"},
      {"overlap negative radius",
       [] {
         return Physics::OverlapSphereNonAlloc({0, 0, 5}, -1, {}) > 0;
       },
       "below zero"},
      {"box with a PHYSICS_NAN turn",
       [] {
         // The box is centred inside Wall (z 4.5 to 5.5), so an empty answer comes from refusing
         // the turn and not from missing the wall.
         return !Physics::OverlapBox({0, 0, 5}, {1, 1, 1}, Quaternion(PHYSICS_NAN, 0, 0, 0)).empty();
       },
       "not a finite number"},
      {"box of negative size",
       [] {
         return !Physics::OverlapBox({0, 0, 5}, {-1, 1, 1}).empty();
       },
       "below zero"},
      {"mask of an unknown layer",
       [] {
         // An unknown name adds no bit, so the mask is 0 and the ray can meet nothing, although
         // Wall is in its path.
         return Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::GetMask({"NoSuchLayer"})).has_value();
       },
       "no physics layer named \"NoSuchLayer\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.query());
    // The second call must be refused like the first but add nothing to the log, which the check
    // for repeated texts after the loop proves.
    EXPECT_FALSE(c.query());
    // At least one, not exactly one: several cases share a fragment such as "not a finite number",
    // so the count grows as the loop goes on.
    EXPECT_GE(log.CountContaining(c.message), 1u);
  }
  // Each complaint was made once, and none was an error.
  std::set<std::string> texts;
  // insert reports false for a text seen before, so a repeated complaint fails here and prints
  // itself. Different cases must therefore differ in their full text too.
  for (const auto& e : log.Entries()) EXPECT_TRUE(texts.insert(e.text).second) << e.text;
  EXPECT_EQ(log.Count(Console::Level::Error), 0u);
  // The unknown name is dropped and the known one kept: Default is layer 0, so its bit has the
  // value 1.
  EXPECT_EQ(LayerMask::GetMask({"NoSuchLayer", "Default"}), 1);
  // A ray longer than the world is cut, not refused, and measures exactly.
  auto far = Physics::Raycast({0, 0, -50000}, {0, 0, 1}, 1e9f);
  // Wall's face is about 50 km from the start, so it is still within reach after the ray is cut to
  // 100 km.
  ASSERT_TRUE(far);
  EXPECT_NEAR(far->point.z, 4.5f, 1e-2f);
  EXPECT_TRUE(log.Contains("beyond 100 km"));
  auto endless = Physics::Raycast({0, 0, -90000}, {0, 0, 1});
  ASSERT_TRUE(endless);
  // Near 90000 neighbouring floats lie about 0.008 apart, hence the wider tolerance on the
  // distance.
  EXPECT_NEAR(endless->distance, 90004.5f, 1e-1f);
  EXPECT_NEAR(endless->point.z, 4.5f, 1e-2f);
  // The world answers as before.
  EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 4.5f, 1e-3f);
}

}  // namespace
}  // namespace drovanel
