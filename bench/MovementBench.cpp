// One frame of the player's movement and look on the test island with 3,000 static boxes added
// around it, beside a frame of the same world with the player's movement and look switched off
// (so the difference is what they cost), and beside the raw capsule moves alone (the engine's
// part of that cost). The player walks in a circle, turning with a steady mouse input.
// Run with --benchmark_repetitions=7 --benchmark_report_aggregates_only=true and compare medians.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <pcg_random.hpp>
#include <string>

#include "GameRegistry.h"
#include "game/GameComponents.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/CCDrivenController.h"
#include "firstperson/MouseLook.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"

namespace {

using namespace drovanel;

constexpr int BOXES = 3000;
constexpr float FRAME = 1.f / 60.f;
constexpr float HALF = 200;  // boxes lie within 400 x 400 m around the island's centre

// A uniform float in [lo, hi) from the top 24 bits of one draw.
float Uniform(pcg32& rng, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(rng() >> 8) * (1.f / 16777216.f);
}

ComponentRegistry& Registry() { return bench::GameRegistry(); }

struct Island {
  World world{&Registry()};
  GameObject* player = nullptr;
  CCDrivenController* movement = nullptr;
  MouseLook* look = nullptr;
  CharacterController* controller = nullptr;
  bool ready = false;

  Island() {
    const std::string data = (std::filesystem::temp_directory_path() / "drovanel-movement-bench").string();
    std::filesystem::create_directories(data);
    AppInfo::SetPersistentDataPath(data);
    AppInfo::SetContentPath(DROVANEL_BENCH_CONTENT_DIR);
    if (!world.Scenes().LoadScene("TestIsland")) return;
    player = world.Find("Player");
    if (!player) return;
    movement = player->GetComponent<CCDrivenController>();
    look = player->GetComponent<MouseLook>();
    controller = player->GetComponent<CharacterController>();
    auto* hub = player->GetComponent<PlayerEventHandler>();
    if (!movement || !look || !controller || !hub) return;

    // Static boxes all around, none on the player's circle (about 6 m across, right of the spawn).
    pcg32 rng(20261224u, 11u);
    for (int placed = 0; placed < BOXES;) {
      const Vector3 size(Uniform(rng, 1, 6), Uniform(rng, 1, 6), Uniform(rng, 1, 6));
      const Vector3 at(Uniform(rng, -HALF, HALF), Uniform(rng, 0, 4), Uniform(rng, -HALF, HALF));
      if (std::abs(at.x - 6) < 16 && std::abs(at.z) < 16) continue;
      GameObject& go = world.CreateObject("Bench Box");
      go.GetTransform().SetPosition(at);
      go.GetTransform().SetEulerAngles({0, Uniform(rng, 0, 360), 0});
      go.AddComponent<BoxCollider>().SetSize(size);
      ++placed;
    }
    Physics::SyncTransforms();

    hub->MovementInput.Set({0, 1});
    InputSystem::Of(world).RunScript(ScriptedInput().SetAxis(0, "Mouse X", 0.1f));
    // Settle, build the navigation mesh, and get walking.
    for (int i = 0; i < 120; ++i) world.Tick(FRAME);
    ready = controller->IsGrounded();
  }
};

Island& TheIsland() {
  static Island island;
  return island;
}

void BM_Frame_PlayerMovesAndLooks(benchmark::State& st) {
  Island& island = TheIsland();
  if (!island.ready) return st.SkipWithError("the test island did not load");
  island.movement->SetEnabled(true);
  island.look->SetEnabled(true);
  for (auto _ : st) island.world.Tick(FRAME);
  const Vector3 p = island.player->GetTransform().Position();
  st.counters["x"] = p.x;
  st.counters["z"] = p.z;
}
BENCHMARK(BM_Frame_PlayerMovesAndLooks);

void BM_Frame_WithoutPlayerMovementAndLook(benchmark::State& st) {
  Island& island = TheIsland();
  if (!island.ready) return st.SkipWithError("the test island did not load");
  island.movement->SetEnabled(false);
  island.look->SetEnabled(false);
  for (auto _ : st) island.world.Tick(FRAME);
  island.movement->SetEnabled(true);
  island.look->SetEnabled(true);
}
BENCHMARK(BM_Frame_WithoutPlayerMovementAndLook);

// The capsule moves the player's frame makes, by themselves: one walk step along the circle.
void BM_ControllerMoveOnly(benchmark::State& st) {
  Island& island = TheIsland();
  if (!island.ready) return st.SkipWithError("the test island did not load");
  island.movement->SetEnabled(false);
  island.look->SetEnabled(false);
  float heading = 0;
  for (auto _ : st) {
    heading += glm::radians(0.75f);
    const Vector3 velocity(4 * std::sin(heading), -1, 4 * std::cos(heading));
    benchmark::DoNotOptimize(island.controller->Move(velocity * FRAME));
  }
  island.movement->SetEnabled(true);
  island.look->SetEnabled(true);
}
BENCHMARK(BM_ControllerMoveOnly);

}  // namespace
