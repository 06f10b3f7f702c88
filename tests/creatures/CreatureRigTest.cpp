// Creatures built from the rig the creature generator uses, with a small body, on a flat
// navigation mesh beside a player: what a player meets on the island.
#include <gtest/gtest.h>

#include <cmath>

#include "creatures/AnimalStatsUpdater.h"
#include "creatures/CreatureScene.h"
#include "creatures/EntityDeathHandler.h"
#include "creatures/LootOnDeath.h"
#include "creatures/brain/Actions.h"
#include "firstperson/HitBox.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "testkit/LogCapture.h"
#include "world/LootObject.h"

namespace drovanel {
namespace {

using testing::CreatureScene;
using testing::LogCapture;
using testing::RigValues;

float Flat(const Vector3& a, const Vector3& b) { return glm::distance(Vector2(a.x, a.z), Vector2(b.x, b.z)); }

// The raptor of the configuration (hitDamage 14, maxAttackDistance 8.5) sees the player ahead,
// plans the chase and the attack, runs up to the player, and hurts the player only when the attack
// clip's event fires: with a clip that carries no event the attack plays and nobody is hurt.
struct BiteCase {
  const char* name;
  bool biteEvents;
  bool hurts;
};
class PredatorBite : public ::testing::TestWithParam<BiteCase> {};

TEST_P(PredatorBite, SeesChasesAndBitesOnlyThroughTheClipsEvent) {
  CreatureScene s;
  PlayerEventHandler& player = s.AddPlayer({0, 0, 7});
  // A raptor that looks all round but straight behind, so its patrol cannot turn it away first.
  RigValues values;
  values.viewAngle = 300;
  AIBrain& raptor = s.AddCreature(values, {0, 0, 0}, GetParam().biteEvents);
  s.world.Step(2);
  ASSERT_TRUE(raptor.IsSetUp());
  // The record's numbers replaced the rig's.
  EXPECT_FLOAT_EQ(CreatureScene::Settings(raptor).HitDamage(), 14);
  EXPECT_FLOAT_EQ(CreatureScene::Settings(raptor).MaxAttackDistance(), 8.5f);
  EXPECT_FLOAT_EQ(CreatureScene::Hub(raptor).Health.MaxHealth(), 240);

  bool chased = false, planned = false, attacked = false;
  ASSERT_TRUE(s.world.StepUntil(
      [&] {
        chased = chased || CreatureScene::Head(raptor) == "Chase";
        if (raptor.ActionQueue().size() == 2 && CreatureScene::Head(raptor) == "Chase")
          planned = std::string(raptor.ActionQueue()[1]->TypeName()) == "Attack";
        attacked = attacked || CreatureScene::AnimatorOf(raptor).GetCurrentAnimatorStateInfo(0).IsName("Attack");
        return attacked && s.world->GetClock().Time() > 6;
      },
      1200));
  EXPECT_TRUE(chased);
  EXPECT_TRUE(planned) << "the plan of the hunt is the chase, then the attack";
  EXPECT_EQ(CreatureScene::Goal(raptor), "KillPlayer");
  EXPECT_TRUE(raptor.WorldState().Get(Facts::IndexOf(Facts::PLAYER_IN_SIGHT)));
  EXPECT_LT(Flat(raptor.GetTransform().Position(), player.GetTransform().Position()), 2.5f)
      << "it ran up to the player";
  if (GetParam().hurts) {
    EXPECT_LT(CreatureScene::Health(player), 100);
    // Each bite takes the record's 14.
    EXPECT_FLOAT_EQ(std::fmod(100 - CreatureScene::Health(player), 14.f), 0.f);
  } else {
    EXPECT_FLOAT_EQ(CreatureScene::Health(player), 100);
  }
}

INSTANTIATE_TEST_SUITE_P(Creatures, PredatorBite,
                         ::testing::Values(BiteCase{"ClipWithEvents", true, true},
                                           BiteCase{"ClipWithoutEvents", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A bite from a creature turned away from the player, or with the player out of reach, does no
// harm; one facing the player within reach does.
TEST(CreatureBite, LandsOnlyInFrontAndWithinReach) {
  struct Case {
    Vector3 player;
    float yaw;
    bool hurts;
  } cases[] = {{{0, 0, 1.5f}, 0, true}, {{0, 0, 1.5f}, 180, false}, {{1.5f, 0, 0.2f}, 0, false}, {{0, 0, 4}, 0, false}};
  for (const Case& c : cases) {
    CreatureScene s;
    RigValues values;
    values.name = "Unlisted";
    values.maxAttackDistance = 2;
    values.hitDamage = 20;
    PlayerEventHandler& player = s.AddPlayer(c.player);
    AIBrain& creature = s.AddCreature(values, {0, 0, 0}, true, c.yaw);
    s.world.Step(1);
    AISettings& settings = CreatureScene::Settings(creature);
    settings.Detection().LastChasedTarget = &player.Object();
    settings.OnAnimationDamage();
    EXPECT_EQ(CreatureScene::Health(player) < 100, c.hurts) << c.player.x << ", " << c.player.z << " yaw " << c.yaw;
    if (c.hurts) EXPECT_FLOAT_EQ(CreatureScene::Health(player), 80);
  }
}

// A grazer hurt by a player it doesn't see flees: it runs, away from where it stood, and it never
// hunts even when its data names the hunter's goal.
TEST(CreatureGrazer, FleesWhenHurtAndNeverHunts) {
  CreatureScene s;
  RigValues values;
  values.name = "Stegosaurus";
  values.predator = false;
  values.goals = {"AvoidPlayer", "SatisfyHunger", "KillPlayer"};
  PlayerEventHandler& player = s.AddPlayer({0, 0, -10});
  AIBrain& grazer = s.AddCreature(values, {0, 0, 0});
  s.world.Step(2);
  for (const auto& action : grazer.AvailableActions()) {
    EXPECT_STRNE(action->TypeName(), "Chase");
    EXPECT_STRNE(action->TypeName(), "Attack");
  }
  EXPECT_FALSE(CreatureScene::Settings(grazer).Detection().HasTarget()) << "the player stands behind it";

  const Vector3 start = grazer.GetTransform().Position();
  ASSERT_TRUE(CreatureScene::Hub(grazer).ChangeHealth.Try(HealthEventData(-10, Ref<EntityEventHandler>(&player))));
  EXPECT_TRUE(CreatureScene::Settings(grazer).Detection().IsAttacked);
  bool fled = false, ran = false;
  s.world.StepUntil(
      [&] {
        fled = fled || CreatureScene::Head(grazer) == "Flee";
        ran = ran || CreatureScene::Settings(grazer).Movement().MovementState() == AIMovementState::Running;
        return false;
      },
      150);
  EXPECT_TRUE(fled);
  EXPECT_TRUE(ran);
  EXPECT_EQ(CreatureScene::Goal(grazer), "AvoidPlayer");
  EXPECT_GT(Flat(grazer.GetTransform().Position(), start), 3.f);
  EXPECT_FLOAT_EQ(CreatureScene::Health(player), 100);
  // The window closes 5 s after the hit; with nobody in sight the fleeing ends.
  s.world.Step(330);
  EXPECT_FALSE(CreatureScene::Settings(grazer).Detection().IsAttacked);
  EXPECT_NE(CreatureScene::Head(grazer), "Flee");
}

// A killed creature stops where it fell, gives the player 10 experience, and its body is a loot
// container filled from its record, closed while it lived; the body goes after its timer.
TEST(CreatureDeath, LeavesALootableBodyAndGoesAfterItsTimer) {
  CreatureScene s;
  AnimalDto boar;
  boar.name = "TestBoar";
  boar.maxHealth = 40;
  boar.hitDamage = 5;
  boar.maxAttackDistance = 2;
  boar.reward = {{"Stone", 3, 1.f}, {"Axe", 1, 1.f}};
  s.AddRecord(boar);
  PlayerEventHandler& player = s.AddPlayer({20, 0, 20});
  int32_t xp = 0;
  player.IncreaseXp.SetTryer([&xp](const int32_t& amount) {
    xp += amount;
    return true;
  });
  RigValues values;
  values.name = "TestBoar";
  AIBrain& boarBrain = s.AddCreature(values, {0, 0, 0});
  GameObject& body = boarBrain.Object();
  // A body hit box, as the generated creatures have: a metre wide, two long, its middle 0.6 m up.
  GameObject& torso = s.world.Create("HitBox_Body", &body);
  torso.GetTransform().SetLocalPosition({0, 0.6f, 0});
  torso.AddComponent<BoxCollider>().SetSize({1, 1, 2});
  torso.AddComponent<HitBox>();
  s.world.Step(3);
  LootObject* loot = body.GetComponent<LootObject>();
  ASSERT_NE(loot, nullptr);
  EXPECT_FALSE(loot->Enabled()) << "closed while the creature lives";
  EXPECT_FLOAT_EQ(CreatureScene::Hub(boarBrain).Health.MaxHealth(), 40);

  ASSERT_TRUE(CreatureScene::Hub(boarBrain).ChangeHealth.Try(HealthEventData(-100)));
  s.world.Step(2);
  EXPECT_TRUE(loot->Enabled());
  // The crosshair finds the body as a container now: its hit boxes are off, and a solid box
  // stands in their place on the container's own object.
  const std::vector<HitBox*> boxes = body.GetComponentsInChildren<HitBox>(true);
  ASSERT_FALSE(boxes.empty());
  for (const HitBox* box : boxes) EXPECT_FALSE(box->Enabled()) << box->Object().Name();
  const BoxCollider* shape = loot->Object().GetComponent<BoxCollider>();
  ASSERT_NE(shape, nullptr);
  EXPECT_TRUE(shape->Enabled());
  EXPECT_FALSE(shape->IsTrigger()) << "the crosshair passes over triggers";
  EXPECT_NEAR(glm::length(shape->Size() - Vector3(1, 1, 2)), 0.f, 1e-5f);
  EXPECT_NEAR(glm::length(shape->Center() - Vector3(0, 0.6f, 0)), 0.f, 1e-5f);
  EXPECT_EQ(xp, EntityDeathHandler::DEATH_XP);
  EXPECT_EQ(loot->Name(), "TestBoar") << "the loot window adds \"NameKey\" to find the text";
  ASSERT_GE(loot->ItemHolders().size(), 2u);
  ASSERT_TRUE(loot->ItemHolders()[0]->HasItem());
  EXPECT_EQ(loot->ItemHolders()[0]->CurrentItem()->Name(), "Stone");
  EXPECT_EQ(loot->ItemHolders()[0]->CurrentItem()->CurrentInStack(), 1) << "one of each reward";
  ASSERT_TRUE(loot->ItemHolders()[1]->HasItem());
  EXPECT_EQ(loot->ItemHolders()[1]->CurrentItem()->Name(), "Axe");
  EXPECT_TRUE(boarBrain.ActionQueue().empty()) << "the dead think no more";
  EXPECT_TRUE(body.GetComponent<NavMeshAgent>()->IsStopped());
  // A second blow to the body neither kills it again nor pays again.
  CreatureScene::Hub(boarBrain).ChangeHealth.Try(HealthEventData(-100));
  EXPECT_EQ(xp, EntityDeathHandler::DEATH_XP);

  const Ref<GameObject> handle(&body);
  s.world.Step(60 * 100);
  EXPECT_TRUE(handle.Get()) << "the body lies for its timer";
  s.world.Step(60 * 21);
  EXPECT_FALSE(handle.Get()) << "and then it goes";
}

// A creature whose meal is long past gets hungry, walks to a food point and eats: the "Eat" flag
// is on while it eats, and afterwards it is fed and no longer hungry.
TEST(CreatureHunger, MakesItFindFoodAndEat) {
  CreatureScene s;
  s.AddPlayer({35, 0, 35});
  RigValues values;
  values.name = "Compsognathus";
  values.walkSpeed = 4;
  AIBrain& creature = s.AddCreature(values, {0, 0, 0});
  CreatureScene::Settings(creature).m_Vitals.m_HungerRegenerationTime = 1;
  bool found = false, ate = false, flagOn = false;
  const bool fed = s.world.StepUntil(
      [&] {
        found = found || CreatureScene::Head(creature) == "FindFood";
        if (CreatureScene::Head(creature) == "Eat") ate = true;
        flagOn = flagOn || CreatureScene::AnimatorOf(creature).GetBool("Eat");
        return ate && !CreatureScene::Settings(creature).Vitals().IsHungry();
      },
      60 * 40);
  ASSERT_TRUE(fed) << "head " << CreatureScene::Head(creature);
  EXPECT_TRUE(found);
  EXPECT_TRUE(flagOn);
  EXPECT_EQ(CreatureScene::Goal(creature), "SatisfyHunger");
  EXPECT_FALSE(CreatureScene::AnimatorOf(creature).GetBool("Eat"));
  EXPECT_GT(CreatureScene::Settings(creature).Vitals().LastTimeFed(), 6.f);
  EXPECT_FALSE(creature.WorldState().Get(Facts::IndexOf(Facts::IS_HUNGRY)));
}

// Bad data is reported once however many creatures share it, and the creatures still run: a fact
// no creature knows, a kind the configuration lacks (it keeps its own numbers) and a goal that no
// action leads to (the fallback patrols instead).
TEST(CreatureData, MistakesAreReportedOnceAndTheCreatureStillRuns) {
  LogCapture log;
  CreatureScene s;
  s.AddPlayer({30, 0, 30});
  RigValues values;
  values.name = "Dodo";
  values.hitDamage = 7;
  values.goals = {"SatisfyHunger"};
  std::vector<AIBrain*> dodos;
  for (int i = 0; i < 2; ++i) {
    AIBrain& brain = s.AddCreature(values, {static_cast<float>(i * 6), 0, 0});
    FieldValue walk;
    walk.kind = FieldValue::Kind::Object;
    walk.memberNames = {"type", "m_Effects"};
    FieldValue type;
    type.kind = FieldValue::Kind::String;
    type.text = "Chase";
    FieldValue effects;
    effects.kind = FieldValue::Kind::Object;
    effects.memberNames = {"Is Full"};
    FieldValue yes;
    yes.kind = FieldValue::Kind::Bool;
    yes.boolean = true;
    effects.memberValues = {yes};
    walk.memberValues = {type, effects};
    brain.SetActions({walk});
    CreatureScene::Settings(brain).m_Vitals.m_HungerRegenerationTime = 0.5f;
    dodos.push_back(&brain);
  }
  std::vector<Vector3> starts;
  for (AIBrain* d : dodos) starts.push_back(d->GetTransform().Position());
  s.world.Step(60 * 4);
  EXPECT_EQ(log.CountContaining("\"Is Full\""), 1u);
  EXPECT_EQ(log.CountContaining("no creature \"Dodo\""), 1u);
  EXPECT_EQ(log.CountContaining("no action leads to the goal SatisfyHunger"), 1u);
  for (size_t i = 0; i < dodos.size(); ++i) {
    AIBrain& d = *dodos[i];
    EXPECT_FLOAT_EQ(CreatureScene::Settings(d).HitDamage(), 7) << "its own numbers";
    EXPECT_TRUE(CreatureScene::Settings(d).Vitals().IsHungry());
    EXPECT_EQ(CreatureScene::Head(d), "Patrol");
    EXPECT_EQ(CreatureScene::Goal(d), "");
    EXPECT_GT(Flat(d.GetTransform().Position(), starts[i]), 0.5f) << "the fallback walks";
  }
  s.world.Step(60 * 4);
  EXPECT_EQ(log.CountContaining("no action leads to the goal SatisfyHunger"), 1u);
}

}  // namespace
}  // namespace drovanel
