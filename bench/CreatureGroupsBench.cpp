// The frame with creatures on the island: 300 creatures of the six kinds, 20 of them near the
// player, with the proximity enabler putting the far ones to sleep, beside the frame of the 20
// near creatures alone (the baseline: what the player can see costs this much) and beside the
// 300 all awake (what the enabler saves). The creatures carry the rig's components of today.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "GameRegistry.h"
#include "core/AppServices.h"
#include "creatures/groups/AnimalEnabler.h"
#include "entities/PlayerEventHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"

namespace {

using namespace drovanel;

const char* const KINDS[] = {"Diplodocus", "Stegosaurus", "Compsognathus", "Parazaurolof", "Velociraptor", "TRex"};
constexpr int NEAR = 20;

// A world with the player at the origin and `total` creatures: the first NEAR within 40 m, the
// rest 150 to 400 m away.
struct Island {
  explicit Island(int total, bool sleepFar) : world(&bench::GameRegistry()) {
    const auto data = std::filesystem::temp_directory_path() / "drovanel-creature-bench";
    std::filesystem::create_directories(data);
    AppInfo::SetPersistentDataPath(data.string());
    AppInfo::SetContentPath(DROVANEL_BENCH_CONTENT_DIR);
    AppServices::Restart();
    world.CreateObject("Player").AddComponent<PlayerEventHandler>();
    AnimalEnabler* enabler = sleepFar ? AnimalEnabler::I() : nullptr;
    for (int i = 0; i < total; ++i) {
      GameObject* creature = world.Scenes().Instantiate(KINDS[i % 6]);
      if (!creature) continue;
      const float angle = static_cast<float>(i) * 2.399963f;  // spread round the player
      const float distance = i < NEAR ? 8.f + static_cast<float>(i) * 1.5f : 150.f + static_cast<float>(i % 250);
      creature->GetTransform().SetPosition({std::cos(angle) * distance, 0, std::sin(angle) * distance});
      creatures.push_back(creature);
      if (enabler) enabler->StartTracking(*creature);
    }
    // A second of play: every creature starts, and the enabler's first checks have run.
    for (int i = 0; i < 60; ++i) world.Tick(1.f / 60);
  }
  int Awake() const {
    int n = 0;
    for (GameObject* c : creatures) n += c->ActiveSelf() ? 1 : 0;
    return n;
  }
  World world;
  std::vector<GameObject*> creatures;
};

void Frames(benchmark::State& state, int total, bool sleepFar) {
  Island island(total, sleepFar);
  for (auto _ : state) island.world.Tick(1.f / 60);
  state.counters["creatures"] = static_cast<double>(island.creatures.size());
  state.counters["awake"] = island.Awake();
}

void BM_Frame_20NearCreatures(benchmark::State& state) { Frames(state, NEAR, false); }
void BM_Frame_300Creatures_FarOnesAsleep(benchmark::State& state) { Frames(state, 300, true); }
void BM_Frame_300Creatures_AllAwake(benchmark::State& state) { Frames(state, 300, false); }

BENCHMARK(BM_Frame_20NearCreatures)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Frame_300Creatures_FarOnesAsleep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Frame_300Creatures_AllAwake)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
