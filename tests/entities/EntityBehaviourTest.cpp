/*
 * Checks how a component finds the entity hub it belongs to. The search starts on the component's
 * own object and climbs through its parents to the nearest hub; a failed search is repeated on the
 * next access, and a destroyed hub is no longer returned.
 */
#include "entities/EntityBehaviour.h"

#include <gtest/gtest.h>

#include "entities/EntityEventHandler.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// Adds nothing of its own; it exists so the base class can be attached to an object.
class Part : public EntityBehaviour {};

class EntityBehaviourTest : public ::testing::Test {
 protected:
  testing::TestWorld world;
};

TEST_F(EntityBehaviourTest, FindsTheHubOnItsOwnObject) {
  GameObject& creature = world.Create("creature");
  auto& hub = creature.AddComponent<EntityEventHandler>();
  auto& part = creature.AddComponent<Part>();
  EXPECT_EQ(part.Entity(), &hub);
}

TEST_F(EntityBehaviourTest, PrefersItsOwnObjectOverAParent) {
  GameObject& root = world.Create("root");
  root.AddComponent<EntityEventHandler>();
  GameObject& child = world.Create("child", &root);
  auto& own = child.AddComponent<EntityEventHandler>();
  auto& part = child.AddComponent<Part>();
  EXPECT_EQ(part.Entity(), &own);
}

TEST_F(EntityBehaviourTest, FindsTheNearestParentHub) {
  GameObject& root = world.Create("root");
  root.AddComponent<EntityEventHandler>();
  GameObject& body = world.Create("body", &root);
  auto& nearest = body.AddComponent<EntityEventHandler>();
  GameObject& leg = world.Create("leg", &body);
  auto& part = leg.AddComponent<Part>();
  EXPECT_EQ(part.Entity(), &nearest);
}

TEST_F(EntityBehaviourTest, NoHubYetIsRetriedOnTheNextAccess) {
  GameObject& creature = world.Create("creature");
  auto& part = creature.AddComponent<Part>();
  // This miss must not be remembered, or the hub added next would stay unseen.
  EXPECT_EQ(part.Entity(), nullptr);
  auto& hub = creature.AddComponent<EntityEventHandler>();
  EXPECT_EQ(part.Entity(), &hub);
}

TEST_F(EntityBehaviourTest, DestroyedHubIsNotHandedOut) {
  GameObject& creature = world.Create("creature");
  auto& hub = creature.AddComponent<EntityEventHandler>();
  auto& part = creature.AddComponent<Part>();
  // The first access finds the hub, so a remembered pointer would be caught once the hub is gone.
  ASSERT_EQ(part.Entity(), &hub);
  hub.Destroy();
  world.Step();
  EXPECT_EQ(part.Entity(), nullptr);
}

}  // namespace
}  // namespace drovanel
