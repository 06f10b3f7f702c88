// Cost on the game thread of reporting one analytics event through the controller and the local
// provider (the line is written on the provider's own thread), beside a plain function call that
// takes the same text, in the same run. Also counted: the game thread's voluntary context
// switches per event (each one is the thread having blocked; goal: none), and events dropped.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "config/AnalyticsConfigDto.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsEventWriter.h"
#include "services/LocalAnalyticsProvider.h"

namespace {

using namespace drovanel;

// Events per measured run: below the writer's queue limit, so none is dropped for want of room.
constexpr int64_t EVENTS_PER_RUN = 10'000;

int64_t VoluntarySwitches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

std::string g_sink;
__attribute__((noinline)) void PlainCall(std::string_view name) { g_sink.assign(name); }

void BM_PlainFunctionCall(benchmark::State& state) {
  for (auto _ : state) {
    PlainCall("player_Die");
    benchmark::ClobberMemory();
  }
}

void BM_ReportEventFromTheFrameLoop(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "drovanel-analytics-bench";
  std::filesystem::remove_all(folder);
  AnalyticsConfigDto config;
  config.providersManager = AnalyticsManagerDto{};
  config.providersManager->currentProviderAndroid = "LocalAnalyticsProvider";
  // Room for every line the benchmark writes.
  config.localProvider = LocalAnalyticsDto{};
  config.localProvider->maxFolderBytes = 1 << 30;
  AnalyticsController analytics(config, folder.string(), "bench");
  auto* local = dynamic_cast<LocalAnalyticsProvider*>(analytics.Provider());
  if (!local) {
    state.SkipWithError("no local provider");
    return;
  }
  const int64_t switchesBefore = VoluntarySwitches();
  for (auto _ : state) analytics.TrackPlayerEvent("Die");
  const int64_t switches = VoluntarySwitches() - switchesBefore;
  // The loop is over, so the timer has stopped: the wait for the writer is not measured.
  local->Writer().Flush(std::chrono::seconds(30));
  const AnalyticsEventWriter::Stats stats = local->Writer().GetStats();
  state.counters["blocking_per_1k_events"] =
      benchmark::Counter(1000.0 * static_cast<double>(switches) / static_cast<double>(state.iterations()));
  state.counters["dropped"] = benchmark::Counter(static_cast<double>(stats.dropped));
  state.counters["written"] = benchmark::Counter(static_cast<double>(stats.written));
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_PlainFunctionCall)->Iterations(EVENTS_PER_RUN)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReportEventFromTheFrameLoop)->Iterations(EVENTS_PER_RUN)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace
