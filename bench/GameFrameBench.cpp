// One headless frame of the game scene (reached from the loading scene as in the game, then
// settled for a few seconds), with the player standing still and with the player walking (back and forth), beside
// the same frames with every canvas laid out again each frame (what the widgets cost when layout
// does not wait for a change).
// Run pinned to one core: taskset -c 3 ... --benchmark_repetitions=7
// --benchmark_report_aggregates_only=true, and compare medians.
#include <benchmark/benchmark.h>

#include "GameSceneFixture.h"
#include "game/GameComponents.h"
#include "app/AppModel.h"
#include "core/AppServices.h"
#include "app/NetworkUtils.h"
#include "game/LoadSceneController.h"
#include "entities/PlayerEventHandler.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "platform/ui/Canvas.h"

namespace {

using namespace drovanel;

constexpr float FRAME = bench::GAME_FRAME;
using bench::GameScene;

GameScene& TheScene() {
  static GameScene scene("drovanel-bench-game-frame");
  return scene;
}

// Lays out every root canvas at the end of each frame, whether anything changed or not.
int LayoutEveryCanvasEachFrame(World& world) {
  return world.AddFrameHook(World::FramePhase::EndFrame, [&world] {
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
      if (c->IsRootCanvas()) c->UpdateLayouts();
  });
}

void RunFrames(benchmark::State& st, Vector2 movement, bool layoutEveryFrame) {
  GameScene& scene = TheScene();
  if (!scene.ready) return st.SkipWithError("the game scene did not load");
  World& world = *scene.world;
  scene.player->MovementInput.Set(movement);
  const int hook = layoutEveryFrame ? LayoutEveryCanvasEachFrame(world) : 0;
  for (int i = 0; i < 10; ++i) world.Tick(FRAME);
  // A walking player turns back every two seconds, so the walk stays on the same ground.
  int frame = 0;
  for (auto _ : st) {
    if (++frame % 120 == 0) {
      movement = -movement;
      scene.player->MovementInput.Set(movement);
    }
    world.Tick(FRAME);
  }
  if (hook) world.RemoveFrameHook(hook);
  scene.player->MovementInput.Set({0, 0});
}

void BM_GameFrame_Idle(benchmark::State& st) { RunFrames(st, {0, 0}, false); }
BENCHMARK(BM_GameFrame_Idle)->Unit(benchmark::kMicrosecond);

void BM_GameFrame_Idle_LayoutEveryFrame(benchmark::State& st) { RunFrames(st, {0, 0}, true); }
BENCHMARK(BM_GameFrame_Idle_LayoutEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_GameFrame_Walking(benchmark::State& st) { RunFrames(st, {0, 1}, false); }
BENCHMARK(BM_GameFrame_Walking)->Unit(benchmark::kMicrosecond);

void BM_GameFrame_Walking_LayoutEveryFrame(benchmark::State& st) { RunFrames(st, {0, 1}, true); }
BENCHMARK(BM_GameFrame_Walking_LayoutEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
