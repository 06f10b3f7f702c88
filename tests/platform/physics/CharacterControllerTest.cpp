#include <gtest/gtest.h>

#include <limits>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsFixtures.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::MakeBox;
using testing::PhysicsRecorder;

constexpr float SKIN = 0.08f;  // the controller's default skin width

// Flat ground with its top at y 0 and a controller (default size: 2 m tall, radius 0.5, pivot
// at its feet) standing on it at the origin.
class Walking : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeBox(world, "Ground", {0, -0.5f, 0}, {60, 1, 60});
    GameObject& go = world.CreateObject("Player");
    go.GetTransform().SetPosition({0, 0.3f, 0});
    controller = &go.AddComponent<CharacterController>();
    controller->SetCenter({0, 1, 0});
    recorder = &go.AddComponent<PhysicsRecorder>();
    world.Tick(1.f / 60.f);
    controller->Move({0, -1, 0});
    recorder->controllerHits.clear();
  }
  Vector3 Feet() const { return controller->GetTransform().Position(); }
  // Moves `times` times by `step`; answers the union of the flags.
  CollisionFlags Walk(const Vector3& step, int times) {
    CollisionFlags all = CollisionFlags::None;
    for (int i = 0; i < times; ++i) all |= controller->Move(step);
    return all;
  }
  // A box turned about Z so that its top rises along +X at `degrees`, meeting the ground at x 2.
  void Ramp(float degrees) {
    const float a = glm::radians(degrees);
    const Vector3 corner(-5 * std::cos(a) - 0.5f * std::sin(a), -5 * std::sin(a) + 0.5f * std::cos(a), 0);
    BoxCollider& ramp = MakeBox(world, "Ramp", Vector3(2, 0, 0) - corner, {10, 1, 6});
    ramp.GetTransform().SetRotation(glm::angleAxis(a, Vector3(0, 0, 1)));
    Physics::SyncTransforms();
  }

  World world;
  CharacterController* controller = nullptr;
  PhysicsRecorder* recorder = nullptr;
};

TEST_F(Walking, WalksOnFlatGroundAtTheSpeedAsked) {
  EXPECT_TRUE(controller->IsGrounded());
  EXPECT_NEAR(Feet().y, SKIN, 2e-3f);
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(controller->Move({0.05f, -0.02f, 0}), CollisionFlags::Below);
    EXPECT_TRUE(controller->IsGrounded());
  }
  EXPECT_NEAR(Feet().x, 3.f, 1e-3f);
  EXPECT_NEAR(Feet().y, SKIN, 2e-3f);
  EXPECT_NEAR(controller->Velocity().x, 0.05f * 60, 1e-2f);
  EXPECT_NEAR(controller->Velocity().y, 0.f, 1e-2f);
  // Stepping off into the air: the ground is gone below.
  controller->GetTransform().SetPosition({0, 5, 0});
  EXPECT_EQ(controller->Move({0.05f, -0.02f, 0}), CollisionFlags::None);
  EXPECT_FALSE(controller->IsGrounded());
}

TEST_F(Walking, StopsAtAWallAndSlidesAlongIt) {
  BoxCollider& wall = MakeBox(world, "Wall", {3, 1, 0}, {1, 2, 60});
  CollisionFlags flags = Walk({0.1f, -0.02f, 0.1f}, 60);
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
  // The capsule (0.5 + skin) stays off the wall's face at x 2.5, and keeps all of its sideways run.
  EXPECT_NEAR(Feet().x, 2.5f - 0.5f - SKIN, 2e-3f);
  EXPECT_NEAR(Feet().z, 6.f, 1e-2f);
  EXPECT_NEAR(Feet().y, SKIN, 2e-3f);
  // Straight into it goes nowhere.
  const Vector3 before = Feet();
  EXPECT_TRUE(HasFlag(controller->Move({0.1f, -0.02f, 0}), CollisionFlags::Sides));
  EXPECT_NEAR(glm::length(Feet() - before), 0.f, 1e-3f);

  // The wall was reported with its normal, the touching point and the direction of travel.
  const ControllerColliderHit* first = nullptr;
  for (const auto& h : recorder->controllerHits)
    if (h.collider.Get() == &wall) {
      first = &h;
      break;
    }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->controller.Get(), controller);
  EXPECT_NEAR(first->normal.x, -1.f, 1e-3f);
  EXPECT_NEAR(first->point.x, 2.5f, 2e-3f);
  EXPECT_NEAR(first->moveDirection.x, std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(first->moveDirection.z, std::sqrt(0.5f), 1e-3f);
  EXPECT_EQ(first->GetGameObject(), &wall.Object());
  // So was the ground under it, touched moving down.
  const auto& last = recorder->controllerHits.back();
  EXPECT_EQ(last.collider->Name(), "Ground");
  EXPECT_NEAR(last.normal.y, 1.f, 1e-3f);
  EXPECT_NEAR(last.moveDirection.y, -1.f, 1e-3f);
}

TEST_F(Walking, StepsUpLowStepsOnly) {
  struct Case {
    float height;
    bool climbs;
  };
  for (const Case& c : {Case{0.2f, true}, Case{0.28f, true}, Case{0.33f, false}, Case{0.5f, false}}) {
    SCOPED_TRACE(c.height);
    controller->GetTransform().SetPosition({0, SKIN, 0});
    BoxCollider& step = MakeBox(world, "Step", {3.5f, c.height / 2, 0}, {3, c.height, 4});
    controller->Move({0, -0.1f, 0});
    Walk({0.05f, -0.02f, 0}, 80);
    if (c.climbs) {
      EXPECT_NEAR(Feet().x, 4.f, 1e-2f);
      EXPECT_NEAR(Feet().y, c.height + SKIN, 3e-3f);
    } else {
      // Stopped where the skinned capsule's lower ball meets the rim of the step.
      const float r = 0.5f + SKIN;
      EXPECT_NEAR(Feet().x, 2.f - std::sqrt(r * r - (r - c.height) * (r - c.height)),
                  5e-3f);  // edges are a little rounded
      EXPECT_NEAR(Feet().y, SKIN, 2e-3f);
    }
    EXPECT_TRUE(controller->IsGrounded());
    step.Object().Destroy();
    world.Tick(1.f / 60.f);
  }
}

TEST_F(Walking, ClimbsASlopeUnderTheLimitAndNotASteeperOne) {
  Ramp(20);
  for (int i = 0; i < 100; ++i) {
    controller->Move({0.05f, -0.02f, 0});
    if (Feet().x > 2.5f) EXPECT_TRUE(controller->IsGrounded()) << "at x " << Feet().x;
  }
  // Five metres along the ground, climbing all the way.
  EXPECT_NEAR(Feet().x, 5.f, 0.05f);
  // The skinned capsule's lower ball rests on the slope: its centre is 0.58 from the surface.
  const float slope = glm::radians(20.f);
  EXPECT_NEAR(Feet().y, (Feet().x - 2) * std::tan(slope) + (0.5f + SKIN) / std::cos(slope) - 0.5f, 0.01f);
  // Walking back down keeps the ground under the feet.
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(HasFlag(controller->Move({-0.05f, -0.02f, 0}), CollisionFlags::Below));
}

TEST_F(Walking, DoesNotClimbASlopeSteeperThanTheLimit) {
  Ramp(60);
  float highest = Feet().y;
  for (int i = 0; i < 120; ++i) {
    controller->Move({0.05f, -0.02f, 0});
    highest = std::max(highest, Feet().y);
  }
  EXPECT_LT(highest, 0.25f);
  EXPECT_LT(Feet().x, 2.f);
  // With a limit above the slope it walks up.
  controller->SetSlopeLimit(70);
  for (int i = 0; i < 40; ++i) controller->Move({0.05f, -0.02f, 0});
  EXPECT_GT(Feet().y, 1.f);
}

TEST_F(Walking, HitsItsHeadOnACeiling) {
  MakeBox(world, "Ceiling", {0, 3, 0}, {4, 1, 4});
  const CollisionFlags flags = controller->Move({0, 1, 0});
  EXPECT_EQ(flags, CollisionFlags::Above);
  EXPECT_FALSE(controller->IsGrounded());
  // The top of the capsule (2 m above the feet, plus skin) stops under the ceiling at 2.5.
  EXPECT_NEAR(Feet().y, 2.5f - 2 - SKIN, 2e-3f);
}

TEST_F(Walking, IsBlockedByBodiesAndPassesThroughTriggers) {
  std::vector<std::string> zoneCalls, playerCalls;
  BoxCollider& zone = MakeBox(world, "Zone", {2, 1, 0}, {1, 2, 4}, 0, true);
  auto& zoneRecorder = zone.Object().AddComponent<PhysicsRecorder>();
  zoneRecorder.tag = "zone";
  zoneRecorder.calls = &zoneCalls;
  recorder->tag = "player";
  recorder->calls = &playerCalls;
  GameObject& crate = world.CreateObject("Crate");
  crate.GetTransform().SetPosition({5, 0.5f, 0});
  crate.AddComponent<BoxCollider>();
  Rigidbody& body = crate.AddComponent<Rigidbody>();
  body.SetMass(50);
  for (int i = 0; i < 80; ++i) {
    controller->Move({0.05f, -0.02f, 0});
    world.Tick(1.f / 60.f);
  }
  // Through the trigger (which heard it come and go), up to the crate's face at x 4.5.
  EXPECT_NEAR(Feet().x, 4.5f - 0.5f - SKIN, 0.01f);
  EXPECT_EQ(zoneCalls, (std::vector<std::string>{"zone.TriggerEnter:Player", "zone.TriggerExit:Player"}));
  EXPECT_EQ(playerCalls, (std::vector<std::string>{"player.TriggerEnter:Zone", "player.TriggerExit:Zone"}));
  bool touchedBody = false;
  for (const auto& h : recorder->controllerHits) touchedBody = touchedBody || h.rigidbody.Get() == &body;
  EXPECT_TRUE(touchedBody);
  // Told to ignore the crate, it walks through.
  Physics::IgnoreCollision(*controller, *crate.GetComponent<Collider>());
  Walk({0.05f, -0.02f, 0}, 40);
  EXPECT_GT(Feet().x, 5.5f);
}

TEST_F(Walking, RefusesAMoveThatIsNotANumber) {
  testing::LogCapture log;
  const Vector3 before = Feet();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(controller->Move({nan, 0, 0}), CollisionFlags::None);
  EXPECT_EQ(controller->Move({0, std::numeric_limits<float>::infinity(), 0}), CollisionFlags::None);
  EXPECT_EQ(Feet(), before);
  EXPECT_EQ(log.CountContaining("not a finite number"), 1u);
  EXPECT_EQ(controller->Move({0.05f, -0.02f, 0}), CollisionFlags::Below);
}

}  // namespace
}  // namespace drovanel
