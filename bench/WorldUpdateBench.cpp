// One frame of 10,000 components that each advance a little state, beside a plain loop over the
// same state: the cost of the component loop itself.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/scene/World.h"

namespace {

struct Particle {
  float position = 0;
  float velocity = 1;
};

class Mover : public drovanel::Component {
 public:
  Particle state;

 protected:
  void Update() override { state.position += state.velocity * 0.016f; }
};

constexpr int COUNT = 10'000;

void BM_PlainLoop(benchmark::State& st) {
  std::vector<Particle> particles(COUNT);
  for (auto _ : st) {
    for (auto& p : particles) p.position += p.velocity * 0.016f;
    benchmark::DoNotOptimize(particles.data());
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * COUNT);
}
BENCHMARK(BM_PlainLoop);

// A plain loop calling the same virtual update through pointers: what any component loop pays.
void BM_VirtualCallLoop(benchmark::State& st) {
  drovanel::World world;
  std::vector<Mover*> movers;
  for (int i = 0; i < COUNT; ++i) movers.push_back(&world.CreateObject("m").AddComponent<Mover>());
  struct Access : Mover {
    static void Call(Mover* m) { static_cast<Access*>(m)->Update(); }
  };
  for (auto _ : st) {
    for (Mover* m : movers) Access::Call(m);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * COUNT);
}
BENCHMARK(BM_VirtualCallLoop);

void BM_WorldFrame(benchmark::State& st) {
  drovanel::World world;
  world.GetClock().SetFixedDeltaTime(1000.f);  // no physics steps: Update and LateUpdate only
  for (int i = 0; i < COUNT; ++i) world.CreateObject("m").AddComponent<Mover>();
  world.Tick(0.016f);  // Start
  for (auto _ : st) {
    world.Tick(0.016f);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * COUNT);
}
BENCHMARK(BM_WorldFrame);

}  // namespace
