/*
 * Turns the creature's goals into a list of actions. Plan tries goals from the highest priority
 * down; for each, a search runs backwards from the wanted facts through the preconditions of
 * matching actions, and the chain found is reversed into running order. Chains are cached per
 * goal, free actions and world state, and goals without a usable chain are logged once.
 */
#include "creatures/brain/Planner.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "core/log/ClassLogger.h"
#include "creatures/brain/AIBrain.h"
#include "creatures/brain/Action.h"
#include "creatures/brain/Goal.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(PlannerLog, "Planner");

// The index must be below 64, as a wider shift is undefined.
uint64_t Bit(size_t index) { return uint64_t{1} << index; }
}  // namespace

// Each action is used at most once, so circular needs still end. With FindFood at 0 and Eat at 1,
// the hunger goal finds Eat, then FindFood for its need, giving the chain 1, 0. False means the
// budget ran out, not that nothing matched.
bool Planner::FindActionThatMatchesState(const StateData& state, const std::vector<Action*>& actions,
                                         uint64_t& candidates, std::vector<uint8_t>& chain, int32_t& budget) {
  const size_t count = std::min(actions.size(), MAX_ACTIONS);
  for (size_t i = 0; i < count; ++i) {
    if (!(candidates & Bit(i))) continue;
    if (--budget < 0) return false;
    const Action& action = *actions[i];
    if (!action.m_Effects.SharesAFactWith(state)) continue;
    chain.push_back(static_cast<uint8_t>(i));
    candidates &= ~Bit(i);
    if (!FindActionThatMatchesState(action.m_Preconditions, actions, candidates, chain, budget)) return false;
  }
  return true;
}

// The key leaves out the contents of goals and actions, so changing those after planning would
// still return old chains. The reference lasts until the next call, which may move or clear the
// cache.
const Planner::Entry& Planner::ChainFor(const Goal& goal, const std::vector<Action*>& actions, uint64_t candidates,
                                        const StateData& world) {
  for (const Entry& e : _cache)
    if (e.goal == &goal && e.candidates == candidates && e.worldMask == world.Mask() && e.worldValues == world.Values())
      return e;
  if (_cache.size() >= MAX_CACHED) _cache.clear();
  Entry entry;
  entry.goal = &goal;
  entry.candidates = candidates;
  entry.worldMask = world.Mask();
  entry.worldValues = world.Values();
  int32_t budget = _nodeBudget;
  uint64_t left = candidates;
  if (!FindActionThatMatchesState(goal.m_GoalState, actions, left, entry.chain, budget)) {
    ReportOnce(goal, true);
    entry.chain.clear();
  } else if (entry.chain.empty()) {
    ReportOnce(goal, false);
  }
  // With candidates 0b111 and 0b100 left over, taken is 0b011.
  entry.taken = candidates & ~left;
  _cache.push_back(std::move(entry));
  return _cache.back();
}

void Planner::ReportOnce(const Goal& goal, bool ranOut) {
  if (std::find(_reported.begin(), _reported.end(), &goal) != _reported.end()) return;
  _reported.push_back(&goal);
  // A herd of one kind shares its data: one report per kind and goal.
  static std::mutex lock;
  static std::set<std::string> told;
  {
    std::lock_guard<std::mutex> guard(lock);
    if (!told.insert(_owner + "\n" + goal.TypeName() + (ranOut ? "\n1" : "\n0")).second) return;
  }
  if (ranOut)
    PlannerLog().ErrF("{0}: planning for the goal {1} looked at more than {2} actions and gave up; it is passed over",
                      _owner, goal.TypeName(), _nodeBudget);
  else
    PlannerLog().ErrF("{0}: no action leads to the goal {1} ({2}); it is passed over", _owner, goal.TypeName(),
                      goal.m_GoalState.ToString());
}

bool Planner::Plan(const std::vector<Goal*>& availableGoals, const std::vector<Action*>& availableActions,
                   AIBrain& brain, std::vector<Action*>& plan, Goal*& selected) {
  _sorted.assign(availableGoals.begin(), availableGoals.end());
  std::stable_sort(_sorted.begin(), _sorted.end(),
                   [](const Goal* a, const Goal* b) { return a->m_Priority > b->m_Priority; });
  const size_t count = std::min(availableActions.size(), MAX_ACTIONS);
  // Three actions give 0b111; a full set is handled apart because Bit would shift too far.
  uint64_t candidates = count == MAX_ACTIONS ? ~uint64_t{0} : Bit(count) - 1;
  const StateData& world = brain.WorldState();
  for (Goal* goal : _sorted) {
    const Entry& entry = ChainFor(*goal, availableActions, candidates, world);
    // Withheld from lower goals even if this one is passed over below.
    candidates &= ~entry.taken;
    if (entry.chain.empty()) continue;
    // The search ends at the action to run first, and only that one is asked whether it can start
    // now.
    Action* first = availableActions[entry.chain.back()];
    if (!first->CanActivate(brain)) continue;
    plan.clear();
    for (auto it = entry.chain.rbegin(); it != entry.chain.rend(); ++it) plan.push_back(availableActions[*it]);
    selected = goal;
    return true;
  }
  return false;
}

}  // namespace drovanel
