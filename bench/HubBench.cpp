// Cost of notifying through the entity hub's channels, beside a plain loop over a vector of
// std::function in the same run, and the heap allocations made per notification (goal: none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "core/hub/Activity.h"
#include "core/hub/Value.h"


namespace {

using drovanel::Activity;
using drovanel::FloatValue;

void ReportAllocations(benchmark::State& state, uint64_t before) {
  state.counters["allocs_per_notification"] = benchmark::Counter(
      static_cast<double>(bench::g_allocations - before) / static_cast<double>(state.iterations()));
}

// A FloatValue with 4 listeners, set to a new value each time (so each Set notifies).
void BM_FloatValueSet4Listeners(benchmark::State& state) {
  FloatValue value(0);
  int64_t heard = 0;
  for (int i = 0; i < 4; ++i) value.AddChangeListener([&heard] { ++heard; });
  float next = 1;
  const uint64_t before = bench::g_allocations;
  for (auto _ : state) {
    value.Set(next);
    next = next == 1 ? 2 : 1;
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_FloatValueSet4Listeners);

// Baseline: the same 4 listeners called from a plain vector.
void BM_Baseline_Vector4Functions(benchmark::State& state) {
  std::vector<std::function<void()>> listeners;
  int64_t heard = 0;
  for (int i = 0; i < 4; ++i) listeners.emplace_back([&heard] { ++heard; });
  const uint64_t before = bench::g_allocations;
  for (auto _ : state) {
    for (auto& listener : listeners) listener();
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_Baseline_Vector4Functions);

// An Activity with 3 approving start tryers: TryStart, then ForceStop.
void BM_ActivityTryStartForceStop3Tryers(benchmark::State& state) {
  Activity activity;
  int64_t asked = 0;
  for (int i = 0; i < 3; ++i) activity.AddStartTryer([&asked] {
      ++asked;
      return true;
    });
  const uint64_t before = bench::g_allocations;
  for (auto _ : state) {
    benchmark::DoNotOptimize(activity.TryStart());
    activity.ForceStop();
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(asked);
}
BENCHMARK(BM_ActivityTryStartForceStop3Tryers);

// Baseline: the same 3 tryers asked from a plain vector with the same early exit, and the flag.
void BM_Baseline_Vector3Tryers(benchmark::State& state) {
  std::vector<std::function<bool()>> tryers;
  int64_t asked = 0;
  for (int i = 0; i < 3; ++i) tryers.emplace_back([&asked] {
      ++asked;
      return true;
    });
  bool active = false;
  const uint64_t before = bench::g_allocations;
  for (auto _ : state) {
    bool approved = true;
    for (auto& tryer : tryers)
      if (!tryer()) {
        approved = false;
        break;
      }
    active = approved;
    benchmark::DoNotOptimize(active);
    active = false;
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(asked);
}
BENCHMARK(BM_Baseline_Vector3Tryers);

}  // namespace
