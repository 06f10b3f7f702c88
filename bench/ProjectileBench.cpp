// 200 spears in flight for 300 physics steps (6 s at 50 steps a second): our projectiles (the
// engine's rigid bodies, each with its ShaftedProjectile testing the way ahead every step) beside
// the same bodies in the same engine physics world with the same per-step rays cast by a plain
// loop and no game component. The flights miss everything, so both sides do the same queries for
// all 300 steps. Goal: ours at most 1.2x the baseline. Compare the medians
// (--benchmark_repetitions=7 --benchmark_report_aggregates_only=true). First measured (release, shared
// machine, three runs of 7-15 repetitions): medians 58-65 ms against 55-60 ms, 1.03x to 1.17x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <pcg_random.hpp>
#include <vector>

#include "app/AppModel.h"
#include "firstperson/ShaftedProjectile.h"
#include "platform/log/Console.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "storage/LocalStorage.h"
#include "platform/system/AppInfo.h"
#include "storage/RpgData.h"

namespace {

using namespace drovanel;

constexpr int PROJECTILES = 200;
constexpr int STEPS = 300;
constexpr float STEP = 0.02f;
constexpr float RAY = 2;  // the shaft's forward test

float Uniform(pcg32& rng, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(rng() >> 8) * (1.f / 16777216.f);
}

// A field with a few posts the spears fly high above, so every ray is a real query that misses.
struct Field {
  std::unique_ptr<World> world;
  std::vector<Rigidbody*> bodies;
  std::vector<Vector3> velocities;

  explicit Field(bool withGame) {
    world = std::make_unique<World>();
    world->GetClock().SetFixedDeltaTime(STEP);
    pcg32 rng(20261225u, 3u);
    for (int i = 0; i < 50; ++i) {
      GameObject& post = world->CreateObject("Post");
      post.GetTransform().SetPosition({Uniform(rng, -100, 100), 1, Uniform(rng, -100, 100)});
      post.AddComponent<BoxCollider>().SetSize({0.3f, 2, 0.3f});
    }
    for (int i = 0; i < PROJECTILES; ++i) {
      GameObject& go = world->CreateObject("Spear");
      go.SetLayer(2);  // Ignore Raycast, as the templates put them
      go.GetTransform().SetPosition({Uniform(rng, -50, 50), 30, Uniform(rng, -50, 50)});
      const Vector3 direction =
          glm::normalize(Vector3(Uniform(rng, -1, 1), Uniform(rng, 1.5f, 2.5f), Uniform(rng, -1, 1)));
      go.GetTransform().LookAt(go.GetTransform().Position() + direction);
      go.AddComponent<BoxCollider>().SetSize({0.07f, 0.07f, 1.6f});
      Rigidbody& body = go.AddComponent<Rigidbody>();
      bodies.push_back(&body);
      velocities.push_back(direction * 50.f);
      if (withGame) {
        go.AddComponent<ShaftedProjectile>().Launch(nullptr, 25, 0.5f, 0.001f, 50);
      } else {
        go.GetComponent<BoxCollider>()->SetEnabled(false);  // as the projectile does in flight
        body.SetVelocity(velocities.back());
      }
    }
    if (!withGame) {
      // The same forward test, from a plain loop before each step.
      world->AddFrameHook(World::FramePhase::FixedStep, [this] {
        for (Rigidbody* body : bodies) {
          const Vector3 v = body->Velocity();
          const float speed = glm::length(v);
          const Vector3 dir = speed > 1e-4f ? v / speed : Vector3(0, 0, 1);
          benchmark::DoNotOptimize(Physics::Raycast(body->Position(), dir, std::max(RAY, speed * STEP * 1.25f),
                                                    Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggerInteraction::Ignore));
        }
      });
    }
    world->Tick(0);  // wake and start everything before the clock runs
  }
};

void Prepare() {
  Console::SetMinimumLevel("error");
  AppInfo::SetContentPath(DROVANEL_BENCH_CONTENT_DIR);
  LocalStorage::SetBackend(nullptr);
  RpgData::ResetForTests();
  AppModel::ResetForTests();
}

void Fly(benchmark::State& state, bool withGame) {
  Prepare();
  for (auto _ : state) {
    state.PauseTiming();
    auto field = std::make_unique<Field>(withGame);
    state.ResumeTiming();
    for (int i = 0; i < STEPS; ++i) field->world->Tick(STEP);
    state.PauseTiming();
    field.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * PROJECTILES * STEPS);
}

void BM_Projectiles_Ours(benchmark::State& state) { Fly(state, true); }
void BM_Projectiles_RawBodiesAndRays(benchmark::State& state) { Fly(state, false); }

BENCHMARK(BM_Projectiles_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Projectiles_RawBodiesAndRays)->Unit(benchmark::kMillisecond);

}  // namespace
