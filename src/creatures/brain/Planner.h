#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "creatures/brain/StateData.h"

namespace drovanel {

class Action;
class AIBrain;
class Goal;

// Finds a creature's plan: for each goal, highest priority first, the chain of actions that leads
// back from the goal's wanted facts through the actions' effects and preconditions; the first
// chain whose first action can start is the plan. Actions one goal's chain took are not offered
// to the goals after it in the same pass.
//
// Facts are bits (StateData), the candidate actions a bit set; chains found are kept per goal,
// world state and candidate set, so replanning the same situation is a look-up. Each search may
// examine at most NodeBudget() actions: a search that runs out, or a goal no chain reaches, is
// reported once per goal, and the planner goes on with the next goal. A brain holds at most
// MAX_ACTIONS actions.
class Planner {
 public:
  static constexpr int32_t DEFAULT_NODE_BUDGET = 4096;
  static constexpr size_t MAX_ACTIONS = 64;
  static constexpr size_t MAX_CACHED = 256;

  // `availableGoals` and `availableActions` in the brain's order (neither is changed). On
  // success `plan` holds the actions to run, first to last, and `selected` the goal.
  bool Plan(const std::vector<Goal*>& availableGoals, const std::vector<Action*>& availableActions, AIBrain& brain,
            std::vector<Action*>& plan, Goal*& selected);

  // The chain search: walks the actions whose bit is in `candidates` in list order; one whose
  // effects share a fact with `state` is appended to `chain`, leaves `candidates`, and its own
  // preconditions are searched at once (depth first) before the walk goes on. Each action looked
  // at costs one unit of `budget`; false when the budget ran out (the chain is then unfinished).
  static bool FindActionThatMatchesState(const StateData& state, const std::vector<Action*>& actions,
                                         uint64_t& candidates, std::vector<uint8_t>& chain, int32_t& budget);

  int32_t NodeBudget() const { return _nodeBudget; }
  void SetNodeBudget(int32_t budget) { _nodeBudget = budget; }
  // Object name used in reports.
  void SetOwnerName(std::string name) { _owner = std::move(name); }
  size_t CachedChains() const { return _cache.size(); }
  void ClearCache() { _cache.clear(); }

 private:
  struct Entry {
    const Goal* goal = nullptr;
    uint64_t candidates = 0;
    uint32_t worldMask = 0, worldValues = 0;
    std::vector<uint8_t> chain;  // in the order found: the action that fulfils the goal first
    uint64_t taken = 0;
  };
  const Entry& ChainFor(const Goal& goal, const std::vector<Action*>& actions, uint64_t candidates,
                        const StateData& world);
  void ReportOnce(const Goal& goal, bool ranOut);

  int32_t _nodeBudget = DEFAULT_NODE_BUDGET;
  std::string _owner;
  std::vector<Entry> _cache;
  std::vector<const Goal*> _reported;
  std::vector<Goal*> _sorted;  // reused between plans
};

}  // namespace drovanel
