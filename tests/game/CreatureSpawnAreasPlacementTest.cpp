// The island's creature groups: every creature kind lives somewhere, the hunters that can kill a
// new player keep away from where the player wakes, every group stands on the ground it spawns on,
// and a player who walks up to the raptors of the hills finds them there, awake, with the far
// herds asleep and the mini-map showing the near ones.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/NetworkUtils.h"
#include "creatures/groups/AIGroup.h"
#include "creatures/groups/AnimalEnabler.h"
#include "creatures/minimap/AIMapMarker.h"
#include "creatures/minimap/MapCanvasController.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

class CreatureSpawnAreas : public ::testing::Test {
 protected:
  CreatureSpawnAreas() { NetworkUtils::SetServerOverride("http://127.0.0.1:9"); }
  ~CreatureSpawnAreas() override { NetworkUtils::SetServerOverride(""); }
  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
};

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST_F(CreatureSpawnAreas, EveryKindLivesOnTheIslandAndTheHuntersKeepAwayFromTheSpawn) {
  ASSERT_TRUE(world->Scenes().LoadScene("GameSceneDrovanelIsland"));
  GameObject* player = world->Find("Player");
  ASSERT_NE(player, nullptr);
  const Vector3 spawn = player->GetTransform().Position();
  Physics::SyncTransforms();
  std::set<std::string> kinds;
  bool night = false, day = false;
  for (AIGroup* group : world->FindObjectsOfType<AIGroup>(true)) {
    const Vector3 at = group->GetTransform().Position();
    for (const std::string& kind : group->m_Templates) {
      kinds.insert(kind);
      if (kind == "Velociraptor" || kind == "TRex")
        EXPECT_GE(Flat(at, spawn) - group->m_GroupRadius, 60.f) << group->Object().Name();
    }
    night |= group->m_SpawnMode == AIGroup::SpawnMode::AtNight;
    day |= group->m_SpawnMode == AIGroup::SpawnMode::AtDaytime;
    // On the ground (a circle) or above it (an outline casts down onto it).
    const auto ground = Physics::Raycast(at + Vector3(0, 60, 0), {0, -1, 0}, 200, LayerMask::GetMask({"TerrainLayer"}));
    ASSERT_TRUE(ground.has_value()) << group->Object().Name() << " is not over the island";
    EXPECT_GT(ground->point.y, 0.3f) << group->Object().Name() << " is in the sea";
    EXPECT_GE(at.y, ground->point.y - 0.05f) << group->Object().Name();
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"Compsognathus", "Diplodocus", "Parazaurolof", "Stegosaurus", "TRex",
                                          "Velociraptor"}));
  EXPECT_TRUE(night);
  EXPECT_TRUE(day);
}

TEST_F(CreatureSpawnAreas, RaptorsOfTheHillsAreThereForAPlayerWhoWalksUp) {
  ASSERT_TRUE(world->Scenes().LoadScene("GameSceneDrovanelIsland"));
  GameObject* player = world->Find("Player");
  GameObject* raptors = world->Find("Raptors (western hills)");
  ASSERT_TRUE(player && raptors);
  world.Step(5);
  AIGroup* group = raptors->GetComponent<AIGroup>();
  ASSERT_NE(group, nullptr);
  ASSERT_GE(group->AliveCount(), 1u);
  // Far from the player where it wakes: asleep once the enabler has looked. (A look is asked for
  // here too, so a raptor the group spawned after the routine's last look is judged as well.)
  world.Step(40);
  AnimalEnabler::I()->CheckAnimals();
  for (GameObject* raptor : group->AliveAgents()) EXPECT_FALSE(raptor->ActiveSelf());
  // The player walks up to them.
  player->GetTransform().SetPosition(raptors->GetTransform().Position() + Vector3(0, 1, -15));
  world.Step(40);
  for (GameObject* raptor : group->AliveAgents()) {
    EXPECT_TRUE(raptor->ActiveSelf());
    EXPECT_LT(Flat(raptor->GetTransform().Position(), raptors->GetTransform().Position()), 8.5f * 1.42f);
  }
  MapCanvasController* map = MapCanvasController::Existing();
  ASSERT_NE(map, nullptr) << "the HUD carries the mini-map";
  world.Step(2);
  for (GameObject* raptor : group->AliveAgents()) {
    auto* marker = raptor->GetComponent<AIMapMarker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isVisible()) << "a raptor 15 m away is on the radar";
  }
}

}  // namespace
}  // namespace drovanel
