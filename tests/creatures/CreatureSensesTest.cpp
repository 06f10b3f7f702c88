// A creature's senses, movement flags, flinch and death, on rig-built creatures.
#include <gtest/gtest.h>

#include "creatures/AIAnimator.h"
#include "creatures/CreatureScene.h"
#include "creatures/EntityDeathHandler.h"
#include "creatures/brain/Actions.h"
#include "firstperson/AudioUtils.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "testkit/LogCapture.h"
#include "world/LootObject.h"

namespace drovanel {
namespace {

using testing::CreatureScene;
using testing::LogCapture;
using testing::RigValues;

RigValues Defaults() {
  RigValues v;
  v.name = "Unlisted";
  v.viewRadius = 3;
  v.viewAngle = 120;
  return v;
}

// With the default cone (120 degrees, 3 m) the player is seen only within 3 m and 60 degrees of
// the eyes' facing; a seen player stays a target while within 3 m, even behind the creature.
TEST(CreatureSenses, SeesWithinTheConeAndKeepsASeenTargetInRange) {
  struct Case {
    Vector3 player;
    bool seen;
  } cases[] = {{{0, 0, 2.5f}, true}, {{0, 0, 3.6f}, false}, {{2.2f, 0, 1.0f}, false}, {{0, 0, -2}, false}};
  for (const Case& c : cases) {
    CreatureScene s;
    s.AddPlayer(c.player);
    AIBrain& creature = s.AddCreature(Defaults(), {0, 0, 0});
    AISettings& settings = CreatureScene::Settings(creature);
    settings.m_Detection.m_TargetSearchDelay = 0.1f;
    creature.GetComponent<NavMeshAgent>()->SetIsStopped(true);
    s.world.Step(12);
    EXPECT_EQ(settings.Detection().HasVisibleTarget(), c.seen) << c.player.x << ", " << c.player.z;
    EXPECT_EQ(creature.WorldState().Get(Facts::IndexOf(Facts::PLAYER_IN_SIGHT)), c.seen);
  }
  CreatureScene s;
  PlayerEventHandler& player = s.AddPlayer({0, 0, 2});
  AIBrain& creature = s.AddCreature(Defaults(), {0, 0, 0});
  AISettings& settings = CreatureScene::Settings(creature);
  settings.m_Detection.m_TargetSearchDelay = 0.1f;
  creature.GetComponent<NavMeshAgent>()->SetIsStopped(true);
  s.world.Step(12);
  ASSERT_TRUE(settings.Detection().HasTarget());
  player.GetTransform().SetPosition({0, 0, -2});  // behind, still within 3 m
  s.world.Step(12);
  EXPECT_FALSE(settings.Detection().HasVisibleTarget());
  EXPECT_TRUE(settings.Detection().HasTarget());
  player.GetTransform().SetPosition({0, 0, -5});
  s.world.Step(12);
  EXPECT_FALSE(settings.Detection().HasTarget());
}

// A hit opens a 5 s window in which the player counts as a seen target; a second hit within it
// does not stretch it; a dead player is seen by nobody, not even a creature being attacked.
TEST(CreatureSenses, AHitGivesTheAttackerForFiveSecondsAndADeadPlayerIsSeenByNobody) {
  CreatureScene s;
  PlayerEventHandler& player = s.AddPlayer({0, 0, -20});
  AIBrain& creature = s.AddCreature(Defaults(), {0, 0, 0});
  s.world.Step(2);
  AISettings& settings = CreatureScene::Settings(creature);
  EXPECT_FALSE(settings.Detection().HasVisibleTarget());
  AIEventHandler& hub = CreatureScene::Hub(creature);
  ASSERT_TRUE(hub.ChangeHealth.Try(HealthEventData(-5, Ref<EntityEventHandler>(&player))));
  EXPECT_TRUE(settings.Detection().HasVisibleTarget());
  EXPECT_EQ(settings.Detection().AttackingTarget(), &player.GetTransform());
  s.world.Step(180);  // 3 s
  ASSERT_TRUE(hub.ChangeHealth.Try(HealthEventData(-5, Ref<EntityEventHandler>(&player))));
  s.world.Step(126);  // 5.1 s after the first hit
  EXPECT_FALSE(settings.Detection().IsAttacked);

  ASSERT_TRUE(hub.ChangeHealth.Try(HealthEventData(-5)));
  EXPECT_TRUE(settings.Detection().HasVisibleTarget());
  player.Death.Send();
  EXPECT_FALSE(settings.Detection().HasVisibleTarget());
  player.Respawn.Send(false);
  EXPECT_TRUE(settings.Detection().HasVisibleTarget());
}

// Running needs the animator's "Run": without it the creature walks. Missing flags are skipped
// silently, except by IsBoolToggled, which reports them.
TEST(CreatureMovement, RunsOnlyWithARunFlagAndReportsAMissingFlagWhenAsked) {
  LogCapture log;
  CreatureScene s;
  s.AddPlayer({30, 0, 30});
  AIBrain& creature = s.AddCreature(Defaults(), {0, 0, 0});
  s.world.Step(1);
  AISettings& settings = CreatureScene::Settings(creature);
  settings.Movement().MoveTo({5, 0, 5}, true);
  EXPECT_EQ(settings.Movement().MovementState(), AIMovementState::Running);
  EXPECT_FLOAT_EQ(settings.Movement().Agent()->Speed(), settings.Movement().m_RunSpeed);
  EXPECT_TRUE(CreatureScene::AnimatorOf(creature).GetBool("Run"));

  // The same creature with an animator that has only "Walk".
  std::vector<AnimatorParameter> walkOnly = {{"Walk", AnimatorParameterType::Bool}};
  AnimatorLayer base;
  base.name = "Base";
  base.states.push_back({"Idle", "", nullptr});
  CreatureScene::AnimatorOf(creature).SetController(
      std::make_shared<AnimatorController>("WalkOnly", walkOnly, std::vector<AnimatorLayer>{base}));
  settings.Animation().Initialize(&CreatureScene::AnimatorOf(creature));
  settings.Movement().MoveTo({-5, 0, 5}, true);
  EXPECT_EQ(settings.Movement().MovementState(), AIMovementState::Walking);
  EXPECT_FLOAT_EQ(settings.Movement().Agent()->Speed(), settings.Movement().m_WalkSpeed);
  settings.Animation().ToggleBool("Eat", true);
  EXPECT_EQ(log.CountContaining("Eat"), 0u);
  EXPECT_FALSE(settings.Animation().IsBoolToggled("Eat"));
  EXPECT_EQ(log.CountContaining("Parameter with name Eat does not exist."), 1u);
}

// A patrolling creature that hears a shot within its hearing range walks to it; one beyond the
// range is not heard.
TEST(CreaturePatrol, WalksToAShotItHears) {
  struct Case {
    Vector3 shot;
    bool heard;
  } cases[] = {{{20, 0, 0}, true}, {{0, 0, 38}, false}};
  for (const Case& c : cases) {
    CreatureScene s;
    s.AddPlayer({-30, 0, -30});
    RigValues values = Defaults();
    values.hearRange = 30;
    AIBrain& creature = s.AddCreature(values, {0, 0, 0});
    s.world.Step(3);
    ASSERT_EQ(CreatureScene::Head(creature), "Patrol");
    AudioUtils::Of(s.world.GetWorld()).LastGunshot.SetAndForceUpdate(Gunshot{c.shot, {}});
    auto* patrol = static_cast<Patrol*>(creature.Fallback());
    EXPECT_EQ(patrol->m_SuspectedTarget.has_value(), c.heard);
    if (!c.heard) continue;
    s.world.Step(60);
    EXPECT_EQ(CreatureScene::Settings(creature).Movement().CurrentDestination(), c.shot);
    ASSERT_TRUE(s.world.StepUntil([&] { return !patrol->m_SuspectedTarget; }, 60 * 30));
    EXPECT_LT(glm::distance(creature.GetTransform().Position(), c.shot), 1.5f);
  }
}

// A hit for 50 flinches with the hurt layer at half weight, a hit for 10 at a tenth.
TEST(CreatureFlinch, WeighsTheHurtLayerByTheDamage) {
  CreatureScene s;
  s.AddPlayer({30, 0, 30});
  AIBrain& creature = s.AddCreature(Defaults(), {0, 0, 0});
  s.world.Step(2);
  CreatureScene::Hub(creature).Health.SetMaxHealth(500);
  Animator& animator = CreatureScene::AnimatorOf(creature);
  for (float damage : {50.f, 10.f}) {
    animator.ResetTrigger("Get Hit");
    ASSERT_TRUE(CreatureScene::Hub(creature).ChangeHealth.Try(HealthEventData(-damage)));
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), damage / 100) << damage;
    EXPECT_TRUE(animator.IsTriggerSet("Get Hit"));
  }
}

// A death handler that removes the body at once hides it in the same frame; a respawning one
// without removal hides the creature and brings it back with full health after its time.
TEST(CreatureDeath, ARespawningCreatureComesBackWithFullHealth) {
  CreatureScene s;
  s.AddPlayer({30, 0, 30});
  AIBrain& creature = s.AddCreature(Defaults(), {0, 0, 0});
  auto* handler = creature.GetComponent<RespawnableEntityDeathHandler>();
  ASSERT_NE(handler, nullptr);
  handler->m_destroyOnDeath = false;
  handler->m_RespawnTime = 2;
  s.world.Step(2);
  AIEventHandler& hub = CreatureScene::Hub(creature);
  int deaths = 0;
  hub.Death.AddListener([&deaths] { ++deaths; });
  ASSERT_TRUE(hub.ChangeHealth.Try(HealthEventData(-1000)));
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(creature.Object().ActiveSelf());
  s.world.Step(60);
  EXPECT_FALSE(creature.Object().ActiveSelf());
  s.world.Step(70);
  EXPECT_TRUE(creature.Object().ActiveSelf());
  EXPECT_FLOAT_EQ(hub.Health.Current(), hub.Health.MaxHealth());
  const auto* loot = creature.GetComponent<LootObject>();
  ASSERT_NE(loot, nullptr);
  EXPECT_FALSE(loot->Enabled()) << "the living are no containers";
  const auto* bodyBox = creature.GetComponent<BoxCollider>();
  ASSERT_NE(bodyBox, nullptr) << "made at the death";
  EXPECT_FALSE(bodyBox->Enabled()) << "and off again with the life";
  s.world.Step(2);
  EXPECT_FALSE(creature.ActionQueue().empty()) << "it thinks again";
  ASSERT_TRUE(hub.ChangeHealth.Try(HealthEventData(-1000)));
  EXPECT_EQ(deaths, 2) << "and can die again";

  CreatureScene t;
  AIBrain& other = t.AddCreature(Defaults(), {0, 0, 0});
  auto* remover = other.GetComponent<RespawnableEntityDeathHandler>();
  remover->m_DestroyTimer = 0;
  t.world.Step(2);
  const Ref<GameObject> body(&other.Object());
  ASSERT_TRUE(CreatureScene::Hub(other).ChangeHealth.Try(HealthEventData(-1000)));
  EXPECT_FALSE(body->ActiveSelf()) << "hidden at once";
  t.world.Step(1);
  EXPECT_FALSE(body.Get());
}

}  // namespace
}  // namespace drovanel
