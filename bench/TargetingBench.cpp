// The player's targeting on a test island of 3,000 static boxes, with a dozen usable objects
// around the player: one physics step of the default strategy (sphere query, a line of sight per
// candidate, the reach ray, the notifications and the published record) beside the same physics
// queries made bare, and a whole frame of the world with and without targeting. Also the surface
// lookup under the feet beside the bare ray it makes. Compare the medians
// (--benchmark_repetitions=7 --benchmark_report_aggregates_only=true).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <pcg_random.hpp>
#include <span>
#include <vector>

#include "entities/PlayerEventHandler.h"
#include "firstperson/RaycastManager.h"
#include "firstperson/RaycastOutline.h"
#include "firstperson/RaycastStrategies.h"
#include "firstperson/RaycastTargets.h"
#include "firstperson/SurfaceDatabase.h"
#include "firstperson/SurfaceDatabaseLoader.h"
#include "firstperson/SurfaceIdentity.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/log/Console.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/World.h"

namespace {

using namespace drovanel;

// The ground counts as one of these: the constructor's loop starts at 1, so it adds 2,999 boxes.
constexpr int BOXES = 3000;
constexpr int USABLES = 12;
constexpr int VIEWS = 64;
constexpr float EYE = 1.7f;

// Keeps the top 24 bits of a draw, which a float holds exactly, and scales them by 2^-24 to a
// fraction below 1. For lo = -25 and hi = 25, a shifted draw of 8388608 is the fraction 0.5 and
// gives 0.
float Uniform(pcg32& rng, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(rng() >> 8) * (1.f / 16777216.f);
}

// A usable object with the outline feedback of the world's interactable objects.
class Usable final : public Component, public IRaycastInteractable {
 public:
  // Public because Island hands it the renderer once both components are on the object.
  RaycastOutline outline;
  bool CanBeOverlapped() const override { return IsActiveAndEnabled(); }
  GameObject* SceneObject() const override { return &Object(); }
  Vector3 HitPivotPoint() const override { return GetTransform().Position(); }
  bool UsePivotHeight() const override { return true; }
  Vector3 HitPivotNormal() const override { return GetTransform().Forward(); }
  EntityEventHandler* EntityVitals() const override { return nullptr; }
  std::string DisplayName() const override { return {}; }
  void OnPlayerOverlapStart() override { outline.UpdateColor(RaycastOutline::OverlapColor); }
  void OnPlayerOverlapFinish() override { outline.UpdateColorAlpha(0); }
  void OnRaycastStart(PlayerEventHandler&) override { outline.UpdateColor(RaycastOutline::RaycastColor); }
  void OnRaycastUpdate(PlayerEventHandler&) override {}
  void OnRaycastEnd(PlayerEventHandler&) override { outline.UpdateColorAlpha(0); }
};

// One scene shared by the benchmarks through TheIsland(), so what one of them changes (the
// camera's rotation, the manager's enabled state) is still there for the next. The raw pointers
// refer to objects that belong to the world.
struct Island {
  World world;
  GameObject* cameraObject = nullptr;
  PlayerEventHandler* hub = nullptr;
  RaycastManager* manager = nullptr;
  std::array<Quaternion, VIEWS> views{};
  std::shared_ptr<SurfaceDatabase> surfaces;
  // Preallocated so that the bare sphere query allocates no result list while timed; 64 entries
  // leave ample room for the 12 usable objects.
  std::vector<Collider*> buffer = std::vector<Collider*>(64, nullptr);

  Island() {
    Console::SetMinimumLevel("error");
    // A fixed seed repeats the layout from run to run. The draws form one sequence, so an added or
    // removed draw shifts everything placed after it.
    pcg32 rng(20261223u, 11u);
    GameObject& ground = world.CreateObject("Ground");
    // The box is 2 high and centred at y = -1, so its top face lies at y = 0, where the surface
    // benchmarks aim their ray.
    ground.GetTransform().SetPosition({0, -1, 0});
    ground.AddComponent<BoxCollider>().SetSize({1000, 2, 1000});
    ground.AddComponent<SurfaceIdentity>().SetTexture("grass");
    for (int i = 1; i < BOXES; ++i) {
      GameObject& go = world.CreateObject("Box");
      // Centres stay within 480 of the middle while the ground reaches 500, so even a rotated 8 x
      // 8 box doesn't overhang its edge.
      go.GetTransform().SetPosition({Uniform(rng, -480, 480), Uniform(rng, 0, 6), Uniform(rng, -480, 480)});
      go.GetTransform().SetEulerAngles({0, Uniform(rng, 0, 360), 0});
      go.AddComponent<BoxCollider>().SetSize({Uniform(rng, 1, 8), Uniform(rng, 1, 8), Uniform(rng, 1, 8)});
    }
    // Usable objects all around the player, within the proximity sphere.
    const int32_t interactable = LayerMask::NameToLayer("Interactable");
    for (int i = 0; i < USABLES; ++i) {
      const float angle = glm::radians(360.f * static_cast<float>(i) / USABLES);
      // Objects stand 30 degrees apart at four repeating distances: 0.9, 1.15, 1.4 and 1.65. For i
      // = 5 the angle is 150 degrees and the distance 0.9 + 0.25 * 1 = 1.15.
      const float distance = 0.9f + 0.25f * static_cast<float>(i % 4);
      GameObject& go = world.CreateObject("Usable");
      go.SetLayer(interactable);
      go.GetTransform().SetPosition(
          {distance * std::sin(angle), EYE + Uniform(rng, -0.6f, 0.2f), distance * std::cos(angle)});
      go.AddComponent<BoxCollider>().SetSize(Vector3(0.35f));
      auto& renderer = go.AddComponent<MeshRenderer>();
      // The renderer is added first because the outline needs a pointer to it.
      go.AddComponent<Usable>().outline.Init(&renderer);
    }
    GameObject& player = world.CreateObject("Player");
    player.SetLayer(LayerMask::NameToLayer("Player"));
    hub = &player.AddComponent<PlayerEventHandler>();
    cameraObject = &world.CreateObject("Camera", &player);
    cameraObject->GetTransform().SetLocalPosition({0, EYE, 0});
    cameraObject->AddComponent<Camera>();
    manager = &player.AddComponent<RaycastManager>();
    // Views are drawn up front so that no random numbers are generated inside the timed loops.
    for (int i = 0; i < VIEWS; ++i)
      views[static_cast<size_t>(i)] = Quaternion(glm::radians(Vector3(Uniform(rng, -25, 25), Uniform(rng, 0, 360), 0)));
    // Has to follow the setup of the player, hub and camera: the benchmarks read the manager's
    // strategy and its configured camera directly, without ticking first.
    world.Tick(0.02f);  // the manager starts

    surfaces = SurfaceDatabaseLoader::LoadFromText(R"({"defaultSurface": "Dirt", "surfaces": [
        {"name": "Stone", "textures": ["stone", "rock"]}, {"name": "Wood", "textures": ["wood"]},
        {"name": "Sand", "textures": ["sand"]}, {"name": "Grass", "textures": ["grass"]},
        {"name": "Dirt", "textures": ["dirt"]}]})",
                                                   "bench.json")
                   .Database;
  }
  // Turns the camera alone; its position stays put, so the sphere query keeps the same centre. The
  // index wraps, so callers just count up: i = 64 is view 0 again.
  void Turn(size_t i) { cameraObject->GetTransform().SetRotation(views[i % VIEWS]); }
};

// Built on the first call, which each benchmark makes before its timed loop, so construction is
// never measured.
Island& TheIsland() {
  static Island island;
  return island;
}

// Calls the strategy directly, without a world tick, so the time holds only the turn of the
// camera, the step and the count of picks.
void BM_TargetingStep_Ours(benchmark::State& st) {
  Island& island = TheIsland();
  AbstractRaycastStrategy* strategy = island.manager->CurrentStrategy();
  size_t i = 0, picked = 0;
  for (auto _ : st) {
    island.Turn(i++);
    strategy->Raycast();
    // Adds 1 when the step left a published record. The resulting share shows how often the views
    // really hit a target: 16 picks in 64 steps would report 0.25.
    picked += island.hub->RaycastData.Get() != nullptr;
  }
  st.counters["picked share"] = static_cast<double>(picked) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_TargetingStep_Ours);

// The same queries the default strategy makes, with nothing done with their answers.
void BM_TargetingStep_BareQueries(benchmark::State& st) {
  Island& island = TheIsland();
  const RaycastConfig& config = island.manager->Config();
  const Camera& camera = *config.Camera.Get();
  size_t i = 0;
  for (auto _ : st) {
    // The same turn as in the strategy's benchmark, so its cost cancels out when the two are
    // compared.
    island.Turn(i++);
    const Vector3 origin = camera.GetTransform().Position();
    const Vector3 view = camera.GetTransform().Forward();
    const int32_t n = Physics::OverlapSphereNonAlloc(origin, config.OverlapLength, std::span<Collider*>(island.buffer),
                                                     config.LayerMask, QueryTriggerInteraction::Ignore);
    // Only the first n entries belong to this query; those after them may be left from an earlier
    // one.
    for (int32_t k = 0; k < n; ++k) {
      const auto* target = island.buffer[static_cast<size_t>(k)]->Object().GetComponent<IOverlappedObject>();
      if (!target) continue;
      auto sight = Physics::Raycast(origin, target->HitPivotPoint() - origin, config.RayLength, config.LayerMask,
                                    QueryTriggerInteraction::Ignore);
      // Without this the compiler could drop an answer nobody reads, and perhaps the work behind
      // it.
      benchmark::DoNotOptimize(sight);
    }
    auto reach = Physics::Raycast(origin, view, config.RayLength, config.LayerMask, QueryTriggerInteraction::Ignore);
    benchmark::DoNotOptimize(reach);
  }
}
BENCHMARK(BM_TargetingStep_BareQueries);

// A whole frame of one physics step, with the targeting component on and off.
void BM_Frame_WithTargeting(benchmark::State& st) {
  Island& island = TheIsland();
  // Set explicitly because the manager is shared and its state must not depend on which benchmark
  // ran before.
  island.manager->SetEnabled(true);
  size_t i = 0;
  for (auto _ : st) {
    island.Turn(i++);
    island.world.Tick(0.02f);
  }
}
BENCHMARK(BM_Frame_WithTargeting);

void BM_Frame_WithoutTargeting(benchmark::State& st) {
  Island& island = TheIsland();
  island.manager->SetEnabled(false);
  size_t i = 0;
  for (auto _ : st) {
    island.Turn(i++);
    island.world.Tick(0.02f);
  }
  // Gives the shared manager back enabled to whatever runs next.
  island.manager->SetEnabled(true);
}
BENCHMARK(BM_Frame_WithoutTargeting);

// The footstep question: which surface is under the feet.
void BM_SurfaceBelow_Ours(benchmark::State& st) {
  Island& island = TheIsland();
  // Starts 0.1 above the ground's top and is cast over a length of 1, so it can reach down to y =
  // -0.9. The bare benchmark casts the same ray.
  const Ray down{{3, 0.1f, 2}, {0, -1, 0}};
  for (auto _ : st) benchmark::DoNotOptimize(island.surfaces->GetSurfaceData(down, 1, Physics::DEFAULT_RAYCAST_LAYERS));
}
BENCHMARK(BM_SurfaceBelow_Ours);

void BM_SurfaceBelow_BareRay(benchmark::State& st) {
  const Ray down{{3, 0.1f, 2}, {0, -1, 0}};
  // The result isn't needed, but the call is: when this benchmark is run alone, nothing else would
  // have built the colliders the ray is cast against.
  TheIsland();
  for (auto _ : st)
    benchmark::DoNotOptimize(
        Physics::Raycast(down, 1, Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggerInteraction::Ignore));
}
BENCHMARK(BM_SurfaceBelow_BareRay);

}  // namespace
