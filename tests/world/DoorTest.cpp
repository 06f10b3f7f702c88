// A door swings open and shut on its hinge, its collider following the leaf.
#include "world/Door.h"

#include <gtest/gtest.h>

#include <optional>

#include "entities/PlayerEventHandler.h"
#include "firstperson/FirstPersonScene.h"
#include "firstperson/RaycastData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"

namespace drovanel {
namespace {

// A 1 m wide leaf hanging from a hinge at the origin, closed along +X, opening to -Z (yaw 90).
struct DoorScene {
  testing::FirstPersonScene fp;
  Door* door = nullptr;
  BoxCollider* leaf = nullptr;
  GameObject* hinge = nullptr;

  // The speed is text because it is spliced into the JSON as it stands, where it has to read as a
  // number.
  explicit DoorScene(const std::string& speed = "6") {
    const auto roots = fp.world->Scenes().BuildFromText(R"({"objects": [{"id": "hinge", "name": "Hinge",
        "position": [0, 0, 5], "children": [{"id": "leaf", "name": "Leaf", "layer": "Interactable",
          "position": [0.5, 1, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [1, 2, 0.1]}},
            {"type": "Door", "fields": {"m_Model": {"ref": "hinge"}, "m_Collider": {"ref": "leaf"},
              "m_ClosedRotation": [0, 0, 0], "m_OpenRotation": [0, 90, 0], "m_AnimationSpeed": )" +
                                                            speed + R"(,
              "m_InteractionThreeshold": 1}}]}]}]})",
                                                        "door");
    hinge = roots.at(0);
    leaf = hinge->GetTransform().GetChild(0)->Object().GetComponent<BoxCollider>();
    door = leaf->Object().GetComponent<Door>();
    fp.world.Step();
  }
  // Puts the door under the crosshair and presses interact once. The result of TryStart is not
  // checked, so the door may ignore the press; ForceStop ends the action so that the next Use can
  // start it again.
  void Use() {
    fp.player->RaycastData.Set(std::make_shared<RaycastData>(*door, RaycastHit{}));
    fp.player->Interact.TryStart();
    fp.player->Interact.ForceStop();
  }
  // Answers false when the door is still moving after that many frames, so callers assert it
  // before they look at the resting pose.
  bool SettleWithin(int frames) {
    return fp.world.StepUntil([&] { return !door->Moving(); }, frames);
  }
  // What a ray straight down from `from` meets on the interactable layer.
  static std::optional<RaycastHit> Across(Vector3 from) {
    // The hinge moves by its transform, so the physics scene has to take over the new poses before
    // the ray is cast.
    Physics::SyncTransforms();
    return Physics::Raycast(from, {0, -1, 0}, 3, LayerMask::GetMask({"Interactable"}), QueryTriggerInteraction::Ignore);
  }
};

// The leaf is 2 m high with its centre at y = 1, so its top is at y = 2. A ray from 2.5 that is 3
// m long runs down to -0.5 and passes through its whole height.
constexpr Vector3 CLOSED_LEAF{0.5f, 2.5f, 5};    // above the leaf's middle when closed
// A yaw of 90 degrees takes the leaf's offset (0.5, 1, 0) to (0, 1, -0.5); with the hinge at z = 5
// its middle stands at z = 4.5.
constexpr Vector3 OPEN_LEAF{0, 2.5f, 5 - 0.5f};  // above it when open (swung to -Z)

TEST(Door, OpeningSwingsTheLeafWithItsColliderOffUntilItStandsStill) {
  DoorScene s;
  EXPECT_FALSE(s.door->IsOpen());
  ASSERT_TRUE(DoorScene::Across(CLOSED_LEAF).has_value()) << "the closed leaf blocks the doorway";
  EXPECT_NEAR(s.door->HitPivotPoint().x, 0.5f, 1e-3f);

  s.Use();
  EXPECT_TRUE(s.door->IsOpen()) << "open as soon as it starts swinging";
  EXPECT_TRUE(s.door->Moving());
  EXPECT_FALSE(s.leaf->Enabled()) << "no collider while it swings";
  ASSERT_TRUE(s.SettleWithin(300));
  EXPECT_TRUE(s.leaf->Enabled());
  EXPECT_NEAR(s.hinge->GetTransform().LocalEulerAngles().y, 90, 0.6f);

  // The open leaf is 0.1 m thick around x = 0, so a ray at x = 0.5 misses it.
  EXPECT_FALSE(DoorScene::Across(CLOSED_LEAF).has_value()) << "the doorway is free";
  const auto open = DoorScene::Across(OPEN_LEAF);
  ASSERT_TRUE(open.has_value()) << "the collider went with the leaf";
  EXPECT_EQ(open->collider.Get(), s.leaf);
  // The pivot point follows the swing too: x goes from 0.5 to 0 and z from 5 to 4.5.
  EXPECT_NEAR(s.door->HitPivotPoint().z, 4.5f, 0.02f);
  EXPECT_NEAR(s.door->HitPivotPoint().x, 0, 0.02f);

  // Lets the interaction delay of 1 second pass, so that this press counts.
  s.fp.Wait(1);
  s.Use();
  EXPECT_FALSE(s.door->IsOpen());
  ASSERT_TRUE(s.SettleWithin(300));
  EXPECT_TRUE(DoorScene::Across(CLOSED_LEAF).has_value()) << "closed again";
}

TEST(Door, TappingTwiceWithinTheDelayTogglesOnceAndAfterItTurnsTheSwingBack) {
  DoorScene s;
  s.Use();
  // Half of the 1 second delay, so the next press has to be ignored.
  s.fp.Wait(0.5f);
  s.Use();
  EXPECT_TRUE(s.door->IsOpen()) << "the second tap came too soon";

  // 0.5 + 0.6 = 1.1 seconds since the first press, just past the delay. The ignored press must not
  // have started the delay again, or this one would come too soon as well.
  s.fp.Wait(0.6f);
  ASSERT_TRUE(s.door->Moving() || s.door->IsOpen());
  s.Use();
  EXPECT_FALSE(s.door->IsOpen()) << "a tap after the delay closes it, even mid-swing";
  ASSERT_TRUE(s.SettleWithin(300));
  EXPECT_TRUE(s.leaf->Enabled());
  EXPECT_NEAR(s.hinge->GetTransform().LocalEulerAngles().y, 0, 0.6f);
}

TEST(Door, ADoorSavedOpenStartsOpenAndANonsenseSpeedStillLetsItFinishItsSwing) {
  testing::TestWorld world;
  const auto roots = world->Scenes().BuildFromText(R"({"objects": [{"id": "hinge", "name": "Hinge",
      "components": [{"type": "BoxCollider"},
        {"type": "Door", "fields": {"m_Model": {"ref": "hinge"}, "m_Collider": {"ref": "hinge"},
          "m_OpenRotation": [0, -90, 0], "m_Open": true}}]}]})",
                                                   "door");
  world.Step();
  EXPECT_TRUE(roots.at(0)->GetComponent<Door>()->IsOpen());
  // One step after loading the hinge is already at its open angle, so a saved open door does not
  // play its swing.
  EXPECT_NEAR(roots[0]->GetTransform().LocalEulerAngles().y, -90, 0.1f);

  DoorScene still("0");  // a speed of 0 would never arrive, its collider off for good
  still.Use();
  ASSERT_TRUE(still.SettleWithin(600));
  EXPECT_TRUE(still.leaf->Enabled());
}

}  // namespace
}  // namespace drovanel
