#pragma once
// The test island with its player, for the movement and look tests.
#include <gtest/gtest.h>

#include "entities/PlayerEventHandler.h"
#include "firstperson/CCDrivenController.h"
#include "firstperson/MouseLook.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "testkit/TestWorld.h"

namespace drovanel::testing {

// The island loaded and its player standing at the spawn point, at rest.
class PlayerOnIsland : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world->Scenes().LoadScene("TestIsland"));
    GameObject* go = world->Find("Player");
    ASSERT_NE(go, nullptr);
    player = go;
    hub = go->GetComponent<PlayerEventHandler>();
    movement = go->GetComponent<CCDrivenController>();
    look = go->GetComponent<MouseLook>();
    controller = go->GetComponent<CharacterController>();
    ASSERT_TRUE(hub && movement && look && controller);
    BeforeFirstFrame();
    // Half a second to settle on the ground (crouching needs more than 0.3 s of game time).
    world.Step(30);
    ASSERT_TRUE(controller->IsGrounded());
  }
  // Runs before the player's first frame (its Start).
  virtual void BeforeFirstFrame() {}

  Vector3 Feet() const { return player->GetTransform().Position(); }
  static float Horizontal(const Vector3& v) { return glm::length(Vector2(v.x, v.z)); }
  // Puts the player's feet at `feet` and lets it settle for `frames` frames.
  void Place(const Vector3& feet, int frames = 20) {
    player->GetTransform().SetPosition(feet);
    world.Step(frames);
  }
  // Frames of 1/60 s until `done` or `maxFrames`; answers whether `done` held.
  template <class F>
  bool StepUntil(F done, int maxFrames) {
    return world.StepUntil(done, maxFrames);
  }
  InputSystem& Input() { return InputSystem::Of(world.GetWorld()); }

  TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  GameObject* player = nullptr;
  PlayerEventHandler* hub = nullptr;
  CCDrivenController* movement = nullptr;
  MouseLook* look = nullptr;
  CharacterController* controller = nullptr;
};

}  // namespace drovanel::testing
