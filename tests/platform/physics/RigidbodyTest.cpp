#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsFixtures.h"
#include "platform/physics/Rigidbody.h"

namespace drovanel {
namespace {

using testing::Frames;
using testing::MakeBall;
using testing::MakeBox;

TEST(Rigidbody, FallsUnderGravityAndComesToRestOnABox) {
  World world;
  BoxCollider& table = MakeBox(world, "Table", {0, 0, 0}, {4, 1, 4});
  Rigidbody& ball = MakeBall(world, "Ball", {0, 20, 0});
  // Half a second of free fall: 25 steps of 0.02 s.
  Frames(world, 30);
  const float t = 25 * 0.02f;
  EXPECT_NEAR(ball.Velocity().y, -9.81f * t, 0.05f);
  EXPECT_NEAR(ball.Position().y, 20 - 0.5f * 9.81f * t * t, 0.15f);
  EXPECT_NEAR(ball.GetTransform().Position().y, ball.Position().y, 1e-6f);
  // It lands on the table top (y 0.5) and stays, radius above it, and the simulation lets it sleep.
  Frames(world, 300);
  EXPECT_NEAR(ball.Position().y, 1.f, 0.02f);
  EXPECT_NEAR(ball.Position().x, 0.f, 1e-3f);
  EXPECT_LT(glm::length(ball.Velocity()), 0.05f);
  EXPECT_TRUE(ball.IsSleeping());
  // Taking the table away wakes it and it falls on.
  table.Object().Destroy();
  Frames(world, 30);
  EXPECT_LT(ball.Position().y, 0.5f);
}

TEST(Rigidbody, ImpulseAtAPointMovesAndSpinsTheBody) {
  World world;
  GameObject& go = world.CreateObject("Crate");
  go.AddComponent<BoxCollider>().SetSize({1, 1, 1});
  Rigidbody& crate = go.AddComponent<Rigidbody>();
  crate.SetMass(2);
  crate.SetUseGravity(false);
  // 4 N s along +Z at the crate's right edge (x 0.5).
  crate.AddForceAtPosition({0, 0, 4}, {0.5f, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(crate.Velocity().z, 2.f, 1e-4f);  // 4 / 2 kg
  // Torque r x J = (0.5, 0, 0) x (0, 0, 4) = (0, -2, 0); a 1 m cube of 2 kg has inertia 2/6.
  EXPECT_NEAR(crate.AngularVelocity().y, -6.f, 1e-3f);
  EXPECT_NEAR(crate.AngularVelocity().x, 0.f, 1e-4f);
  Frames(world, 30);
  EXPECT_NEAR(crate.Position().z, 2.f * 25 * 0.02f, 0.02f);
  EXPECT_LT(crate.AngularVelocity().y, -5.f);  // slowed a little by the angular drag
  EXPECT_LT(std::abs(glm::dot(crate.Rotation(), Quaternion(1, 0, 0, 0))), 0.99f);

  // The other modes, each from rest.
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one step of 0.02 s, for a push of 10 along X
  };
  for (const Case& c : {Case{ForceMode::Impulse, 5}, Case{ForceMode::VelocityChange, 10}, Case{ForceMode::Force, 0.1f},
                        Case{ForceMode::Acceleration, 0.2f}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    crate.SetVelocity({0, 0, 0});
    crate.SetAngularVelocity({0, 0, 0});
    crate.AddForce({10, 0, 0}, c.mode);
    world.Tick(0.02f);
    EXPECT_NEAR(crate.Velocity().x, c.expectedSpeed, 1e-3f);
  }
}

TEST(Rigidbody, ExplosionPushesNearBodiesAwayAndSparesFarOnes) {
  World world;
  Rigidbody& near = MakeBall(world, "Near", {2, 0, 0});
  Rigidbody& far = MakeBall(world, "Far", {-20, 0, 0});
  near.SetUseGravity(false);
  far.SetUseGravity(false);
  for (Rigidbody* b : {&near, &far}) b->AddExplosionForce(30, {0, 0, 0}, 5, 0, ForceMode::Impulse);
  // The near ball's nearest point is 1.5 from the blast: 30 x (1 - 1.5 / 5) = 21.
  EXPECT_NEAR(near.Velocity().x, 21.f, 0.05f);
  EXPECT_EQ(far.Velocity(), Vector3(0));
}

TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushesOthers) {
  World world;
  MakeBox(world, "Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& go = world.CreateObject("Door");
  go.GetTransform().SetPosition({-3, 1, 0});
  go.AddComponent<BoxCollider>().SetSize({1, 2, 2});
  Rigidbody& door = go.AddComponent<Rigidbody>();
  door.SetIsKinematic(true);
  Rigidbody& ball = MakeBall(world, "Ball", {0, 0.5f, 0});
  Frames(world, 10);
  for (int i = 0; i < 60; ++i) {
    door.MovePosition(door.Position() + Vector3(0.05f, 0, 0));
    world.Tick(1.f / 60.f);
  }
  EXPECT_NEAR(door.Position().x, 0.f, 1e-4f);
  EXPECT_NEAR(door.Position().y, 1.f, 1e-6f);  // not pulled by gravity
  EXPECT_GT(ball.Position().x, 0.9f);          // pushed ahead of the door's face at x 0.5
  // A query finds the door where its transform is.
  EXPECT_EQ(Physics::Raycast({0, 5, 0}, {0, -1, 0})->rigidbody.Get(), &door);
}

TEST(Rigidbody, CollidersOfOneBodyMoveTogether) {
  World world;
  MakeBox(world, "Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& go = world.CreateObject("Dumbbell");
  go.GetTransform().SetPosition({0, 3, 0});
  auto& left = go.AddComponent<SphereCollider>();
  left.SetCenter({-1, 0, 0});
  auto& right = go.AddComponent<SphereCollider>();
  right.SetCenter({1, 0, 0});
  Rigidbody& body = go.AddComponent<Rigidbody>();
  EXPECT_EQ(left.AttachedRigidbody(), &body);
  Frames(world, 120);
  // Resting on both balls: the pivot sits one radius up.
  EXPECT_NEAR(body.Position().y, 0.5f, 0.03f);
  auto hit = Physics::Raycast({1, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), &right);
  EXPECT_EQ(hit->rigidbody.Get(), &body);
  EXPECT_NEAR(hit->point.y, 1.f, 0.03f);
  // Without its body the colliders stay where they are, as static ones.
  body.Destroy();
  world.Tick(1.f / 60.f);
  EXPECT_EQ(left.AttachedRigidbody(), nullptr);
  EXPECT_EQ(Physics::Raycast({-1, 5, 0}, {0, -1, 0})->collider.Get(), &left);
}

}  // namespace
}  // namespace drovanel
