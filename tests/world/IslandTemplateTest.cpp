// The island as it ships: it builds without a complaint and holds what the game expects, the sea
// and the edge of the world included; its lookout's ladder can be climbed and can't be walked
// through.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/AppModel.h"
#include "config/ConfigUtils.h"
#include "core/IWaterQuery.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/CCDrivenController.h"
#include "items/InventoryController.h"
#include "items/ItemDatabaseLoader.h"
#include "items/ItemHolder.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "platform/navigation/NavigationWorld.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"
#include "testkit/TestWorld.h"
#include "world/IslandBounds.h"
#include "world/KillPlane.h"
#include "world/LootObject.h"
#include "world/MineableObject.h"
#include "world/UnderwaterView.h"
#include "world/WaterSurface.h"

namespace drovanel {
namespace {

TEST(IslandTemplateTest, BuildsCleanlyWithEveryResourceKindAndASpawnOnLand) {
  testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  // The game's items, which the beach crates fill themselves from.
  world.Create("Game").AddComponent<InventoryController>().SetDatabase(ItemDatabaseLoader::BuiltIn());
  testing::LogCapture log;
  GameObject* island = world->Scenes().Instantiate("DrovanelIsland");
  ASSERT_NE(island, nullptr);
  world.Step(2);
  EXPECT_EQ(log.Count(Console::Level::Error), 0u) << (log.Entries().empty() ? "" : log.Entries().front().text);
  EXPECT_EQ(log.Count(Console::Level::Warning), 0u) << (log.Entries().empty() ? "" : log.Entries().front().text);

  // Every rock, tree and plant kind of the configuration stands somewhere on the island.
  GameStateDto config = ConfigUtils::GetPopulatedGameState();
  for (const auto& mineable : config.mineableConfig.mineables)
    EXPECT_NE(island->GetTransform().Find(mineable.name), nullptr) << mineable.name;

  Transform* spawn = island->GetTransform().Find("Player Spawn Point");
  ASSERT_NE(spawn, nullptr);
  auto hit = Physics::Raycast(spawn->Position(), Vector3(0, -1, 0), 20.f);
  ASSERT_TRUE(hit.has_value()) << "there is ground under the spawn point";
  EXPECT_GT(hit->point.y, 0.5f) << "the spawn point is on land, above the sea";
  EXPECT_LT(hit->distance, 0.5f) << "close enough to the ground that arriving does not hurt";
  EXPECT_NE(island->GetTransform().Find("Ladder"), nullptr);

  // Every resource that is mined out comes back, trees and rocks leaving their stump or rubble
  // meanwhile; the crates on the beach hold loot.
  for (const MineableObject* m : world->FindObjectsOfType<MineableObject>()) {
    EXPECT_GT(m->m_RegrowSeconds, 0.f) << m->Object().Name();
    if (m->m_NeedsTool) EXPECT_FALSE(m->m_DestroyedObject.empty()) << m->Object().Name();
  }
  size_t crates = 0;
  for (const LootObject* chest : world->FindObjectsOfType<LootObject>()) {
    ++crates;
    EXPECT_TRUE(std::any_of(chest->ItemHolders().begin(), chest->ItemHolders().end(), [](const auto& holder) {
      return holder->HasItem();
    })) << chest->Object().Name();
  }
  EXPECT_GE(crates, 3u);
}

// The island makes its navigation mesh from its own terrain and colliders: from where the player
// wakes a creature or the automatic action finds a whole path to every tree and rock (all stand on
// land), and nothing of the mesh lies out at sea.
TEST(IslandTemplateTest, ItsNavigationMeshReachesEveryResourceFromTheSpawnAndStaysOnLand) {
  testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  testing::TempDir cache;
  NavigationWorld& navigation = NavigationWorld::Of(world.GetWorld());
  navigation.SetCacheFolder(cache.Path());
  GameObject* island = world->Scenes().Instantiate("DrovanelIsland");
  ASSERT_NE(island, nullptr);
  world.Step(2);
  ASSERT_NE(navigation.Mesh(), nullptr);
  const Vector3 spawn = island->GetTransform().Find("Player Spawn Point")->Position();
  ASSERT_TRUE(navigation.SamplePosition(spawn, 1.f)) << "the spawn point stands on the mesh";
  int reached = 0;
  NavMeshPath path;
  for (const MineableObject* m : world->FindObjectsOfType<MineableObject>()) {
    if (!m->m_NeedsTool) continue;
    // The mesh ends a little short of the trunk or the rock: the walk goes to the nearest point.
    const Vector3 at = m->GetTransform().Position();
    const std::optional<NavMeshHit> beside = navigation.SamplePosition(at, 4.f);
    ASSERT_TRUE(beside) << m->Object().Name() << " has walkable ground beside it";
    EXPECT_EQ(navigation.CalculatePath(spawn, beside->position, path), NavMeshPathStatus::PathComplete)
        << m->Object().Name() << " at " << at.x << ", " << at.z;
    ++reached;
  }
  EXPECT_GT(reached, 30);
  for (const Vector3 sea : {Vector3(0, -6, -125), Vector3(140, -6, 0), Vector3(-118, -3, 0)})
    EXPECT_FALSE(navigation.SamplePosition(sea, 3.f)) << sea.x << ", " << sea.z;
}

// A player of the island's build (capsule, movement, look) on the shipped island, put in front of
// the lookout's ladder or under the lookout.
class LookoutLadder : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* built = world->Scenes().Instantiate("DrovanelIsland");
    ASSERT_NE(built, nullptr);
    island = &built->GetTransform();
    ladder = island->Find("Ladder");
    deck = island->Find("Lookout/Deck");
    ASSERT_TRUE(ladder && deck);
    deckTop = deck->Position().y + deck->LossyScale().y / 2;
    const auto roots = world->Scenes().BuildFromText(R"({"objects": [
        {"id": "player", "name": "Player", "tag": "Player", "layer": "Player",
         "components": [
           {"type": "CharacterController",
            "fields": {"center": [0, 1, 0], "radius": 0.4, "height": 2, "slopeLimit": 45, "stepOffset": 0.3}},
           {"type": "PlayerEventHandler"}, {"type": "CCDrivenController"},
           {"type": "MouseLook", "fields": {"m_LookRoot": {"ref": "lookRoot"}, "m_PlayerRoot": {"ref": "player"}}}],
         "children": [{"id": "lookRoot", "name": "Look Root", "layer": "Player", "position": [0, 1.7, 0]}]}]})",
                                                     "player");
    ASSERT_EQ(roots.size(), 1u);
    player = roots[0];
    hub = player->GetComponent<PlayerEventHandler>();
    controller = player->GetComponent<CharacterController>();
    ASSERT_TRUE(hub && controller);
  }
  // Feet `back` metres in front of the ladder's face (negative: behind it) and `side` metres to
  // its right, on the ground, facing the way `yaw` says (0: towards the lookout).
  void StandBy(float back, float yaw, float side = 0) {
    const Vector3 at = ladder->Position() - ladder->Forward() * back + ladder->Right() * side;
    const auto ground = Physics::Raycast(at + Vector3(0, 3, 0), Vector3(0, -1, 0), 10.f, Physics::ALL_LAYERS,
                                         QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(ground.has_value());
    player->GetTransform().SetPosition(ground->point + Vector3(0, 0.1f, 0));
    player->GetTransform().SetEulerAngles(Vector3(0, yaw, 0));
    world.Step(30);
    ASSERT_TRUE(controller->IsGrounded());
  }
  // How far the feet are in front of the ladder's face, along its forward axis.
  float InFront() const { return glm::dot(ladder->Position() - player->GetTransform().Position(), ladder->Forward()); }

  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  Transform* island = nullptr;
  Transform* ladder = nullptr;
  Transform* deck = nullptr;
  float deckTop = 0;
  GameObject* player = nullptr;
  PlayerEventHandler* hub = nullptr;
  CharacterController* controller = nullptr;
};

// Where the climb starts: in front of the rungs facing them, or off to one side, coming at them
// from an angle.
struct Approach {
  const char* name;
  float side;  // metres to the ladder's right
  float yaw;   // degrees from facing the lookout
};

class LookoutLadderClimb : public LookoutLadder, public ::testing::WithParamInterface<Approach> {};

const Approach APPROACHES[] = {{"SquareOn", 0, 0}, {"FromTheLeft", -1.2f, 40}, {"FromTheRight", 1.f, -30}};

TEST_P(LookoutLadderClimb, PushingAgainstItClimbsToTheDeck) {
  StandBy(1.5f, GetParam().yaw, GetParam().side);
  ASSERT_LT(player->GetTransform().Position().y, deckTop - 3) << "the deck is well above the ground";
  hub->MovementInput.Set(Vector2(0, 1));
  bool climbed = false;
  float closest = InFront();
  // Up the rungs: on the ladder, in front of its face all the way, until the feet are over the deck.
  ASSERT_TRUE(world.StepUntil(
      [&] {
        climbed = climbed || !hub->NearLadders.empty();
        if (player->GetTransform().Position().y < deckTop - 0.2f) closest = std::min(closest, InFront());
        return player->GetTransform().Position().y > deckTop - 0.05f && hub->NearLadders.empty();
      },
      60 * 15));
  EXPECT_TRUE(climbed);
  EXPECT_GT(closest, 0.3f) << "the face of the ladder held the body off while it climbed";
  hub->MovementInput.Set(Vector2(0, 0.5f));
  world.Step(30);
  hub->MovementInput.Set(Vector2(0));
  ASSERT_TRUE(world.StepUntil([&] { return controller->IsGrounded(); }, 120));
  world.Step(30);
  EXPECT_NEAR(player->GetTransform().Position().y, deckTop, 0.1f) << "standing on the deck";
  EXPECT_LT(InFront(), 0) << "beyond the ladder, over the deck";
  const Vector3 onDeck = player->GetTransform().Position() - deck->Position();
  EXPECT_LT(std::max(std::abs(onDeck.x), std::abs(onDeck.z)), deck->LossyScale().x / 2);
}

INSTANTIATE_TEST_SUITE_P(Island, LookoutLadderClimb, ::testing::ValuesIn(APPROACHES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookoutLadder, CantBeWalkedThroughFromUnderTheLookout) {
  StandBy(-1.2f, 180);  // under the deck, facing out towards the beach
  hub->MovementInput.Set(Vector2(0, 1));
  world.Step(180);
  EXPECT_LT(InFront(), -0.3f) << "still behind the ladder after three seconds of walking into it";
  EXPECT_LT(player->GetTransform().Position().y, deckTop - 2);
}

// The sea all round, deep along the world's edge, with ground under all of it: nowhere inside
// the walls can a player fall through, walk out to them, or see the water end.
TEST(IslandTemplateTest, TheSeaSurroundsTheLandAndTheWorldsEdgeStandsInDeepWater) {
  testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  GameObject* island = world->Scenes().Instantiate("DrovanelIsland");
  ASSERT_NE(island, nullptr);
  world.Step(2);
  const IWaterQuery* water = world->Services().Find<IWaterQuery>();
  const IslandBounds* bounds = island->GetComponentInChildren<IslandBounds>();
  const KillPlane* floor = island->GetComponentInChildren<KillPlane>();
  const WaterSurface* surface = island->GetComponentInChildren<WaterSurface>();
  const RenderSettings* sky = island->GetComponentInChildren<RenderSettings>();
  ASSERT_TRUE(water && bounds && floor && surface && sky);
  EXPECT_NE(island->GetComponentInChildren<UnderwaterView>(), nullptr);

  const Vector3 spawn = island->GetTransform().Find("Player Spawn Point")->Position();
  ASSERT_TRUE(water->WaterAt(spawn).has_value()) << "the sea reaches under the island";
  EXPECT_GT(spawn.y, water->WaterAt(spawn)->surfaceHeight) << "the spawn point is dry";

  const float swimDepth = CCDrivenController().m_SwimDepth;
  const Vector3 middle = bounds->Middle();
  int land = 0;
  for (float x = -bounds->m_Size.x / 2 + 1; x < bounds->m_Size.x / 2; x += 8) {
    for (float z = -bounds->m_Size.y / 2 + 1; z < bounds->m_Size.y / 2; z += 8) {
      const Vector3 above = middle + Vector3(x, 100, z);
      const auto ground = Physics::Raycast(above, Vector3(0, -1, 0), 200.f);
      ASSERT_TRUE(ground.has_value()) << "a hole in the world at " << x << ", " << z;
      EXPECT_GT(ground->point.y, floor->m_Height);
      const auto sea = water->WaterAt(ground->point);
      ASSERT_TRUE(sea.has_value()) << x << ", " << z;
      if (ground->point.y > sea->surfaceHeight) {
        ++land;
        EXPECT_GT(bounds->DistanceInside(ground->point), 40.f) << "land near the edge at " << x << ", " << z;
      }
      if (bounds->DistanceInside(ground->point) < 10)
        EXPECT_LT(ground->point.y, sea->surfaceHeight - swimDepth - 1)
            << "shallow water at the edge, " << x << ", " << z;
    }
  }
  EXPECT_GT(land, 100) << "an island, not only sea";
  // From the walls the drawn sea runs on until the fog hides everything.
  EXPECT_GE(surface->m_Size.x / 2 - bounds->m_Size.x / 2, sky->FogEndDistance());
  EXPECT_GE(surface->m_Size.y / 2 - bounds->m_Size.y / 2, sky->FogEndDistance());
}

}  // namespace
}  // namespace drovanel
