// One frame of a particle emitter holding 2,000 live particles (falling under gravity, ageing),
// beside a plain loop over an array of the same particles doing the same sums: what the
// component costs over the arithmetic itself. Two cases each: particles that outlive the run
// (only moved), and a steady fountain where particles die and new ones take their places every
// frame (1 s lives at 2,000 a second). Counter "allocs": heap allocations per frame, which must
// stay 0 for the emitter (its pool is sized once).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/scene/World.h"

namespace {

using namespace drovanel;

constexpr int PARTICLES = 2000;
constexpr float FRAME = 1.f / 60.f;

ParticleEmitter& MakeEmitter(World& world, float lifetime, float rate) {
  ParticleEmitter& e = world.CreateObject("Fountain").AddComponent<ParticleEmitter>();
  e.Stop();
  e.SetSeed(3);
  e.SetMaxParticles(PARTICLES);
  e.SetSpread(25);
  e.SetGravity(1);
  e.SetLifetime(lifetime);
  e.SetRate(rate);
  return e;
}

void Report(benchmark::State& state, uint64_t allocationsBefore) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::Allocations() - allocationsBefore),
                                                benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * PARTICLES);
}

void BM_EmitterMovesParticles(benchmark::State& state) {
  World world;
  ParticleEmitter& e = MakeEmitter(world, 1e9f, 0);
  e.Emit(PARTICLES);
  const uint64_t before = bench::Allocations();
  for (auto _ : state) {
    e.Simulate(FRAME);
    benchmark::DoNotOptimize(e.Particles().data());
  }
  Report(state, before);
}
BENCHMARK(BM_EmitterMovesParticles);

void BM_EmitterSteadyFountain(benchmark::State& state) {
  World world;
  ParticleEmitter& e = MakeEmitter(world, 1, PARTICLES);
  e.Play();
  for (int i = 0; i < 120; ++i) e.Simulate(FRAME);  // to the steady state
  const uint64_t before = bench::Allocations();
  for (auto _ : state) {
    e.Simulate(FRAME);
    benchmark::DoNotOptimize(e.Particles().data());
  }
  Report(state, before);
  state.counters["live"] = e.ParticleCount();
}
BENCHMARK(BM_EmitterSteadyFountain);

// The baseline: the same particles in a plain array, aged and moved by a bare loop.
struct Plain {
  Vector3 position{0};
  Vector3 velocity{0};
  float age = 0;
  float lifetime = 1e9f;
};

std::vector<Plain> PlainParticles() {
  std::vector<Plain> out(PARTICLES);
  uint32_t s = 1;
  for (Plain& p : out) {
    s = s * 1664525u + 1013904223u;
    p.velocity = Vector3(static_cast<float>(s >> 24) / 256.f, 5, 1);
  }
  return out;
}

void StepPlain(std::vector<Plain>& ps, size_t& count, float dt) {
  const Vector3 fall(0, -9.81f * dt, 0);
  size_t i = 0;
  while (i < count) {
    Plain& p = ps[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = ps[--count];
      continue;
    }
    p.velocity += fall;
    p.position += p.velocity * dt;
    ++i;
  }
}

void BM_PlainLoopMovesParticles(benchmark::State& state) {
  std::vector<Plain> ps = PlainParticles();
  size_t count = ps.size();
  const uint64_t before = bench::Allocations();
  for (auto _ : state) {
    StepPlain(ps, count, FRAME);
    benchmark::DoNotOptimize(ps.data());
  }
  Report(state, before);
}
BENCHMARK(BM_PlainLoopMovesParticles);

// The plain fountain: lives of 1 s, the dead replaced at the end of the array each frame.
void BM_PlainLoopSteadyFountain(benchmark::State& state) {
  std::vector<Plain> ps = PlainParticles();
  for (size_t i = 0; i < ps.size(); ++i) {
    ps[i].lifetime = 1;
    ps[i].age = static_cast<float>(i) / PARTICLES;
  }
  size_t count = ps.size();
  const uint64_t before = bench::Allocations();
  for (auto _ : state) {
    StepPlain(ps, count, FRAME);
    for (; count < ps.size(); ++count) ps[count] = {Vector3(0), Vector3(0.1f, 5, 1), 0, 1};
    benchmark::DoNotOptimize(ps.data());
  }
  Report(state, before);
}
BENCHMARK(BM_PlainLoopSteadyFountain);

}  // namespace
