/*
 * Builds goals and actions from scene data, then runs a plan of actions one step per frame. Start
 * fills the lists and the world state; Step checks goals, replans when needed and drives the
 * action at the head of m_ActionQueue through activation, update and completion. An empty queue is
 * the signal to plan again, so death, a failed action and a finished plan all lead back to Replan.
 * The queue and the views hold plain pointers into the owned lists, which must not change once
 * Start has filled the views.
 */
#include "creatures/brain/AIBrain.h"

#include <algorithm>

#include "core/RandomBits.h"
#include "core/log/ClassLogger.h"
#include "creatures/AIEventHandler.h"
#include "creatures/AISettings.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

// Hands the raw value through unchanged, so goal and action specs reach the brain as data and are
// interpreted only in MakeActions and MakeGoals.
template <>
struct FieldConvert<FieldValue> {
  static bool From(const FieldValue& v, const FieldContext&, FieldValue& out) {
    out = v;
    return true;
  }
};

namespace {
DROVANEL_LOGGER_AS(AIBrainLog, "AIBrain");

bool IsHunting(const Action& action) {
  const std::string type = action.TypeName();
  return type == "Chase" || type == "Attack";
}
}  // namespace

DROVANEL_COMPONENT(AIBrain);
void AIBrain::Register(ComponentRegistry& registry) {
  registry.Register<AIBrain>("AIBrain")
      .Field("m_Goals", &AIBrain::m_Goals)
      .Field("m_Actions", &AIBrain::m_Actions)
      .Field("m_Fallback", &AIBrain::m_FallbackSpec)
      .Field("m_MinPlanInterval", &AIBrain::m_MinPlanInterval)
      .Field("m_MinGoalPriorityCheckInterval", &AIBrain::m_MinGoalPriorityCheckInterval)
      .Field("m_HuntsPlayer", &AIBrain::m_HuntsPlayer);
}

AIBrain::AIBrain() = default;
AIBrain::~AIBrain() = default;

float AIBrain::Now() const { return GetWorld().GetClock().Time(); }

uint32_t AIBrain::RandomBits() { return drovanel::RandomBits({}); }

// The exact text is the key, so two messages that differ in one word are both logged.
void AIBrain::ReportOnce(const std::string& message) {
  if (std::find(_reported.begin(), _reported.end(), message) != _reported.end()) return;
  _reported.push_back(message);
  AIBrainLog().ErrF("{0}: {1}", Name(), message);
}

void AIBrain::MakeActions() {
  m_AvailableActions.clear();
  for (const FieldValue& spec : m_Actions) {
    const FieldValue* type = spec.Member("type");
    std::unique_ptr<Action> action =
        type && type->kind == FieldValue::Kind::String ? CreateAction(type->text) : nullptr;
    if (!action) {
      ReportOnce("an action without a known \"type\" (Chase, Attack, Flee, FindFood, Eat, Patrol) is left out");
      continue;
    }
    std::string problem;
    // A refused member is only reported; the action stays, with the settings it did accept.
    if (!action->Configure(spec, problem))
      ReportOnce(std::string("the action ") + action->TypeName() + " does not take " + problem);
    // Comes after Configure, so bad settings are reported even for an action left out here, and
    // before the limit, so such an action takes up no place.
    if (!m_HuntsPlayer && IsHunting(*action)) continue;
    if (m_AvailableActions.size() == Planner::MAX_ACTIONS) {
      ReportOnce("more actions than a brain holds; the rest are left out");
      break;
    }
    m_AvailableActions.push_back(std::move(action));
  }
  m_Fallback.reset();
  // No fallback in the data is a valid choice and is not reported; one with an unknown type is.
  if (m_FallbackSpec.kind != FieldValue::Kind::Null) {
    const FieldValue* type = m_FallbackSpec.Member("type");
    m_Fallback = type && type->kind == FieldValue::Kind::String ? CreateAction(type->text) : nullptr;
    std::string problem;
    if (!m_Fallback)
      ReportOnce("the fallback has no known \"type\"; the creature stands still when it has no plan");
    else if (!m_Fallback->Configure(m_FallbackSpec, problem))
      ReportOnce(std::string("the fallback ") + m_Fallback->TypeName() + " does not take " + problem);
  }
}

void AIBrain::MakeGoals() {
  m_AvailableGoals.clear();
  for (const FieldValue& spec : m_Goals) {
    // A goal may be a bare string or an object with a "type"; both forms are handed on to
    // Configure.
    const FieldValue* type = spec.kind == FieldValue::Kind::String ? &spec : spec.Member("type");
    std::unique_ptr<Goal> goal = type && type->kind == FieldValue::Kind::String ? CreateGoal(type->text) : nullptr;
    if (!goal) {
      ReportOnce("a goal without a known type (KillPlayer, AvoidPlayer, SatisfyHunger) is left out");
      continue;
    }
    std::string problem;
    if (!goal->Configure(spec, problem))
      ReportOnce(std::string("the goal ") + goal->TypeName() + " does not take " + problem);
    m_AvailableGoals.push_back(std::move(goal));
  }
}

void AIBrain::Start() {
  // Every brain makes its own goals and actions from the data, so no two creatures share state.
  MakeActions();
  MakeGoals();
  m_Planner = Planner();
  m_Planner.SetOwnerName(Name());
  m_Settings = GetComponent<AISettings>();
  m_WorldState.Clear();
  for (int32_t fact = 0; fact < Facts::COUNT; ++fact) m_WorldState.Add(fact, false);
  // Returning here or below leaves _setUp false, which turns Step and OnDestroy into no-ops.
  if (m_AvailableActions.empty()) {
    Console::Write(Console::Level::Error, "No actions set for " + Name() + " entity");
    return;
  }
  if (m_AvailableGoals.empty()) {
    Console::Write(Console::Level::Error, "No goals set for " + Name() + " entity");
    return;
  }
  if (!m_Settings) ReportOnce("no AISettings on the object: the creature senses nothing and cannot move");
  for (auto& action : m_AvailableActions) {
    action->OnStart(*this);
    action->ApplyFactOverrides();
    action->m_IsActive = false;
  }
  for (auto& goal : m_AvailableGoals) {
    goal->OnStart();
    goal->ApplyFactOverrides();
  }
  if (m_Fallback) {
    m_Fallback->OnStart(*this);
    m_Fallback->ApplyFactOverrides();
    m_Fallback->m_IsActive = false;
  }
  // CheckGoals sorts this view by priority, while m_AvailableGoals keeps the order of the data.
  _goalView.clear();
  for (auto& goal : m_AvailableGoals) _goalView.push_back(goal.get());
  _actionView.clear();
  for (auto& action : m_AvailableActions) _actionView.push_back(action.get());
  _setUp = true;
}

void AIBrain::Update() { Step(); }

// Emptying the queue is what makes a revived creature plan anew in its first step. The world state
// is not reset.
void AIBrain::StopForDeath() {
  if (!m_ActionQueue.empty()) {
    m_ActionQueue.front()->OnDeactivation(*this);
    m_ActionQueue.front()->m_IsActive = false;
  }
  EmptyQueue();
  m_CurrentGoal = nullptr;
}

// Answers true when the top goal is not the one being pursued. While the fallback runs
// m_CurrentGoal is null, so each check that gets past the interval answers true; this is how a
// creature leaves its fallback for a plan.
bool AIBrain::CheckGoals() {
  if (_goalView.empty() || m_ActionQueue.empty()) return false;
  const float now = Now();
  if (!(now - m_LastGoalPriorityCheckTime > m_MinGoalPriorityCheckInterval)) return false;
  m_LastGoalPriorityCheckTime = now;
  for (Goal* goal : _goalView) goal->RecalculatePriority(*this);
  // Stable, so goals of equal priority keep their order and do not trigger a replan by swapping
  // places.
  std::stable_sort(_goalView.begin(), _goalView.end(),
                   [](const Goal* a, const Goal* b) { return a->m_Priority > b->m_Priority; });
  if (_goalView.front() == m_CurrentGoal) return false;
  m_ActionQueue.front()->OnDeactivation(*this);
  return true;
}

void AIBrain::Replan() {
  // An action of the old plan may still be marked active; if the new plan reuses it, Step would
  // update it without calling Activate first.
  for (Action* action : _actionView) action->m_IsActive = false;
  Goal* selected = nullptr;
  if (m_Planner.Plan(_goalView, _actionView, *this, _plan, selected)) {
    m_ActionQueue.assign(_plan.begin(), _plan.end());
    m_CurrentGoal = selected;
    if (m_Fallback) {
      // Runs at every successful plan, whether or not the fallback was running, and CheckGoals may
      // just have made the same call, so a fallback's OnDeactivation must bear repeated calls.
      m_Fallback->OnDeactivation(*this);
      m_Fallback->m_IsActive = false;
    }
    m_LastPlanTime = Now();
    return;
  }
  m_CurrentGoal = nullptr;
  EmptyQueue();
  if (!m_Fallback) return;
  m_ActionQueue.push_back(m_Fallback.get());
  // Started without asking CanActivate. Being marked active, it goes straight to the StillValid
  // check in the next step.
  m_Fallback->Activate(*this);
  m_Fallback->m_IsActive = true;
}

void AIBrain::Step() {
  if (!_setUp) return;
  // A dead creature thinks no more; one brought back starts afresh.
  const AIEventHandler* hub = AI();
  const bool dead = hub && hub->Health.Current() <= 0;
  // Acts on the change only, so StopForDeath runs once per death.
  if (dead != _dead) {
    _dead = dead;
    if (dead) StopForDeath();
  }
  if (dead) return;

  const bool goalsChanged = CheckGoals();
  const bool empty = m_ActionQueue.empty();
  if (empty || goalsChanged) Replan();
  // `empty` holds the state before Replan: a plan made from an empty queue starts in the next
  // frame, while one made because the goals changed starts in this frame.
  if (empty || m_ActionQueue.empty()) return;

  Action* current = m_ActionQueue.front();
  const float now = Now();
  // Lets a more urgent successor cut in, at most once per m_MinPlanInterval since the last plan or
  // cut: an interruptable head of priority 5 gives way to a next action of priority 10 that can
  // activate.
  if (now - m_LastPlanTime > m_MinPlanInterval && current->m_IsInterruptable && m_ActionQueue.size() > 1) {
    Action* next = m_ActionQueue[1];
    if (next->m_Priority > current->m_Priority && next->CanActivate(*this)) {
      m_LastPlanTime = now;
      m_ActionQueue.erase(m_ActionQueue.begin());
      current = next;
    }
  }

  if (current->m_IsActive) {
    if (current->StillValid(*this)) {
      current->OnUpdate(*this);
      if (current->IsDone(*this)) {
        // Completion comes before the removal, so effects written to the world state are there
        // when the next action is asked whether it can activate, one frame later.
        current->OnCompletion(*this);
        current->m_IsActive = false;
        m_ActionQueue.erase(m_ActionQueue.begin());
      }
    } else {
      current->m_IsActive = false;
      EmptyQueue();
    }
    return;
  }
  if (current->CanActivate(*this)) {
    current->Activate(*this);
    current->m_IsActive = true;
  } else {
    // The rest of the plan builds on this action, so all of it is dropped and the next step plans
    // again.
    EmptyQueue();
  }
}

void AIBrain::OnDestroy() {
  // Without a finished setup no action has had its OnStart, so none is told of the end.
  if (!_setUp) return;
  for (auto& action : m_AvailableActions) action->OnBrainKilled(*this);
  if (m_Fallback) m_Fallback->OnBrainKilled(*this);
}

AISettings* AIBrain::Settings() const { return m_Settings.Get(); }

}  // namespace drovanel
