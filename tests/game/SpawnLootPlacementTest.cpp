// The supply chest and the pickups near where the player starts stand on the terrain a few metres
// to the right of the path to the training target, and hold what they promise once the game runs.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/NetworkUtils.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "testkit/TestWorld.h"
#include "world/ItemPickup.h"
#include "world/LootObject.h"
#include "world/ManyItemsPickup.h"

namespace drovanel {
namespace {

// Each test gets a fresh fixture, so the island is loaded anew for the placement checks and for
// the contents checks.
class SpawnLootPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the scene loads, so that start-up requests already meet the local address. The
    // setting is static and outlives the fixture, which is why TearDown replaces it.
    NetworkUtils::SetServerOverride("http://127.0.0.1:9");
    ASSERT_TRUE(world->Scenes().LoadScene("GameSceneDrovanelIsland"));
    // No frame has run yet, so the transforms are handed to physics here; the raycasts need the
    // terrain colliders in place.
    Physics::SyncTransforms();
  }
  void TearDown() override { NetworkUtils::SetServerOverride(""); }

  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
};

TEST_F(SpawnLootPlacement, EveryPieceStandsOnTheTerrainToTheRightOfTheStart) {
  for (const char* name : {"SupplyChest", "StonePickup", "FibreBundle", "LogPickup"}) {
    SCOPED_TRACE(name);
    GameObject* object = world->Find(name);
    ASSERT_NE(object, nullptr);
    const Vector3 at = object->GetTransform().Position();
    EXPECT_GE(at.x, 4.0f);
    EXPECT_LE(at.x, 6.5f);
    EXPECT_GT(at.z, -77.9f) << "ahead of the start";
    EXPECT_LT(at.z, -71.86f) << "not beyond the training target";
    // The ray starts 50 above the piece and runs 100 down, so it finds terrain up to 50 above or
    // below: for a piece at y = 10 it covers 60 to -40. The mask keeps the piece's own collider
    // from being hit instead.
    const auto terrain = Physics::Raycast(at + Vector3(0, 50, 0), {0, -1, 0}, 100, LayerMask::GetMask({"TerrainLayer"}),
                                          QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(terrain.has_value());
    EXPECT_NEAR(at.y, terrain->point.y, 0.08f) << "terrain height there: " << terrain->point.y;
    EXPECT_EQ(object->Layer(), LayerMask::NameToLayer("Interactable")) << "targeting finds it";
  }
}

TEST_F(SpawnLootPlacement, TheChestAndThePickupsHoldTheirItemsOnceTheGameRuns) {
  world.Step();
  auto* chest = world->Find("SupplyChest")->GetComponent<LootObject>();
  ASSERT_NE(chest, nullptr);
  // Eight holders, of which four are filled: three with fixed items and one at random, so for that
  // one only its being filled can be checked. The fifth stays empty.
  ASSERT_EQ(chest->ItemHolders().size(), 8u);
  ASSERT_TRUE(chest->ItemHolders()[0]->HasItem());
  EXPECT_EQ(chest->ItemHolders()[0]->CurrentItem()->Name(), "Rope");
  EXPECT_EQ(chest->ItemHolders()[1]->CurrentItem()->Name(), "Stone");
  EXPECT_EQ(chest->ItemHolders()[2]->CurrentItem()->Name(), "PlantFiber");
  EXPECT_TRUE(chest->ItemHolders()[3]->HasItem()) << "the random entry always finds an item";
  EXPECT_FALSE(chest->ItemHolders()[4]->HasItem());

  for (const auto& [name, item] : {std::pair{"StonePickup", "Stone"}, std::pair{"LogPickup", "Log"}}) {
    auto* pickup = world->Find(name)->GetComponent<ItemPickup>();
    ASSERT_NE(pickup, nullptr) << name;
    ASSERT_NE(pickup->ItemToAdd(), nullptr) << name;
    EXPECT_EQ(pickup->ItemToAdd()->Name(), item);
  }
  auto* bundle = world->Find("FibreBundle")->GetComponent<ManyItemsPickup>();
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->PickupItemName(), "PlantFiber");
}

}  // namespace
}  // namespace drovanel
