#include "creatures/brain/Planner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "creatures/brain/AIBrain.h"
#include "creatures/brain/Action.h"
#include "creatures/brain/Goal.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

using testing::LogCapture;

int32_t F(std::string_view name) { return Facts::IndexOf(name); }

// An action with the facts and the answer to CanActivate a test gives it.
class Step : public Action {
 public:
  Step(std::string name, std::vector<std::pair<std::string_view, bool>> pre,
       std::vector<std::pair<std::string_view, bool>> effects, bool canActivate = true)
      : _name(std::move(name)), _canActivate(canActivate) {
    for (auto& [fact, value] : pre) m_Preconditions.Add(F(fact), value);
    for (auto& [fact, value] : effects) m_Effects.Add(F(fact), value);
  }
  const char* TypeName() const override { return _name.c_str(); }
  bool CanActivate(AIBrain&) override { return _canActivate; }

 private:
  std::string _name;
  bool _canActivate;
};

class FixedGoal : public Goal {
 public:
  FixedGoal(std::vector<std::pair<std::string_view, bool>> wanted, float priority) {
    for (auto& [fact, value] : wanted) m_GoalState.Add(F(fact), value);
    m_Priority = priority;
  }
  const char* TypeName() const override { return "FixedGoal"; }

 protected:
  bool Condition(AIBrain&) override { return true; }
};

class PlannerTest : public ::testing::Test {
 protected:
  std::string Names(const std::vector<Action*>& plan) {
    std::string out;
    for (const Action* a : plan) out += (out.empty() ? "" : ", ") + std::string(a->TypeName());
    return out;
  }
  testing::TestWorld world;
  AIBrain& brain = world.Create("Raptor").AddComponent<AIBrain>();
  Planner planner;
};

// The game's actions chain as the creatures need: the hunt is chase then attack, avoiding the
// player is fleeing, and hunger is finding food then eating, even when the creature already
// stands at food (the chain does not look at the world state).
TEST_F(PlannerTest, TheGamesActionsChainBackFromEachGoal) {
  std::vector<std::unique_ptr<Action>> owned;
  std::vector<Action*> actions;
  for (const char* type : {"Patrol", "Eat", "Chase", "Flee", "FindFood", "Attack"}) {
    owned.push_back(CreateAction(type));
    owned.back()->OnStart(brain);
    actions.push_back(owned.back().get());
  }
  brain.WorldState().Add(F(Facts::NEXT_TO_FOOD), true);
  struct Case {
    const char* goal;
    const char* plan;
  } cases[] = {{"KillPlayer", "Chase, Attack"}, {"AvoidPlayer", "Flee"}, {"SatisfyHunger", "FindFood, Eat"}};
  for (const Case& c : cases) {
    std::unique_ptr<Goal> goal = CreateGoal(c.goal);
    goal->OnStart();
    uint64_t candidates = (uint64_t{1} << actions.size()) - 1;
    std::vector<uint8_t> chain;
    int32_t budget = 100;
    ASSERT_TRUE(Planner::FindActionThatMatchesState(goal->m_GoalState, actions, candidates, chain, budget));
    std::vector<Action*> plan;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) plan.push_back(actions[*it]);
    EXPECT_EQ(Names(plan), c.plan) << c.goal;
  }
}

// Goals are tried by priority; when the first action of a goal's plan cannot start, the next goal
// is tried in the same pass, without the actions the refused chain took.
TEST_F(PlannerTest, ARefusedPlanPassesToTheNextGoalWithoutItsActions) {
  Step chase("Chase", {{Facts::PLAYER_IN_SIGHT, true}}, {{Facts::CAN_ATTACK_PLAYER, true}}, false);
  Step attack("Attack", {{Facts::CAN_ATTACK_PLAYER, true}}, {{Facts::IS_PLAYER_DEAD, true}});
  Step findFood("FindFood", {{Facts::IS_HUNGRY, true}}, {{Facts::NEXT_TO_FOOD, true}});
  Step eat("Eat", {{Facts::NEXT_TO_FOOD, true}}, {{Facts::IS_HUNGRY, false}});
  FixedGoal kill({{Facts::IS_PLAYER_DEAD, true}}, 10);
  FixedGoal attackOnly({{Facts::CAN_ATTACK_PLAYER, true}}, 8);  // Chase is taken by the hunt
  FixedGoal hunger({{Facts::IS_HUNGRY, false}}, 5);
  std::vector<Action*> plan;
  Goal* selected = nullptr;
  ASSERT_TRUE(planner.Plan({&hunger, &attackOnly, &kill}, {&chase, &attack, &findFood, &eat}, brain, plan, selected));
  EXPECT_EQ(selected, &hunger);
  EXPECT_EQ(Names(plan), "FindFood, Eat");

  // Nothing can start: no plan.
  Step stuck("FindFood", {{Facts::IS_HUNGRY, true}}, {{Facts::NEXT_TO_FOOD, true}}, false);
  selected = nullptr;
  EXPECT_FALSE(planner.Plan({&hunger, &kill}, {&chase, &attack, &stuck, &eat}, brain, plan, selected));
  EXPECT_EQ(selected, nullptr);
}

// Replanning the same situation reuses the chains found; a different world state is a new entry
// with the same plan.
TEST_F(PlannerTest, ChainsAreKeptPerGoalAndWorldState) {
  Step flee("Flee", {{Facts::PLAYER_IN_SIGHT, true}}, {{Facts::PLAYER_IN_SIGHT, false}});
  FixedGoal avoid({{Facts::PLAYER_IN_SIGHT, false}}, 12);
  std::vector<Action*> plan;
  Goal* selected = nullptr;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(planner.Plan({&avoid}, {&flee}, brain, plan, selected));
  EXPECT_EQ(planner.CachedChains(), 1u);
  brain.WorldState().Add(F(Facts::PLAYER_IN_SIGHT), true);
  ASSERT_TRUE(planner.Plan({&avoid}, {&flee}, brain, plan, selected));
  EXPECT_EQ(planner.CachedChains(), 2u);
  EXPECT_EQ(Names(plan), "Flee");
}

// A search that runs out of its budget gives up on that goal (told once), and the planner goes
// on with the next goal; a goal no action reaches is told once too.
TEST_F(PlannerTest, ASearchOverBudgetOrWithoutAnyActionIsToldOnceAndPassedOver) {
  LogCapture log;
  std::vector<std::unique_ptr<Step>> ladder;
  std::vector<Action*> actions;
  // A long chain: every rung needs what every other rung gives, so the search goes 40 deep.
  for (int i = 0; i < 40; ++i) {
    ladder.push_back(std::make_unique<Step>("Rung",
                                            std::vector<std::pair<std::string_view, bool>>{{Facts::IS_HUNGRY, true}},
                                            std::vector<std::pair<std::string_view, bool>>{{Facts::IS_HUNGRY, true}}));
    actions.push_back(ladder.back().get());
  }
  Step flee("Flee", {}, {{Facts::PLAYER_IN_SIGHT, false}});
  actions.push_back(&flee);
  FixedGoal hungry({{Facts::IS_HUNGRY, true}}, 10);
  FixedGoal dead({{Facts::IS_PLAYER_DEAD, true}}, 9);
  FixedGoal avoid({{Facts::PLAYER_IN_SIGHT, false}}, 5);
  planner.SetOwnerName("Budgeted");
  planner.SetNodeBudget(30);
  std::vector<Action*> plan;
  Goal* selected = nullptr;
  for (int i = 0; i < 3; ++i) {
    brain.WorldState().Add(F(Facts::NEXT_TO_FOOD), i % 2 == 0);
    ASSERT_TRUE(planner.Plan({&hungry, &dead, &avoid}, actions, brain, plan, selected));
    EXPECT_EQ(selected, &avoid);
    EXPECT_EQ(Names(plan), "Flee");
  }
  EXPECT_EQ(log.CountContaining("Budgeted: planning for the goal FixedGoal looked at more than 30"), 1u);
  EXPECT_EQ(log.CountContaining("Budgeted: no action leads to the goal FixedGoal"), 1u);
}

// Names of facts map to their bits once; a name no creature knows is told once and left out.
TEST(StateDataTest, FactsAreBitsAndUnknownNamesAreToldOnce) {
  LogCapture log;
  StateData a, b;
  a.Add("Is Hungry", true);
  a.Add("Is Stuffed", true);
  a.Add("Is Stuffed", false);
  b.Add(Facts::IndexOf(Facts::IS_HUNGRY), false);
  EXPECT_EQ(a.Count(), 1);
  EXPECT_EQ(log.CountContaining("\"Is Stuffed\""), 1u);
  EXPECT_FALSE(a.SharesAFactWith(b)) << "same fact, other value";
  b.Add(Facts::IndexOf(Facts::IS_HUNGRY), true);
  EXPECT_TRUE(a.SharesAFactWith(b));
  StateData world;
  world.Add(Facts::IndexOf(Facts::PLAYER_IN_SIGHT), true);
  StateData::OverrideValues(b, world);
  EXPECT_EQ(world.ToString(), "Player in sight=True, Is Hungry=True");
}

}  // namespace
}  // namespace drovanel
