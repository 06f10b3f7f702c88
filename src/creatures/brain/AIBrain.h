#pragma once
#include <memory>
#include <string>
#include <vector>

#include "creatures/AIBehaviour.h"
#include "creatures/brain/Action.h"
#include "creatures/brain/Goal.h"
#include "creatures/brain/Planner.h"
#include "creatures/brain/StateData.h"
#include "platform/scene/FieldValue.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AISettings;
class ComponentRegistry;

// A creature's goal-driven brain. Each frame it rechecks its goals' priorities (at most every
// m_MinGoalPriorityCheckInterval seconds), plans when it has nothing queued or the top goal
// changed, and runs the head of its queue one step. When no goal's plan can start, the fallback
// action (patrolling, as a rule) runs. Goals and actions are scene data:
//
//   "m_Goals": ["KillPlayer", {"type": "SatisfyHunger", "m_PriorityRange": [0, 8]}],
//   "m_Actions": [{"type": "Chase"}, {"type": "Attack", "m_AttackInterval": 0.8}, ...],
//   "m_Fallback": {"type": "Patrol", "m_PointAmount": 4, "m_PointMaxRadius": 20}
//
// An unknown goal or action type, or a member it does not know, is reported once per brain and
// left out. A brain that hunts (m_HuntsPlayer) keeps its Chase and Attack; one that does not
// leaves them out whatever its data says.
class AIBrain : public AIBehaviour {
 public:
  AIBrain();
  ~AIBrain() override;
  static void Register(ComponentRegistry& registry);

  const std::vector<std::unique_ptr<Action>>& AvailableActions() const { return m_AvailableActions; }
  const std::vector<std::unique_ptr<Goal>>& AvailableGoals() const { return m_AvailableGoals; }
  Action* Fallback() const { return m_Fallback.get(); }
  const std::vector<Action*>& ActionQueue() const { return m_ActionQueue; }
  Goal* CurrentGoal() const { return m_CurrentGoal; }
  StateData& WorldState() { return m_WorldState; }
  AISettings* Settings() const;
  Planner& GetPlanner() { return m_Planner; }
  bool IsSetUp() const { return _setUp; }
  // Seconds of game time.
  float Now() const;
  // A uniform 32-bit draw from the game's random source.
  static uint32_t RandomBits();

  // One step of the brain (what Update runs each frame).
  void Step();

  // Scene data, set in code by tests and benchmarks before the first frame.
  void SetGoals(std::vector<FieldValue> goals) { m_Goals = std::move(goals); }
  void SetActions(std::vector<FieldValue> actions) { m_Actions = std::move(actions); }
  void SetFallback(FieldValue fallback) { m_FallbackSpec = std::move(fallback); }
  void SetHuntsPlayer(bool hunts) { m_HuntsPlayer = hunts; }

  float m_MinPlanInterval = 0.5f;
  float m_MinGoalPriorityCheckInterval = 0.5f;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool CheckGoals();
  void Replan();
  void EmptyQueue() { m_ActionQueue.clear(); }
  void StopForDeath();
  void MakeActions();
  void MakeGoals();
  void ReportOnce(const std::string& message);

  std::vector<FieldValue> m_Goals;
  std::vector<FieldValue> m_Actions;
  FieldValue m_FallbackSpec;
  bool m_HuntsPlayer = true;

  std::vector<std::unique_ptr<Action>> m_AvailableActions;
  std::vector<std::unique_ptr<Goal>> m_AvailableGoals;
  std::unique_ptr<Action> m_Fallback;
  std::vector<Action*> m_ActionQueue;
  Planner m_Planner;
  Goal* m_CurrentGoal = nullptr;
  StateData m_WorldState;
  Ref<AISettings> m_Settings;
  float m_LastPlanTime = 0;
  float m_LastGoalPriorityCheckTime = 0;

  std::vector<Goal*> _goalView;      // the goals as the planner sees them, reused
  std::vector<Action*> _actionView;  // likewise
  std::vector<Action*> _plan;
  std::vector<std::string> _reported;
  bool _setUp = false;
  bool _dead = false;
};

}  // namespace drovanel
