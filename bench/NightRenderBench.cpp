// Frames per second of the island at night at 1280 x 720 offscreen: the game's island with its
// day-night clock, a lamp lit beside the spawn point, a sleeping bag, the undergrowth scattered
// over the slopes and the drifting clouds, seen from the spawn point at eye height. The clock
// stands at midnight (the moon and a dim sun, the lamp's point light, a dark sky), at dusk (a low
// red sun, warm fog) and, as the baseline in the same run, at noon, so the figure to read is the
// ratio of night to noon. A frame of the same scene without the clock and its lamp, clouds and
// undergrowth is measured too (the island as it was before them), and midnight with 20 creatures
// standing in view.
//
// NIGHT_BENCH_SHOT_DIR=DIR writes DIR/night-lamp.png (looking at the lamp at midnight) and
// DIR/dusk-shore.png (out to sea at dusk) and DIR/night-creatures.png before measuring.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "OffscreenStage.h"
#include "core/ITimeOfDay.h"
#include "core/Services.h"
#include "creatures/daynight/TimeOfDayClock.h"
#include "platform/graphics/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "platform/window/Window.h"

namespace {

using namespace drovanel;

bench::OffscreenStage& TheStage() { return bench::TheStage("night render bench"); }

struct Shot {
  float hour;
  float yaw;  // degrees from +z toward +x; -60 faces the lamp, 180 the sea
  bool dayNight = true;
  int creatures = 0;  // in view, 8 to 30 m ahead, of the six kinds in turn
};

// The island with what the night adds, the camera at the spawn point, the clock held at `hour`.
void Build(World& world, const Shot& shot) {
  world.Scenes().Instantiate("DrovanelIsland");
  if (shot.dayNight) {
    for (const char* name : {"Lamp", "SleepingBag", "IslandUndergrowth", "IslandClouds"}) {
      GameObject* go = world.Scenes().Instantiate(name);
      if (go && std::string(name) == "Lamp") go->GetTransform().SetPosition({-5, 1.5f, -75});
      if (go && std::string(name) == "SleepingBag") go->GetTransform().SetPosition({-10, 1.42f, -78});
      if (go && std::string(name) == "IslandUndergrowth") go->GetTransform().SetPosition({0, 40, -45});
    }
    if (GameObject* clock = world.Scenes().Instantiate("DayNightCycle"))
      if (auto* c = clock->GetComponent<TimeOfDayClock>()) c->m_StopTime = true;
  }
  static const char* const KINDS[] = {"Compsognathus", "Velociraptor", "Stegosaurus",
                                      "Parazaurolof",  "Diplodocus",   "TRex"};
  Vector3 spawn(0);
  if (GameObject* point = world.Find("Player Spawn Point")) spawn = point->GetTransform().Position();
  for (int i = 0; i < shot.creatures; ++i) {
    const float yaw = glm::radians(shot.yaw - 30 + 60 * static_cast<float>(i % 5) / 4);
    const float ahead = 8 + 5.5f * static_cast<float>(i / 5);
    if (GameObject* c = world.Scenes().Instantiate(KINDS[i % 6]))
      c->GetTransform().SetPosition(spawn + Vector3(std::sin(yaw), 0, std::cos(yaw)) * ahead);
  }
  bench::AddSpawnCamera(world, 4, shot.yaw);
  world.Tick(1.f / 60);
  if (ITimeOfDay* clock = FindService<ITimeOfDay>()) {
    clock->SetNormalizedTime(shot.hour / 24);
    // Two steps of the clock at that hour: the ambient light follows the sun a step behind.
    for (int i = 0; i < 220; ++i) world.Tick(0.1f);
  }
}

void RunFrames(benchmark::State& st, const Shot& shot, const char* picture = nullptr) {
  bench::OffscreenStage& stage = TheStage();
  if (!stage.renderer) {
    st.SkipWithError("no OpenGL 3.3 context (not even SDL's offscreen driver)");
    return;
  }
  AppInfo::SetContentPath(DROVANEL_BENCH_CONTENT_DIR);
  ComponentRegistry registry;
  RegisterLinkedComponents(registry);
  World world(&registry);
  Build(world, shot);
  stage.renderer->Options() = {};
  stage.renderer->RenderFrame(world);
  stage.renderer->Finish();
  if (const char* dir = std::getenv("NIGHT_BENCH_SHOT_DIR"); dir && picture)
    stage.renderer->SaveScreenshot(std::string(dir) + "/" + picture);
  for (auto _ : st) bench::DrawFrame(stage, world);
  bench::CountFrames(st, stage.renderer->LastStats());
}

void BM_IslandBeforeTheClock(benchmark::State& st) { RunFrames(st, {12, -60, false}); }
void BM_IslandNoon(benchmark::State& st) { RunFrames(st, {12, -60}); }
void BM_IslandMidnightLampLit(benchmark::State& st) { RunFrames(st, {0, -60}, "night-lamp.png"); }
void BM_IslandDuskOverTheSea(benchmark::State& st) { RunFrames(st, {20.3f, 180}, "dusk-shore.png"); }
void BM_IslandMidnight20Creatures(benchmark::State& st) { RunFrames(st, {0, -60, true, 20}, "night-creatures.png"); }

BENCHMARK(BM_IslandBeforeTheClock)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IslandNoon)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IslandMidnightLampLit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IslandDuskOverTheSea)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IslandMidnight20Creatures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
