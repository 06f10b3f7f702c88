// The automatic action's walk and work: which way it turns and walks, how the navigation mesh
// leads it round what stands in the way, and what ends it.
#include "world/AutocraftManager.h"

#include <gtest/gtest.h>

#include "firstperson/FirstPersonScene.h"
#include "firstperson/RaycastData.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavTestArea.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "world/InteractableObject.h"

namespace drovanel::testing {
namespace {

struct AutocraftWalk : FirstPersonScene {
  AutocraftWalk() {
    autocraft = &playerObject->AddComponent<AutocraftManager>();
    world.Step();
  }
  // A usable object at `at`, made the action's target, with the action on.
  InteractableObject& Target(const Vector3& at) {
    GameObject& go = world.Create("Target");
    go.GetTransform().SetPosition(at);
    go.AddComponent<BoxCollider>().SetSize(Vector3(0.5f));
    InteractableObject& target = go.AddComponent<InteractableObject>();
    player->AutocraftObject.Set(Ref<InteractableObject>(&target));
    player->Autocraft.ForceStart();
    return target;
  }
  AutocraftManager* autocraft = nullptr;
};

// Where the target stands (the player at the origin facing +z), and what the action does in one
// step: a target ahead is walked to at full speed; one well off to the side is turned to while
// walking slower; one behind (more than 80 degrees off) is turned to in place, at full turn.
TEST(AutocraftManagerTest, TurnsAndWalksTowardTheTargetByHowFarOffTheViewItIs) {
  struct Case {
    const char* name;
    Vector3 at;
    float minForward, maxForward;
    float turnSign;  // 0: hardly any turn
    bool fullTurn;
  };
  const Case cases[] = {
      {"ahead", {0, 1, 6}, 0.95f, 1.f, 0, false},
      {"ahead right", {2, 1, 6}, 0.4f, 0.95f, 1, false},
      {"behind left", {-1, 1, -6}, 0.f, 0.f, -1, true},
      {"right, past 80 degrees", {6, 1, -0.5f}, 0.f, 0.f, 1, true},
  };
  for (const Case& c : cases) {
    AutocraftWalk s;
    s.Target(c.at);
    s.world.Step();
    const Vector2 move = s.player->MovementInput.Get(), shift = s.player->AutocraftObjectShift.Get();
    EXPECT_TRUE(s.player->Autocraft.Active()) << c.name;
    EXPECT_TRUE(s.player->ViewLocked.Get()) << c.name;
    EXPECT_FLOAT_EQ(move.x, 0) << c.name;
    EXPECT_GE(move.y, c.minForward) << c.name;
    EXPECT_LE(move.y, c.maxForward) << c.name;
    if (c.fullTurn) EXPECT_FLOAT_EQ(shift.x, c.turnSign) << c.name;
    if (c.turnSign == 0) EXPECT_NEAR(shift.x, 0, 0.05f) << c.name;
    if (c.turnSign != 0 && !c.fullTurn) EXPECT_GT(shift.x * c.turnSign, 0.05f) << c.name;
  }
}

// With the navigation mesh, a target beyond the block is walked to round the block: the player
// heads for the path's next corner (off to one side) instead of straight into the block.
TEST(AutocraftManagerTest, OnTheNavigationMeshItHeadsForThePathsNextCornerRoundTheBlock) {
  AutocraftWalk s;
  NavigationWorld::Of(s.world.GetWorld()).SetNavMesh(std::shared_ptr<NavMesh>(NavTestArea::Builder().Build()));
  s.playerObject->GetTransform().SetPosition(NavTestArea::WEST);
  s.playerObject->GetTransform().SetEulerAngles({0, 90, 0});  // facing +x, at the target
  s.Target(NavTestArea::EAST + Vector3(0, 1, 0));
  s.world.Step();
  const NavMeshPath& path = s.autocraft->Path();
  ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_GT(path.corners.size(), 2u);
  EXPECT_GT(std::abs(s.player->AutocraftObjectShift.Get().x), 0.05f) << "turning toward the corner";

  // Without the mesh the same target is straight ahead.
  AutocraftWalk plain;
  plain.playerObject->GetTransform().SetPosition(NavTestArea::WEST);
  plain.playerObject->GetTransform().SetEulerAngles({0, 90, 0});
  plain.Target(NavTestArea::EAST + Vector3(0, 1, 0));
  plain.world.Step();
  EXPECT_NEAR(plain.player->AutocraftObjectShift.Get().x, 0, 0.05f);
  EXPECT_GT(plain.player->MovementInput.Get().y, 0.95f);
}

// The player's own movement ends the action, and ending it lets go of the target and the view.
TEST(AutocraftManagerTest, ThePlayersOwnMoveEndsItAndEndingItFreesTheView) {
  AutocraftWalk s;
  s.Target({0, 1, 6});
  s.world.Step();
  ASSERT_TRUE(s.player->Autocraft.Active());
  InputSystem::Of(s.world.GetWorld()).RunScript(ScriptedInput().SetAxis(0, "Vertical", 1));
  s.world.Step(2);
  EXPECT_FALSE(s.player->Autocraft.Active());
  EXPECT_FALSE(s.player->AutocraftObject.Get());
  EXPECT_FALSE(s.player->ViewLocked.Get());
  EXPECT_EQ(s.player->MovementInput.Get(), Vector2(0));
}

// Nothing under the crosshair any more and no other target in reach (the manager's search finds
// none): the action ends. While the crosshair is on the target it goes on.
TEST(AutocraftManagerTest, ATargetLostWithNoOtherInReachEndsIt) {
  AutocraftWalk s;
  InteractableObject& target = s.Target({0, 1, 6});
  s.player->RaycastData.Set(std::make_shared<RaycastData>(target, RaycastHit{}));
  s.world.Step();
  ASSERT_TRUE(s.player->Autocraft.Active());
  s.world->Destroy(target.Object());
  s.world.Step();
  s.player->RaycastData.Set(nullptr);
  EXPECT_FALSE(s.player->Autocraft.Active());
  EXPECT_FALSE(s.player->ViewLocked.Get());
}

}  // namespace
}  // namespace drovanel::testing
