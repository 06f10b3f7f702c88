/*
 * Steps small worlds and checks what comes out of the simulation: the trigger and contact calls
 * made to receivers, and where rays find colliders after the scene has changed. Receivers write
 * into string lists held by the test, so a whole history can be compared at once. Later tests
 * cover how long the physics lives beside its world, a changed gravity, and scenes built from JSON
 * text. The simulation advances in steps of 0.02 s: a tick of that length makes one step, whereas
 * Frames ticks at 1/60 s, so 30 frames make 25 steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsFixtures.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/SceneManager.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::Frames;
using testing::MakeBall;
using testing::MakeBox;
using testing::PhysicsRecorder;

// Adds a recorder that keeps only the address of the list, so the list has to live while the world
// is stepped. Recorders may share one list, which then holds their calls in the order made. The
// returned reference lets a test disable the recorder or read the collisions it kept.
PhysicsRecorder& Listen(GameObject& go, const std::string& tag, std::vector<std::string>& calls) {
  auto& r = go.AddComponent<PhysicsRecorder>();
  r.tag = tag;
  r.calls = &calls;
  return r;
}

// A ball falls through a trigger slab onto a floor.
TEST(PhysicsWorld, TriggerAndContactCallsReachTheReceiversOnBothObjects) {
  World world;
  std::vector<std::string> zoneCalls, floorCalls, ballCalls, muted;
  // The slab spans y 2.5 to 3.5 and Floor's top is at y 0. With a radius of 0.5 the ball's centre
  // enters the slab at y 4, leaves it at 2 and lands at 0.5, which fixes the order of the calls
  // expected below.
  BoxCollider& zone = MakeBox(world, "Zone", {0, 3, 0}, {4, 1, 4}, 0, true);
  BoxCollider& floor = MakeBox(world, "Floor", {0, -0.5f, 0}, {10, 1, 10});
  Rigidbody& ball = MakeBall(world, "Ball", {0, 6, 0});
  Listen(zone.Object(), "zone", zoneCalls);
  Listen(floor.Object(), "floor", floorCalls);
  PhysicsRecorder& onBall = Listen(ball.Object(), "ball", ballCalls);
  // A disabled receiver hears nothing.
  Listen(ball.Object(), "muted", muted).SetEnabled(false);

  // 3 s in all; the fall of 5.5 takes a little over 1 s, so the ball then lies on the floor for a
  // long while.
  Frames(world, 180);
  EXPECT_EQ(zoneCalls, (std::vector<std::string>{"zone.TriggerEnter:Ball", "zone.TriggerExit:Ball"}));
  // Resting adds nothing: a contact that lasts gives one CollisionEnter and no exit, even when it
  // goes on for many steps.
  EXPECT_EQ(ballCalls,
            (std::vector<std::string>{"ball.TriggerEnter:Zone", "ball.TriggerExit:Zone", "ball.CollisionEnter:Floor"}));
  EXPECT_EQ(floorCalls, std::vector<std::string>{"floor.CollisionEnter:Ball"});
  EXPECT_TRUE(muted.empty());
  ASSERT_EQ(onBall.collisions.size(), 1u);
  const Collision& landing = onBall.collisions[0];
  // Each side is told about the other, so the ball's record names the floor's collider, and its
  // rigidbody is empty because Floor has none.
  EXPECT_EQ(landing.collider.Get(), &floor);
  EXPECT_FALSE(landing.rigidbody);
  ASSERT_FALSE(landing.contacts.empty());
  EXPECT_NEAR(landing.contacts[0].normal.y, 1.f, 1e-3f);  // away from the floor, towards the ball
  EXPECT_NEAR(landing.contacts[0].point.y, 0.f, 0.02f);
  // Points the same way as the normal, up towards the ball that heard the call.
  EXPECT_GT(landing.impulse.y, 0.f);

  // Lifting the ball off the floor ends the contact.
  ballCalls.clear();
  floorCalls.clear();
  // At 1.5 the ball is 1 clear of the floor and its top, at y 2, is still below the slab at 2.5,
  // so no trigger call mixes in.
  ball.GetTransform().SetPosition({0, 1.5f, 0});
  // Clears whatever speed is left, so that nothing but gravity moves the ball in the one step that
  // follows.
  ball.SetVelocity({0, 0, 0});
  world.Tick(0.02f);
  EXPECT_EQ(ballCalls, std::vector<std::string>{"ball.CollisionExit:Floor"});
  EXPECT_EQ(floorCalls, std::vector<std::string>{"floor.CollisionExit:Ball"});
}

// Throws out of a trigger call, so that the step has to contain the failure of one receiver and go
// on to the next.
class Thrower : public Component, public IPhysicsReceiver {
 public:
  void OnTriggerEnter(Collider&) override { throw std::runtime_error("no entry"); }
};

TEST(PhysicsWorld, AReceiverThatFailsDoesNotStopTheOthers) {
  World world;
  std::vector<std::string> calls;
  BoxCollider& zone = MakeBox(world, "Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
  // On the same object as the recorder below, so both are due the same TriggerEnter.
  zone.Object().AddComponent<Thrower>();
  Listen(zone.Object(), "zone", calls);
  // Starts inside the zone: an overlap present from the first step counts as an entry, with no
  // surface crossed.
  Rigidbody& ball = MakeBall(world, "Ball", {0, 0, 0});
  // Without gravity the ball stays in the zone, so no TriggerExit can follow.
  ball.SetUseGravity(false);
  testing::LogCapture log;
  Frames(world, 3);
  EXPECT_EQ(calls, std::vector<std::string>{"zone.TriggerEnter:Ball"});
  // The exception ends up as an error in the log, with the name of the call and the exception's
  // own text.
  EXPECT_TRUE(log.Contains(Console::Level::Error, "failed in OnTriggerEnter: no entry"));
}

// On the first landing it hears of, destroys at once every other ball it was given.
class Smasher : public Component, public IPhysicsReceiver {
 public:
  // Plain pointers to objects the world owns; they are good only until the first landing, when the
  // list is emptied.
  std::vector<GameObject*> balls;
  std::vector<std::string>* calls = nullptr;
  void OnCollisionEnter(const Collision& c) override {
    // The handle may come back null, in which case the call is still written down, with "?" for
    // the name.
    GameObject* landed = c.gameObject.Get();
    calls->push_back("floor.CollisionEnter:" + (landed ? landed->Name() : std::string("?")));
    // The exchange empties the member before anything is destroyed, so a later landing finds no
    // balls and never touches a dead pointer. The ball that landed is spared, since its own call
    // may still be due.
    for (GameObject* ball : std::exchange(balls, {}))
      if (ball != landed) GetWorld().DestroyImmediate(*ball);
  }
};

// Three balls land in the same step; the floor's first call destroys the other two at once: their
// calls of that step are dropped, and the one that stays hears of its landing as usual.
TEST(PhysicsWorld, CollidersDestroyedByAReceiverHearNothingMoreOfTheStep) {
  World world;
  // Shared by the floor and all three balls, so its size counts every call that got through.
  std::vector<std::string> calls;
  BoxCollider& floor = MakeBox(world, "Floor", {0, -0.5f, 0}, {20, 1, 20});
  auto& smasher = floor.Object().AddComponent<Smasher>();
  smasher.calls = &calls;
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    // Puts the balls at x -3, 0 and 3, too far apart to touch with a radius of 0.5. The equal
    // height makes them land in the same step.
    Rigidbody& ball = MakeBall(world, names[i], {static_cast<float>(i) * 3 - 3, 2, 0});
    smasher.balls.push_back(&ball.Object());
    // The ball's name doubles as its tag, so its own calls can be looked up later by the name
    // found in the floor's call.
    Listen(ball.Object(), names[i], calls);
  }
  Frames(world, 90);
  // One call to the floor and one to the surviving ball. Three undisturbed landings would have
  // made six.
  ASSERT_EQ(calls.size(), 2u) << ::testing::PrintToString(calls);
  // Neither which ball is reported first nor which side hears first is laid down, so the floor's
  // call is searched for.
  const auto floorCall =
      std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("floor."); });
  ASSERT_NE(floorCall, calls.end());
  // Takes what follows the colon: "floor.CollisionEnter:B" gives "B".
  const std::string survivor = floorCall->substr(floorCall->find(':') + 1);
  EXPECT_NE(std::find(calls.begin(), calls.end(), survivor + ".CollisionEnter:Floor"), calls.end())
      << ::testing::PrintToString(calls);
  GameObject* left = world.Find(survivor);
  ASSERT_NE(left, nullptr);
  // The survivor's record must be whole even if it was delivered after the other balls were
  // destroyed in the same step, so its contact is checked as well as its name.
  const PhysicsRecorder& heard = *left->GetComponent<PhysicsRecorder>();
  ASSERT_EQ(heard.collisions.size(), 1u);
  ASSERT_FALSE(heard.collisions[0].contacts.empty());
  EXPECT_NEAR(heard.collisions[0].contacts[0].normal.y, 1.f, 1e-3f);
  EXPECT_NEAR(heard.collisions[0].contacts[0].point.y, 0.f, 0.02f);
  EXPECT_NEAR(left->GetTransform().Position().y, 0.5f, 0.05f);
}

TEST(PhysicsWorld, DisablingAColliderInsideATriggerEndsTheOverlap) {
  World world;
  std::vector<std::string> calls;
  BoxCollider& zone = MakeBox(world, "Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
  Listen(zone.Object(), "zone", calls);
  Rigidbody& ball = MakeBall(world, "Ball", {0, 0, 0});
  ball.SetUseGravity(false);
  // Three frames are 0.05 s, enough for at least two steps, so each change below is seen before
  // the next one is made.
  Frames(world, 3);
  // The ball has not moved; switching its collider off alone has to count as leaving the zone.
  ball.GetComponent<Collider>()->SetEnabled(false);
  Frames(world, 3);
  // Switched on again in the same place, it counts as a new entry.
  ball.GetComponent<Collider>()->SetEnabled(true);
  Frames(world, 3);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"zone.TriggerEnter:Ball", "zone.TriggerExit:Ball", "zone.TriggerEnter:Ball"}));
}

// A cart carrying a box and a floating ball, and a crate beside it, after a first step.
struct Cart {
  // Declared first because the objects below are created in it as the members are initialised in
  // order.
  World world;
  GameObject& cart = world.CreateObject("Cart");
  BoxCollider& load = MakeBox(world, "Load", {0, 0, 2}, {1, 1, 1});
  Rigidbody& ball = MakeBall(world, "Ball", {0, 0, -2});
  BoxCollider& crate = MakeBox(world, "Crate", {0, 0, -6}, {1, 1, 1});
  Cart() {
    // The cart is still at the origin, so parenting moves nothing: Load's local position is also
    // its world position, (0, 0, 2).
    load.GetTransform().SetParent(&cart.GetTransform());
    ball.GetTransform().SetParent(&cart.GetTransform());
    // Keeps the ball level with the cart, at y 0, so a probe can expect it at a known place.
    ball.SetUseGravity(false);
    // Puts the colliders in their starting places, so that what a case does next is a change to a
    // stepped scene and not part of building it.
    world.Tick(0.02f);
  }
};

// What the next step picks up of what changed since the last: each case changes the cart's scene
// and steps; then a ray straight down through each probe's point meets the object named (or
// nothing where a thing was or is no longer).
TEST(PhysicsWorld, AStepPicksUpWhatChangedSinceTheLast) {
  struct Probe {
    // Only x and z select the target, as the ray is cast straight down through this point.
    Vector3 at;
    const char* meets;  // null: nothing
    // Narrowed only by the layer case, which looks for the crate under its new layer and then
    // under the old one.
    int32_t layers = Physics::ALL_LAYERS;
  };
  const int32_t creature = LayerMask::NameToLayer("Creature");
  const struct {
    const char* change;
    std::function<void(Cart&)> act;
    // Probes cover the places left as well as the places reached. When the cart turns 90 degrees
    // about Y its +Z becomes +X, so Load goes from (0, 0, 2) to (2, 0, 0) and the old place must
    // be empty.
    std::vector<Probe> probes;
  } cases[] = {
      {"the cart moved: what it carries, the ball's body too, moved with it",
       [](Cart& c) { c.cart.GetTransform().SetPosition({10, 0, 0}); },
       {{{10, 0, 2}, "Load"},
        {{10, 0, -2}, "Ball"},
        {{0, 0, 2}, nullptr},
        {{0, 0, -2}, nullptr},
        {{0, 0, -6}, "Crate"}}},
      {"the cart turned",
       [](Cart& c) { c.cart.GetTransform().SetEulerAngles({0, 90, 0}); },
       {{{2, 0, 0}, "Load"}, {{-2, 0, 0}, "Ball"}, {{0, 0, 2}, nullptr}}},
      {"a box added after the first step, then moved",
       [](Cart& c) {
         BoxCollider& late = MakeBox(c.world, "Late", {20, 0, 0}, {1, 1, 1});
         // An extra step while Late is at its first place, so the move that follows is a change to
         // a collider already stepped.
         c.world.Tick(0.02f);
         late.GetTransform().SetPosition({20, 0, 5});
       },
       {{{20, 0, 5}, "Late"}, {{20, 0, 0}, nullptr}}},
      {"the load re-parented onto the crate, which then moved",
       [](Cart& c) {
         // With false the local position is kept, not the place in the world: (0, 0, 2) under a
         // crate at (5, 0, -6) comes to (5, 0, -4).
         c.load.GetTransform().SetParent(&c.crate.GetTransform(), false);
         c.crate.GetTransform().SetPosition({5, 0, -6});
       },
       {{{5, 0, -4}, "Load"}, {{5, 0, -6}, "Crate"}, {{0, 0, 2}, nullptr}}},
      {"the load disabled, moved, enabled again, and the cart moved",
       [](Cart& c) {
         c.load.SetEnabled(false);
         // Moved while disabled: the new local z must hold once the collider is back, and the
         // cart's move adds x 10, giving (10, 0, 4).
         c.load.GetTransform().SetLocalPosition({0, 0, 4});
         c.load.SetEnabled(true);
         c.cart.GetTransform().SetPosition({10, 0, 0});
       },
       {{{10, 0, 4}, "Load"}, {{0, 0, 4}, nullptr}, {{0, 0, 2}, nullptr}}},
      {"the crate moved and destroyed at once, then the cart moved",
       [](Cart& c) {
         // Moving comes before destroying on purpose, so the step meets an object that changed and
         // is already gone. The cart's move must still be carried out.
         c.crate.GetTransform().SetPosition({5, 0, -6});
         c.cart.GetTransform().SetPosition({10, 0, 0});
         c.world.DestroyImmediate(c.crate.Object());
       },
       {{{5, 0, -6}, nullptr}, {{0, 0, -6}, nullptr}, {{10, 0, 2}, "Load"}, {{10, 0, -2}, "Ball"}}},
      {"the cart moved and destroyed at once with what it carries",
       [](Cart& c) {
         c.cart.GetTransform().SetPosition({10, 0, 0});
         // Takes Load and Ball along as children of the cart; the crate is not one of them and
         // stays.
         c.world.DestroyImmediate(c.cart);
       },
       {{{10, 0, 2}, nullptr}, {{10, 0, -2}, nullptr}, {{0, 0, 2}, nullptr}, {{0, 0, -6}, "Crate"}}},
      {"the crate's layer changed",
       [creature](Cart& c) { c.crate.Object().SetLayer(creature); },
       {{{0, 0, -6}, "Crate", LayerMask::Bit(creature)}, {{0, 0, -6}, nullptr, LayerMask::Bit(0)}}},
  };
  for (const auto& c : cases) {
    // A new scene for each case, so no case sees the changes of another.
    Cart scene;
    c.act(scene);
    // One step of exactly 0.02 s has to be enough to take in everything the case did.
    scene.world.Tick(0.02f);
    for (const Probe& p : c.probes) {
      auto hit = Physics::Raycast(p.at + Vector3(0, 10, 0), {0, -1, 0}, 20, p.layers);
      // A miss becomes null and then "nothing", so an expected gap and an expected name go through
      // the same comparison.
      const Collider* met = hit ? hit->collider.Get() : nullptr;
      EXPECT_EQ(met ? met->Name() : "nothing", p.meets ? p.meets : "nothing")
          << c.change << ", at " << p.at.x << " " << p.at.z;
    }
    // And the world steps on with whatever is left.
    Frames(scene.world, 3);
  }
}

TEST(PhysicsWorld, StepsWithTheWorldAndGoesWithIt) {
  // Held by pointer so that the world can be ended in the middle of the test.
  auto world = std::make_unique<World>();
  MakeBox(*world, "Floor", {0, -0.5f, 0}, {10, 1, 10});
  Rigidbody& ball = MakeBall(*world, "Ball", {0, 3, 0});
  // Find only looks: it answers null for a world without physics, as the end of the test shows.
  // Here the colliders have already brought it into being.
  PhysicsWorld* physics = PhysicsWorld::Find(*world);
  ASSERT_NE(physics, nullptr);
  EXPECT_EQ(&PhysicsWorld::Of(*world), physics);
  // Nothing moves without a frame; a frame shorter than a step does not step either.
  world->Tick(0.01f);
  // An exact comparison is right, since no step has run. The 0.01 s is not lost: the next tick
  // brings the total to 0.02 s and the ball starts to fall.
  EXPECT_EQ(ball.Position().y, 3.f);
  world->Tick(0.01f);
  EXPECT_LT(ball.Position().y, 3.f);
  // The physics outlives scene changes but not the world.
  world->DestroySceneObjects();
  // The same physics as before, yet the ray below finds nothing, because the colliders went with
  // their objects.
  EXPECT_EQ(PhysicsWorld::Find(*world), physics);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
  world.reset();
  // A new world (perhaps at the same address) starts without physics.
  World next;
  EXPECT_EQ(PhysicsWorld::Find(next), nullptr);
}

TEST(PhysicsWorld, GravityCanBeChanged) {
  World world;
  Rigidbody& ball = MakeBall(world, "Ball", {0, 0, 0});
  Rigidbody& floating = MakeBall(world, "Floating", {5, 0, 0});
  floating.SetUseGravity(false);
  Physics::SetGravity({0, 0, 5});
  EXPECT_EQ(Physics::Gravity(), Vector3(0, 0, 5));
  // 1 s, or 50 steps of 0.02 s, each adding 5 x 0.02 = 0.1 to the speed, which makes 5.
  Frames(world, 60);
  EXPECT_NEAR(ball.Velocity().z, 5.f, 0.01f);
  // Exactly zero, as gravity is the only thing that could have moved it.
  EXPECT_EQ(floating.Velocity(), Vector3(0));
}

// Scenes describe physics as data: every physics component and field can be written there.
TEST(PhysicsWorld, ScenesBuildColliderBodiesAndControllers) {
  ComponentRegistry registry;
  // The component types must be registered before the text is built, because it refers to them by
  // name.
  RegisterPlatformComponents(registry);
  World world(&registry);
  testing::LogCapture log;
  world.Scenes().BuildFromText(R"({"objects": [
      {"id": "ground", "name": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20], "center": [0, 0, 0]}}]},
      {"id": "zone", "name": "Zone", "position": [5, 1, 5],
       "components": [{"type": "SphereCollider", "fields": {"radius": 1, "isTrigger": true}}]},
      {"id": "log", "name": "Log", "position": [-5, 0.25, 0],
       "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 3, "direction": 2}}]},
      {"id": "ball", "name": "Ball", "position": [0, 3, 0],
       "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}},
                      {"type": "Rigidbody", "fields": {"mass": 4, "drag": 0.5, "angularDrag": 1,
                                                       "useGravity": true, "isKinematic": false}}]},
      {"id": "ramp", "name": "Ramp", "position": [5, 0.5, -5],
       "components": [{"type": "MeshCollider", "fields": {"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],
                                                          "triangles": [0, 2, 1], "subMeshes": [[0, 2, 1]],
                                                          "convex": false}}]},
      {"id": "hill", "name": "Hill", "position": [-10, 0, -10],
       "components": [{"type": "TerrainCollider", "fields": {"samplesX": 2, "samplesZ": 2,
                                                             "heights": [1, 1, 1, 1], "size": [4, 4]}}]},
      {"id": "player", "name": "Player", "position": [-3, 0.1, 3],
       "components": [{"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "radius": 0.4, "height": 1.8,
                                                                 "slopeLimit": 40, "stepOffset": 0.25,
                                                                 "skinWidth": 0.05, "minMoveDistance": 0}}]}
    ]})",
                               "physics test");
  EXPECT_EQ(log.Count(Console::Level::Error), 0u);
  EXPECT_EQ(log.Count(Console::Level::Warning), 0u);
  // 2 s, enough for the ball to drop from y 3 and settle even with its drag.
  Frames(world, 120);
  Rigidbody* ball = world.Find("Ball")->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(ball->Mass(), 4.f);
  EXPECT_FLOAT_EQ(ball->Drag(), 0.5f);
  EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f);
  EXPECT_TRUE(world.Find("Zone")->GetComponent<Collider>()->IsTrigger());
  // Direction 2 lays the capsule along Z, from z -1.5 to 1.5. Standing upright it would reach only
  // z 0.25, and the ray at 1.4 would miss it.
  EXPECT_EQ(Physics::Raycast({-5, 5, 1.4f}, {0, -1, 0})->collider->Name(), "Log");
  // In the ramp's own space the ray passes x 0.2, z 0.4. Their sum is below 1, so it falls inside
  // the only triangle, number 0.
  EXPECT_EQ(Physics::Raycast({5.2f, 5, -4.6f}, {0, -1, 0})->triangleIndex, 0);
  // All four heights are 1 and the hill stands at y 0, so the surface is level at y 1.
  EXPECT_NEAR(Physics::Raycast({-8, 5, -8}, {0, -1, 0})->point.y, 1.f, 1e-3f);
  auto* player = world.Find("Player")->GetComponent<CharacterController>();
  EXPECT_FLOAT_EQ(player->SlopeLimit(), 40.f);
  EXPECT_FLOAT_EQ(player->StepOffset(), 0.25f);
  player->Move({0, -1, 0});
  EXPECT_TRUE(player->IsGrounded());
  // The capsule's foot is at the pivot (0.9 less half of 1.8). The ground at y 0 cuts the move of
  // 1 short, and the skin width of 0.05 remains between them.
  EXPECT_NEAR(player->GetTransform().Position().y, 0.05f, 2e-3f);
}

}  // namespace
}  // namespace drovanel
