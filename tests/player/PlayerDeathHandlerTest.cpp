/*
 * Exercises the player's death and the way back in a scene prepared by DeathScene. A test calls
 * Build(), adjusts the player, brings health to zero with Kill() or a health change, and checks
 * what the handler shows, moves, empties and reports before and after Respawn(). The flag of
 * Respawn() decides the outcome: true sends the player to the start and empties the collections,
 * false brings the player back on the spot with everything kept. A ragdoll or a camera is handed
 * to the handler before the death.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "player/DeathScene.h"
#include "app/AppModel.h"
#include "player/PlayerDeathHandler.h"
#include "entities/Ragdoll.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "services/AdController.h"
#include "services/AnalyticsController.h"
#include "testkit/AnalyticsEvents.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

class PlayerDeathHandlerTest : public testing::DeathScene {
 protected:
  // The names are read back from the world's data folder, so the analytics are flushed first. A
  // failed flush gives 0, which fails a test that expects one event instead of letting it count an
  // incomplete record.
  size_t Events(const std::string& name) {
    size_t n = 0;
    if (!testing::FlushAppAnalytics()) return 0;
    for (const std::string& e : testing::AnalyticsEventNames(world.DataDir())) n += e == name;
    return n;
  }
};

TEST_F(PlayerDeathHandlerTest, HealthReachingExactlyZeroKillsThePlayer) {
  Build();
  int deaths = 0;
  player->Death.AddListener([&] { ++deaths; });
  // Half a point is left and the hit takes 90 * 0.9 = 81, so health is held at 0. That exact 0 has
  // to count as death.
  player->Health.SetCurrent(0.5f);
  player->ChangeHealth.Try(HealthEventData(-90));  // far more than is left, after defence 0 and resistance
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(death->IsDead());
  EXPECT_FALSE(firstPerson->ActiveSelf());
  EXPECT_EQ(Events("player_Die"), 1u);
}

TEST_F(PlayerDeathHandlerTest, DamageThatLeavesHealthAboveZeroNeverKills) {
  Build();
  int deaths = 0;
  player->Death.AddListener([&] { ++deaths; });
  // The hit leaves 99 - 98.1 = 0.9, so a death check that rounds down or asks for less than 1
  // would fail here.
  player->Health.SetCurrent(99);
  player->ChangeHealth.Try(HealthEventData(-109));  // 98.1 after the resistance
  EXPECT_GT(player->Health.Current(), 0);
  EXPECT_EQ(deaths, 0);
  EXPECT_FALSE(death->IsDead());
}

// The way back chosen on the game-over screen: at the start losing everything, or here.
class VitalsAtRespawn : public PlayerDeathHandlerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VitalsAtRespawn, StayAsTheDeathLeftThemUntilTheRespawnFillsThem) {
  Build();
  // All three start low, so a refill during the wait below would show.
  player->Thirst.Set(3);
  player->Hunger.Set(4);
  player->Stamina.Set(5);
  Kill();
  ASSERT_TRUE(death->IsDead());
  // While the game-over screen shows, the HUD shows the death: nothing comes back on its own.
  world.Step(120);
  EXPECT_EQ(player->Health.Current(), 0);
  // Two seconds of frames have passed. Thirst and hunger may have fallen further, hence upper
  // bounds instead of equality; stamina just has to be short of full.
  EXPECT_LE(player->Thirst.Get(), 3);
  EXPECT_LE(player->Hunger.Get(), 4);
  EXPECT_LT(player->Stamina.Get(), 100);
  EXPECT_TRUE(death->IsDead());

  death->Respawn(GetParam());
  EXPECT_FALSE(death->IsDead());
  EXPECT_EQ(player->Health.Current(), player->Health.MaxHealth());
  // Without this check a maximum of 0 would let the comparison above pass for a player with no
  // health at all.
  EXPECT_GT(player->Health.MaxHealth(), 0);
  EXPECT_EQ(player->Thirst.Get(), 100);
  EXPECT_EQ(player->Hunger.Get(), 100);
  EXPECT_EQ(player->Stamina.Get(), 100);
}

// Bool() yields false and true. The lambda turns them into the suffixes Here and AtTheStart, which
// must differ because googletest wants unique test names.
INSTANTIATE_TEST_SUITE_P(Choice, VitalsAtRespawn, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "AtTheStart" : "Here"); });

TEST_F(PlayerDeathHandlerTest, MoreDamageToTheDeadIsNoSecondDeath) {
  Build();
  int deaths = 0;
  player->Death.AddListener([&] { ++deaths; });
  Kill();
  Kill();
  // Health rises and reaches zero again with no respawn in between. The count has to stay at 1, so
  // the dead state must hold back the event, not the health value alone.
  player->Health.SetCurrent(0.5f);
  player->Health.SetCurrent(0);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(Events("player_Die"), 1u);
}

TEST_F(PlayerDeathHandlerTest, TheFirstRunStampsTheLastDeath) {
  Build();
  // Nobody dies in this test: building the scene alone leaves the world's current time as the last
  // death.
  EXPECT_DOUBLE_EQ(RpgData::LastDead().Get().ToUnixSeconds(), world->GetClock().UtcNowSeconds());
}

TEST_F(PlayerDeathHandlerTest, ARespawnAtTheStartGoesToTheSpawnPointAndEmptiesTheTenCollectionsInOrder) {
  Build();
  FillCollections(3);
  std::vector<std::string> emptied;
  // The first holder of each container stands for the whole of it. A name is noted when an update
  // finds that holder without an item, so the vector records the order of emptying. The pointer is
  // captured by value because the loop variable moves on, and front() needs at least one holder
  // per container.
  for (ItemContainer* container : containers)
    container->ItemHolders().front()->Updated.AddListener([&emptied, container](const ItemHolder& h) {
      if (!h.HasItem()) emptied.push_back(container->Name());
    });
  Kill();
  death->Respawn(true);
  EXPECT_FALSE(death->IsDead());
  EXPECT_TRUE(firstPerson->ActiveSelf());
  EXPECT_EQ(player->GetTransform().Position(), Vector3(10, 2, -4));
  EXPECT_EQ(StonesLeft(), 0);
  // The two iterators come from separate calls, so LostCollections() has to refer to one lasting
  // list; a fresh copy per call would make the range invalid.
  std::vector<std::string> expected(PlayerDeathHandler::LostCollections().begin(),
                                    PlayerDeathHandler::LostCollections().end());
  EXPECT_EQ(emptied, expected);
  EXPECT_EQ(AppModel::AdController().InterstitialRequests(), (std::vector<AdTags>{AdTags::PlayerDie}));
}

TEST_F(PlayerDeathHandlerTest, ASleepingPlaceWinsOverTheSpawnPoint) {
  Build();
  // Without a sleeping place the same respawn leads to (10, 2, -4).
  player->LastSleepPosition.Set(Vector3(-7, 1, 3));
  Kill();
  death->Respawn(true);
  EXPECT_EQ(player->GetTransform().Position(), Vector3(-7, 1, 3));
}

TEST_F(PlayerDeathHandlerTest, ARespawnOnTheSpotKeepsEverything) {
  Build();
  FillCollections(3);
  Kill();
  death->Respawn(false);
  // Three stones in each of the ten collections make 30.
  EXPECT_EQ(StonesLeft(), 30);
  EXPECT_EQ(player->GetTransform().Position(), Vector3(1, 0, 1));
  EXPECT_TRUE(AppModel::AdController().InterstitialRequests().empty());
  EXPECT_DOUBLE_EQ(RpgData::LastDead().Get().ToUnixSeconds(), world->GetClock().UtcNowSeconds());
}

TEST_F(PlayerDeathHandlerTest, WithAutomaticRespawnThePlayerIsBackBeforeTheDeathIsAnnounced) {
  Build(/*autoRespawn=*/true);
  FillCollections(1);
  std::vector<std::string> order;
  player->Respawn.AddListener([&](bool lose) { order.push_back(lose ? "respawn, losing" : "respawn"); });
  player->Death.AddListener([&] { order.push_back("death"); });
  Kill();
  // The respawn runs inside the death, before its listeners are told, so a Death listener already
  // sees a living player and emptied collections.
  EXPECT_EQ(order, (std::vector<std::string>{"respawn, losing", "death"}));
  EXPECT_FALSE(death->IsDead());
  EXPECT_EQ(StonesLeft(), 0);
}

TEST_F(PlayerDeathHandlerTest, TheRagdollFallsAtDeathAndStandsAgainAtRespawn) {
  Build();
  GameObject& body = world.Create("Body", &player->Object());
  GameObject& pelvis = world.Create("Pelvis", &body);
  pelvis.AddComponent<BoxCollider>();
  pelvis.AddComponent<Rigidbody>();
  auto& ragdoll = body.AddComponent<Ragdoll>();
  death->SetRagdoll(&ragdoll, true);
  // The pelvis is the one bone, having both a collider and a body. If it were not picked up, the
  // kinematic checks below would say nothing about the ragdoll.
  ASSERT_EQ(ragdoll.Bones().size(), 1u);
  Kill();
  EXPECT_TRUE(ragdoll.IsRagdollEnabled());
  // A body that is not kinematic is moved by the physics, which lets the ragdoll fall; the respawn
  // has to take that back.
  EXPECT_FALSE(pelvis.GetComponent<Rigidbody>()->IsKinematic());
  death->Respawn(false);
  EXPECT_FALSE(ragdoll.IsRagdollEnabled());
  EXPECT_TRUE(pelvis.GetComponent<Rigidbody>()->IsKinematic());
}

TEST(PlayerDeathHandlerSetupTest, ARagdollOptionWithoutARagdollIsReported) {
  testing::LogCapture log;
  testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  world->BeginBuild();
  GameObject& object = world.Create("Player");
  object.AddComponent<PlayerEventHandler>();
  auto& handler = object.AddComponent<PlayerDeathHandler>();
  // The option is set before EndBuild(), and no death follows: the missing ragdoll is reported
  // when the scene starts up.
  handler.SetRagdoll(nullptr, true);
  world->EndBuild(world->Objects());
  EXPECT_TRUE(
      log.Contains(Console::Level::Error, "The ragdoll option has been enabled but no ragdoll object is assigned!"));
}

TEST_F(PlayerDeathHandlerTest, TheViewDropsToTheGroundOverAMomentAndComesBackAtRespawn) {
  GameObject& ground = world.Create("Ground");
  ground.AddComponent<BoxCollider>();
  ground.GetTransform().SetLocalScale(Vector3(50, 1, 50));
  // A unit box scaled to a height of 1 and centred at -0.5 has its top at y = 0, the level the
  // heights below are measured from.
  ground.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
  Build();
  // The body's own colliders (its capsule, a hit box at its feet) are no ground for the view.
  auto& capsule = player->Object().AddComponent<CapsuleCollider>();
  capsule.SetCenter(Vector3(0, 1, 0));
  capsule.SetHeight(2);
  GameObject& feet = world.Create("Feet Hit Box", &player->Object());
  // The box reaches from about 0.05 to 0.35. If the view took it for the ground, it would come to
  // rest well above the 0.1 expected below.
  feet.GetTransform().SetLocalPosition(Vector3(0, 0.2f, 0));
  feet.GetTransform().SetLocalScale(Vector3(0.3f));
  feet.AddComponent<BoxCollider>();
  GameObject& eyes = world.Create("Look Root", &player->Object());
  eyes.GetTransform().SetLocalPosition(Vector3(0, 1.7f, 0));
  GameObject& camera = world.Create("Camera", &eyes);
  death->SetCamera(&camera);
  world.Step();
  const float duration = death->ViewDropDuration();
  // The bounds keep the later steps meaningful: with more than 0.2 s, the first two frames (0.033
  // s) cover at most a sixth of the drop.
  ASSERT_GT(duration, 0.2f);
  ASSERT_LT(duration, 1.5f) << "a short drop";
  Kill();
  // It falls, not jumps: still high in the first frames, lower and lower, then at the ground.
  world.Step(2);
  EXPECT_GT(camera.GetTransform().Position().y, 1.5f);
  float last = camera.GetTransform().Position().y;
  // Rounded up so that the loop reaches the end of the drop even if the duration is no whole
  // number of frames; 0.5 s gives 30.
  const int frames = static_cast<int>(std::ceil(duration / testing::TestWorld::FRAME));
  for (int i = 0; i < frames; ++i) {
    world.Step();
    EXPECT_LE(camera.GetTransform().Position().y, last + 1e-5f);
    last = camera.GetTransform().Position().y;
  }
  EXPECT_NEAR(camera.GetTransform().Position().y, 0.1f, 1e-3);
  // The forward vector's y is the sine of the pitch, and sin 30 = 0.5. The absolute value accepts
  // either direction.
  EXPECT_NEAR(std::abs(camera.GetTransform().Forward().y), 0.5f, 1e-3) << "pitched by 30 degrees";
  world.Step(60);
  EXPECT_NEAR(camera.GetTransform().Position().y, 0.1f, 1e-3) << "and lies there";
  death->Respawn(false);
  EXPECT_EQ(camera.GetTransform().LocalPosition(), Vector3(0));
  EXPECT_NEAR(camera.GetTransform().Position().y, 1.7f, 1e-5);
  EXPECT_NEAR(camera.GetTransform().Forward().y, 0, 1e-5);
}

TEST_F(PlayerDeathHandlerTest, ARespawnDuringTheDropStopsIt) {
  GameObject& ground = world.Create("Ground");
  ground.AddComponent<BoxCollider>();
  ground.GetTransform().SetLocalScale(Vector3(50, 1, 50));
  ground.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
  Build();
  GameObject& camera = world.Create("Camera", &player->Object());
  // Here the camera carries the height itself, so the respawn must restore the local position it
  // had before the death; resetting it to zero would fail.
  camera.GetTransform().SetLocalPosition(Vector3(0, 1.7f, 0));
  death->SetCamera(&camera);
  world.Step();
  Kill();
  world.Step(10);
  death->Respawn(false);
  // A drop still running would pull the camera down again within this second.
  world.Step(60);
  EXPECT_NEAR(camera.GetTransform().LocalPosition().y, 1.7f, 1e-5);
}

}  // namespace
}  // namespace drovanel
