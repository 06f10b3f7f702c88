/*
 * Runs the resetter in a small world with two spawn points and watches the children of its
 * container. Frames pass only through Step, so each stage sets up its state, steps, and then looks
 * at the result.
 */
#include "creatures/CannibalResetter.h"

#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// The tool places one creature per spawn point on its first frame, and a fresh set (the old ones
// gone) each time O is pressed.
TEST(CannibalResetterTest, PlacesOnePerSpawnPointAndReplacesThemOnO) {
  testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  GameObject& container = world.Create("Container");
  GameObject& a = world.Create("A");
  a.GetTransform().SetPosition({3, 0, 4});
  GameObject& b = world.Create("B");
  b.GetTransform().SetPosition({-5, 0, 1});
  CannibalResetter& resetter = world.Create("Resetter").AddComponent<CannibalResetter>();
  resetter.m_CannibalTemplate = "TrainingTarget";
  resetter.m_SpawnPoints = {&a, &b};
  resetter.m_Container = &container;
  world.Step(2);
  ASSERT_EQ(container.GetTransform().ChildCount(), 2u);
  // A Ref rather than a plain pointer, because the object is about to be destroyed and Get must
  // then tell that it is gone.
  const Ref<GameObject> first(&container.GetTransform().GetChild(0)->Object());
  EXPECT_EQ(first->GetTransform().Position(), Vector3(3, 0, 4));
  EXPECT_EQ(container.GetTransform().GetChild(1)->Position(), Vector3(-5, 0, 1));

  world.Step(5);
  EXPECT_TRUE(first.Get()) << "nothing pressed, nothing replaced";
  // The key is never released afterwards, so the later steps run with it held down and the second
  // set must survive them.
  InputSystem::Of(world.GetWorld()).Keyboard().SetKey("O", true);
  world.Step(2);
  EXPECT_FALSE(first.Get());
  EXPECT_EQ(container.GetTransform().ChildCount(), 2u);
  const Ref<GameObject> second(&container.GetTransform().GetChild(0)->Object());
  world.Step(5);
  EXPECT_TRUE(second.Get()) << "holding the key is one press";
}

}  // namespace
}  // namespace drovanel
