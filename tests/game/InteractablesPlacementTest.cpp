// The door in its frame and the lamp stand on the ground a few steps to the left of where the
// player starts, and work there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/NetworkUtils.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/FPManager.h"
#include "platform/graphics/Light.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "testkit/TestWorld.h"
#include "world/Door.h"
#include "world/Lamp.h"

namespace drovanel {
namespace {

// The ray starts 50 above the point and is 100 long, so from y = 10 it covers 60 down to -40. Only
// the terrain layer is asked, so the prop itself can't be hit. On a miss the NAN makes the
// caller's comparison fail too.
float TerrainBelow(const Vector3& at) {
  const auto terrain = Physics::Raycast(at + Vector3(0, 50, 0), {0, -1, 0}, 100, LayerMask::GetMask({"TerrainLayer"}),
                                        QueryTriggerInteraction::Ignore);
  EXPECT_TRUE(terrain.has_value());
  return terrain ? terrain->point.y : NAN;
}

class InteractablesPlacement : public ::testing::Test {
 protected:
  // Set through a static call and not on the world, so the destructor sets it again to keep this
  // address from reaching later tests.
  InteractablesPlacement() { NetworkUtils::SetServerOverride("http://127.0.0.1:9"); }
  ~InteractablesPlacement() override { NetworkUtils::SetServerOverride(""); }
  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
};

TEST_F(InteractablesPlacement, DoorAndLampStandOnTheTerrainAFewMetresLeftOfTheSpawnPoint) {
  ASSERT_TRUE(world->Scenes().LoadScene("GameSceneDrovanelIsland"));
  GameObject* player = world->Find("Player");
  ASSERT_NE(player, nullptr);
  // The raycasts below come before any step, so the colliders must first be brought to where the
  // scene put them.
  Physics::SyncTransforms();
  const Vector3 spawn = player->GetTransform().Position();
  const Vector3 right = player->GetTransform().Right();

  for (const char* name : {"Door", "Lamp"}) {
    GameObject* object = world->Find(name);
    ASSERT_NE(object, nullptr) << name;
    const Vector3 base = object->GetTransform().Position();
    const Vector3 away = base - spawn;
    // Height is left out, so a slope doesn't count. With right = (1, 0, 0), an offset of (-4, 1,
    // 2) gives -4, which passes, and a distance of about 4.5.
    EXPECT_LT(glm::dot(Vector3(away.x, 0, away.z), right), -3) << name << " lies to the left";
    EXPECT_LT(std::hypot(away.x, away.z), 9) << name << " is a few steps away";
    EXPECT_NEAR(base.y, TerrainBelow(base), 0.08f) << name;
  }

  Door* door = world->Find("Door")->GetComponentInChildren<Door>();
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->Object().Layer(), LayerMask::NameToLayer("Interactable"));
  EXPECT_FALSE(door->IsOpen());
  EXPECT_TRUE(door->OutlineActive());
  Lamp* lamp = world->Find("Lamp")->GetComponent<Lamp>();
  ASSERT_NE(lamp, nullptr);
  EXPECT_NE(lamp->m_Light.Get(), nullptr);
  EXPECT_TRUE(lamp->OutlineActive());

  // Used where they stand: the door swings open and its collider is back once it stops; the
  // lamp's light switches.
  auto* hub = player->GetComponent<PlayerEventHandler>();
  auto* manager = player->GetComponentInChildren<FPManager>(true);
  ASSERT_TRUE(hub && manager);
  world.Step();
  // Called directly, without aiming or a key press, so only the door's own response is tested.
  door->OnInteract(*hub, *manager);
  EXPECT_TRUE(door->IsOpen());
  // The collider is judged only after the door has stopped, which it must do within 300 steps.
  ASSERT_TRUE(world.StepUntil([&] { return !door->Moving(); }, 300));
  EXPECT_TRUE(door->Object().GetComponent<BoxCollider>()->Enabled());
  // Read beforehand, so the check holds whether the lamp starts lit or dark.
  const bool lit = lamp->IsOn();
  lamp->OnInteract(*hub, *manager);
  EXPECT_NE(lamp->IsOn(), lit);
}

}  // namespace
}  // namespace drovanel
