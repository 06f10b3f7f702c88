// The player's vitals and record keeping: one frame of PlayerVitals + PlayerStats beside a frame
// with two components that do nothing in the same places (the cost of the component loop), and
// a level-up chain of 50 levels from one large gain beside 50 gains of one level each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <numeric>

#include "game/GameComponents.h"
#include "app/AppModel.h"
#include "entities/PlayerEventHandler.h"
#include "player/PlayerStats.h"
#include "player/PlayerVitals.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"

namespace {

using namespace drovanel;

constexpr float FRAME = 1.f / 60.f;

class Idle : public Component {
 protected:
  void Update() override {}
};

// A fresh device on the shipped content, with the game's components known.
struct Game {
  Game() {
    Console::SetMinimumLevel("error");  // the level-ups report themselves at information level
    AppInfo::SetContentPath(DROVANEL_BENCH_CONTENT_DIR);
    LocalStorage::SetBackend(nullptr);
    RpgData::ResetForTests();
    AppModel::ResetForTests();
    (void)RegisterGameComponents(registry);
    world = std::make_unique<World>(&registry);
    world->GetClock().SetFixedDeltaTime(1000.f);  // no physics steps
  }
  ~Game() {
    world.reset();
    Console::SetMinimumLevel("info");
  }
  PlayerEventHandler& Player(bool withVitals) {
    GameObject& go = world->CreateObject("Player");
    auto& hub = go.AddComponent<PlayerEventHandler>();
    if (withVitals) {
      go.AddComponent<PlayerVitals>();
      go.AddComponent<PlayerStats>();
    } else {
      go.AddComponent<Idle>();
      go.AddComponent<Idle>();
    }
    world->Tick(FRAME);  // first frame: the record is restored at its end
    return hub;
  }

  ComponentRegistry registry;
  std::unique_ptr<World> world;
};

void Frames(benchmark::State& st, bool withVitals) {
  Game game;
  PlayerEventHandler& player = game.Player(withVitals);
  int64_t frames = 0;
  for (auto _ : st) {
    game.world->Tick(FRAME);
    // Keep the vitals in their working range, so every frame does the usual work.
    if (++frames % 3600 == 0) {
      player.Thirst.Set(100);
      player.Hunger.Set(100);
    }
    benchmark::ClobberMemory();
  }
}

void BM_FrameWithIdleComponents(benchmark::State& st) { Frames(st, false); }
BENCHMARK(BM_FrameWithIdleComponents);

void BM_FrameWithPlayerVitalsAndStats(benchmark::State& st) { Frames(st, true); }
BENCHMARK(BM_FrameWithPlayerVitalsAndStats);

constexpr int32_t LEVELS = 50;

// The experience that climbs exactly LEVELS levels from level 1 with the shipped table (one
// point is left over).
int32_t ChainGain() {
  const InGameConfigDto& config = AppModel::GameState().InGameConfig();
  int32_t total = 1;
  for (int32_t level = 1; level <= LEVELS; ++level) total += config.XpForLevel(level);
  return total;
}

void Restart(benchmark::State& st, int64_t& runs) {
  st.PauseTiming();
  // The analytics stand-in keeps every event: start it afresh now and then.
  if (++runs % 200 == 0) AppModel::ResetForTests();
  RpgData::XP().Set(0);
  RpgData::PlayerLevel().Set(1);
  st.ResumeTiming();
}

void BM_LevelUpChainOf50FromOneGain(benchmark::State& st) {
  Game game;
  PlayerEventHandler& player = game.Player(true);
  const int32_t gain = ChainGain();
  int64_t runs = 0;
  for (auto _ : st) {
    Restart(st, runs);
    player.IncreaseXp.Try(gain);
  }
  if (RpgData::PlayerLevel().Get() != 1 + LEVELS) st.SkipWithError("the gain did not climb 50 levels");
  st.SetItemsProcessed(st.iterations() * LEVELS);
}
BENCHMARK(BM_LevelUpChainOf50FromOneGain);

// Baseline: the same 50 levels, one gain each.
void BM_FiftyGainsOfOneLevelEach(benchmark::State& st) {
  Game game;
  PlayerEventHandler& player = game.Player(true);
  const InGameConfigDto& config = AppModel::GameState().InGameConfig();
  int64_t runs = 0;
  for (auto _ : st) {
    Restart(st, runs);
    for (int32_t level = 1; level <= LEVELS; ++level)
      player.IncreaseXp.Try(config.XpForLevel(level) + 1 - RpgData::XP().Get());
  }
  st.SetItemsProcessed(st.iterations() * LEVELS);
}
BENCHMARK(BM_FiftyGainsOfOneLevelEach);

}  // namespace
