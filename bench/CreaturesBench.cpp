// Creatures: replanning one creature's goals with our planner (facts as bits, chains kept per goal
// and world state) beside a naive planner doing the same search over maps of named facts; and a
// headless frame of a plane with a player and 100 awake creatures (senses, brains, agents) beside
// the same frame without them.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true and compare medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameRegistry.h"
#include "creatures/brain/AIBrain.h"
#include "creatures/brain/Action.h"
#include "creatures/brain/Goal.h"
#include "creatures/brain/Planner.h"
#include "entities/GenericVitals.h"
#include "entities/PlayerEventHandler.h"
#include "platform/log/Console.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Files.h"

namespace {

using namespace drovanel;

// The fixed step for both the warm-up ticks and the measured ones, so every frame simulates the
// same 1/60 s.
constexpr float FRAME = 1.f / 60.f;
using Facts_ = std::vector<std::pair<std::string, bool>>;

// ---- the planning case: the rig's five actions and three goals, plus a few extra actions of the
// kind a richer creature would carry, so that the search has something to walk past ----

struct Spec {
  std::string name;
  Facts_ pre, effects;
  bool canActivate;
};
// Sixteen actions in all: the five named ones plus eleven idles. The list is a static built on
// first use and never changed, because each BenchAction keeps a reference into it.
const std::vector<Spec>& ActionSpecs() {
  static const std::vector<Spec> specs = [] {
    std::vector<Spec> s = {
        {"Chase", {{"Player in sight", true}}, {{"Can Attack Player", true}}, false},
        {"Attack", {{"Can Attack Player", true}}, {{"Is Player Dead", true}}, true},
        {"Flee", {{"Player in sight", true}}, {{"Player in sight", false}}, false},
        {"FindFood", {{"Is Hungry", true}}, {{"Next To Food", true}}, true},
        {"Eat", {{"Next To Food", true}}, {{"Is Hungry", false}}, true},
    };
    // An idle's effect is "Can Attack Player" false, while the attack needs it true, so the search
    // looks at every idle and takes none.
    for (int i = 0; i < 11; ++i)
      s.push_back({"Idle" + std::to_string(i), {{"Next To Food", i % 2 == 0}}, {{"Can Attack Player", false}}, true});
    return s;
  }();
  return specs;
}
// Hunting first (it cannot start: the chase refuses), then fleeing (refuses), then hunger.
const std::vector<std::pair<Facts_, float>>& GoalSpecs() {
  static const std::vector<std::pair<Facts_, float>> specs = {
      {{{"Is Player Dead", true}}, 10}, {{{"Player in sight", false}}, 8}, {{{"Is Hungry", false}}, 5}};
  return specs;
}

// Turns the fact names of a spec into indexes once, on construction, so that planning does not
// handle the names. The spec is held by reference and must outlive the action.
class BenchAction : public Action {
 public:
  explicit BenchAction(const Spec& spec) : _spec(spec) {
    for (const auto& [f, v] : spec.pre) m_Preconditions.Add(Facts::IndexOf(f), v);
    for (const auto& [f, v] : spec.effects) m_Effects.Add(Facts::IndexOf(f), v);
  }
  // The pointer stays valid after the call because the string belongs to the static spec list.
  const char* TypeName() const override { return _spec.name.c_str(); }
  bool CanActivate(AIBrain&) override { return _spec.canActivate; }

 private:
  const Spec& _spec;
};
// A goal that always applies, so the planner's choice depends only on the priorities and on which
// chains can start.
class BenchGoal : public Goal {
 public:
  BenchGoal(const Facts_& wanted, float priority) {
    for (const auto& [f, v] : wanted) m_GoalState.Add(Facts::IndexOf(f), v);
    m_Priority = priority;
  }
  const char* TypeName() const override { return "BenchGoal"; }

 protected:
  bool Condition(AIBrain&) override { return true; }
};

// The naive planner: facts in maps of names, values compared by their text form, copies of the
// goal and action lists per plan, candidates erased from a list as they are taken.
struct NaiveAction {
  std::string name;
  std::map<std::string, bool> pre, effects;
  bool canActivate;
};
struct NaiveGoal {
  std::map<std::string, bool> state;
  float priority;
};
std::string Text(bool b) { return b ? "True" : "False"; }
// Searches backwards from the wanted state: each candidate with a matching effect joins the chain,
// then its own preconditions become the state to reach. The chain therefore comes out goal first.
// Each match leaves the candidates before the recursion, so the search ends even when actions feed
// each other.
void NaiveFind(const std::map<std::string, bool>& state, std::vector<NaiveAction*>& candidates,
               std::vector<NaiveAction*>& chain) {
  // The loop walks a copy because the recursive calls erase from the candidates, which would
  // invalidate iterators into that list.
  const std::vector<NaiveAction*> walk = candidates;
  for (NaiveAction* action : walk) {
    // A deeper call may already have taken an action that is still in this level's copy.
    if (std::find(candidates.begin(), candidates.end(), action) == candidates.end()) continue;
    bool match = false;
    // One matching effect is enough to take the action; facts of the state that it does not
    // provide are not checked here.
    for (const auto& [key, value] : action->effects) {
      auto it = state.find(key);
      if (it != state.end() && Text(it->second) == Text(value)) match = true;
    }
    if (!match) continue;
    chain.push_back(action);
    candidates.erase(std::find(candidates.begin(), candidates.end(), action));
    NaiveFind(action->pre, candidates, chain);
  }
}
// Tries the goals from the highest priority down and takes the first whose chain can start. With
// the specs above, "Is Player Dead" gives Chase, Attack and is refused by Chase; "Player in sight"
// false gives Flee, which also refuses; "Is Hungry" false gives FindFood, Eat, which is the plan.
// On failure the caller's plan is left as it was. Both lists come by value, so sorting and erasing
// do not spoil the next iteration.
bool NaivePlan(std::vector<NaiveGoal> goals, std::vector<NaiveAction*> actions, std::vector<NaiveAction*>& plan) {
  std::stable_sort(goals.begin(), goals.end(),
                   [](const NaiveGoal& a, const NaiveGoal& b) { return a.priority > b.priority; });
  for (const NaiveGoal& goal : goals) {
    std::vector<NaiveAction*> chain;
    // Actions taken for one goal are gone for the goals after it within the same call; the three
    // chains here share none.
    NaiveFind(goal.state, actions, chain);
    if (chain.empty()) continue;
    // The search built the chain from the goal back, so after the reversal the first action to
    // carry out is in front, and only that one is asked whether it can start.
    std::reverse(chain.begin(), chain.end());
    if (!chain.front()->canActivate) continue;
    plan = chain;
    return true;
  }
  return false;
}

void BM_ReplanNaiveNamedFacts(benchmark::State& st) {
  std::vector<NaiveAction> owned;
  for (const Spec& s : ActionSpecs())
    owned.push_back({s.name, {s.pre.begin(), s.pre.end()}, {s.effects.begin(), s.effects.end()}, s.canActivate});
  std::vector<NaiveAction*> actions;
  // Pointers are taken only after the list is complete, since a growing vector moves its elements.
  for (NaiveAction& a : owned) actions.push_back(&a);
  std::vector<NaiveGoal> goals;
  for (const auto& [facts, priority] : GoalSpecs()) goals.push_back({{facts.begin(), facts.end()}, priority});
  std::vector<NaiveAction*> plan;
  for (auto _ : st) {
    const bool ok = NaivePlan(goals, actions, plan);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(plan.data());
  }
  // Shows that the timed work reached the expected FindFood, Eat plan; the size is tested first so
  // that an empty plan is not indexed.
  if (plan.size() != 2 || plan[0]->name != "FindFood") st.SkipWithError("the naive planner found another plan");
}
BENCHMARK(BM_ReplanNaiveNamedFacts);

// The bit-set planner on the same goals and actions. Argument 1: the chains it keeps per goal and
// world state are used as in play; 0: every plan searches afresh (what the bit sets alone buy).
void BM_ReplanBitSetPlanner(benchmark::State& st) {
  const bool keepChains = st.range(0) != 0;
  World world;
  AIBrain& brain = world.CreateObject("Raptor").AddComponent<AIBrain>();
  // Each action is allocated on its own, so the raw pointers handed to the planner stay valid
  // while this vector grows.
  std::vector<std::unique_ptr<BenchAction>> owned;
  std::vector<Action*> actions;
  for (const Spec& s : ActionSpecs()) {
    owned.push_back(std::make_unique<BenchAction>(s));
    actions.push_back(owned.back().get());
  }
  std::vector<std::unique_ptr<BenchGoal>> ownedGoals;
  std::vector<Goal*> goals;
  for (const auto& [facts, priority] : GoalSpecs()) {
    ownedGoals.push_back(std::make_unique<BenchGoal>(facts, priority));
    goals.push_back(ownedGoals.back().get());
  }
  Planner planner;
  std::vector<Action*> plan;
  Goal* selected = nullptr;
  for (auto _ : st) {
    // Clearing happens inside the timed loop, so its cost is part of the keepChains:0 result.
    if (!keepChains) planner.ClearCache();
    const bool ok = planner.Plan(goals, actions, brain, plan, selected);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(plan.data());
  }
  // Expects the same plan as the naive run, so the two timings compare equal results. The name is
  // wrapped in a string to compare the text and not the pointers.
  if (plan.size() != 2 || std::string(plan[0]->TypeName()) != "FindFood") st.SkipWithError("another plan");
}
BENCHMARK(BM_ReplanBitSetPlanner)->ArgName("keepChains")->Arg(1)->Arg(0);

// ---- the frame ----

std::string RigFor(int i) {
  std::string text =
      files::ReadText(std::string(DROVANEL_BENCH_CONTENT_DIR) + "/creatures/CreatureRig.json").value_or("");
  const bool predator = i % 2 == 0;
  const std::vector<std::pair<std::string, std::string>> values = {
      {"$name", predator ? "\"Velociraptor\"" : "\"Stegosaurus\""},
      {"$walkSpeed", "1.5"},
      {"$runSpeed", "5"},
      {"$viewRadius", "12"},
      {"$viewAngle", "120"},
      {"$hearRange", "50"},
      {"$agentRadius", "0.5"},
      {"$agentHeight", "1.5"},
      {"$maxAttackDistance", "3"},
      {"$hitDamage", "10"},
      {"$predator", predator ? "true" : "false"},
      {"$goals", predator ? R"(["KillPlayer", "SatisfyHunger"])" : R"(["AvoidPlayer", "SatisfyHunger"])"}};
  for (const auto& [key, value] : values) {
    // The placeholder is replaced together with its quotes, so "$walkSpeed" in quotes becomes the
    // bare number 1.5 and $goals a real array; text values bring their own quotes.
    const std::string quoted = "\"" + key + "\"";
    for (size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + value.size()))
      text.replace(at, quoted.size(), value);
  }
  return text;
}

// Builds and warms up the scene outside the timed loop. Any early return leaves ready false, which
// the caller must check before using the world.
struct Plane {
  std::unique_ptr<World> world;
  bool ready = false;

  explicit Plane(int creatures) {
    const std::string data = (std::filesystem::temp_directory_path() / "drovanel-bench-creatures").string();
    std::filesystem::create_directories(data);
    AppInfo::SetPersistentDataPath(data);
    AppInfo::SetContentPath(DROVANEL_BENCH_CONTENT_DIR);
    Console::SetMinimumLevel("off");
    world = std::make_unique<World>(&bench::GameRegistry());
    // Built once and shared by every plane, since the benchmark library may call a benchmark
    // function several times.
    static const std::shared_ptr<NavMesh> mesh = [] {
      NavMeshBuilder builder;
      builder.AddGround({0, 0, 0}, 120, 120);
      return std::shared_ptr<NavMesh>(builder.Build());
    }();
    if (!mesh) return;
    NavigationWorld::Of(*world).SetNavMesh(mesh);
    GameObject& player = world->CreateObject("Player");
    player.SetLayer(LayerMask::NameToLayer("Player"));
    player.AddComponent<PlayerEventHandler>();
    player.AddComponent<GenericVitals>();
    player.AddComponent<SphereCollider>().SetRadius(0.4f);
    for (int i = 0; i < creatures; ++i) {
      // Rows of ten, 10 m apart: creature 37 stands at x = 25, z = -15, and a hundred cover -45 to
      // 45 both ways.
      const float x = static_cast<float>(i % 10) * 10 - 45, z = static_cast<float>(i / 10) * 10 - 45;
      const std::string doc = R"({"objects": [{"id": "c", "name": "Creature", "layer": "Creature", "position": [)" +
                              std::to_string(x) + ", 0, " + std::to_string(z) + R"(], "components": )" + RigFor(i) +
                              R"(, "children": [{"id": "eyes", "name": "Eyes", "position": [0, 1.2, 0.4]}]}]})";
      if (world->Scenes().BuildFromText(doc, "creature").size() != 1) return;
    }
    // Past the start-up: every creature has planned and is under way.
    for (int i = 0; i < 120; ++i) world->Tick(FRAME);
    size_t thinking = 0;
    for (AIBrain* brain : world->FindObjectsOfType<AIBrain>())
      if (brain->IsSetUp() && !brain->ActionQueue().empty()) ++thinking;
    // Every creature must have a brain that is set up and has queued actions, otherwise the frame
    // would be measured with idle ones. With no creatures, 0 equals 0 and the plane is ready.
    ready = thinking == static_cast<size_t>(creatures);
  }
};

void RunFrames(benchmark::State& st, int creatures) {
  Plane plane(creatures);
  if (!plane.ready) return st.SkipWithError("the plane did not build");
  for (auto _ : st) plane.world->Tick(FRAME);
  st.counters["creatures"] = creatures;
}

void BM_FrameWithoutCreatures(benchmark::State& st) { RunFrames(st, 0); }
BENCHMARK(BM_FrameWithoutCreatures)->Unit(benchmark::kMicrosecond);

// Subtract the time of the frame without creatures to get what the hundred add.
void BM_FrameWith100Creatures(benchmark::State& st) { RunFrames(st, 100); }
BENCHMARK(BM_FrameWith100Creatures)->Unit(benchmark::kMicrosecond);

}  // namespace
