// Navigation: our path query, unreachable answer and agent crowd beside the raw Detour calls on
// the same mesh, the same seeded pairs and the same agents.
//
// The area: 160 x 160 m of ground with 400 seeded boxes (walkable tops, too high to climb, so
// the larger tops are islands) and a raised 10 x 10 m platform in one corner, out of reach.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true and compare medians.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <pcg_random.hpp>
#include <vector>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace {

using namespace drovanel;

constexpr float HALF = 80.0f;
constexpr uint64_t SEED = 0x5eed'1a5d'0000'0001ull;
const Vector3 PLATFORM_TOP(70, 3, 70);

// Uniform float in [lo, hi) from the top 24 bits of a draw (our own mapping: the standard
// distributions differ between library implementations).
float Uniform(pcg32& rng, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f);
}

struct Area {
  std::shared_ptr<NavMesh> mesh;
  std::vector<std::pair<Vector3, Vector3>> pairs;  // reachable start and end points on the ground
};

const Area& TheArea() {
  static const Area area = [] {
    Area a;
    NavMeshBuildSettings settings;
    settings.cellSize = 0.3f;
    settings.cellHeight = 0.2f;
    NavMeshBuilder builder(settings);
    builder.AddGround({0, 0, 0}, 2 * HALF, 2 * HALF);
    pcg32 rng(SEED);
    for (int i = 0; i < 400; ++i) {
      const Vector3 size(Uniform(rng, 1, 5), Uniform(rng, 1, 3), Uniform(rng, 1, 5));
      const Vector3 center(Uniform(rng, -HALF + 5, HALF - 15), size.y / 2, Uniform(rng, -HALF + 5, HALF - 15));
      builder.AddBox(center, size);
    }
    builder.AddBox({70, 1.5f, 70}, {10, 3, 10});
    a.mesh = std::shared_ptr<NavMesh>(builder.Build());
    if (!a.mesh) return a;
    pcg32 pick(SEED + 1);
    const auto groundPoint = [&] {
      for (;;) {
        const Vector3 p(Uniform(pick, -HALF + 2, HALF - 12), 0, Uniform(pick, -HALF + 2, HALF - 12));
        if (auto hit = a.mesh->SamplePosition(p, 0.5f); hit && hit->position.y < 0.5f) return hit->position;
      }
    };
    while (a.pairs.size() < 256) {
      const Vector3 from = groundPoint(), to = groundPoint();
      if (a.mesh->SameIsland(from, to)) a.pairs.emplace_back(from, to);
    }
    return a;
  }();
  return area;
}

// What a caller of raw Detour does for one path: find the end polygons, search, straighten.
struct RawQuery {
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  dtQueryFilter filter;
  std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(1024);
  std::vector<float> straight = std::vector<float>(256 * 3);
  explicit RawQuery(const NavMesh& mesh) {
    query->init(mesh.Detour(), 4096);
    filter.setIncludeFlags(0xffff);
  }
  ~RawQuery() { dtFreeNavMeshQuery(query); }
  int Path(const NavMesh& mesh, const Vector3& from, const Vector3& to) {
    const Vector3 ext = mesh.PlacementExtents();
    dtPolyRef s = 0, e = 0;
    float sp[3], ep[3];
    query->findNearestPoly(&from.x, &ext.x, &filter, &s, sp);
    query->findNearestPoly(&to.x, &ext.x, &filter, &e, ep);
    int n = 0, corners = 0;
    query->findPath(s, e, sp, ep, &filter, polys.data(), &n, static_cast<int>(polys.size()));
    if (n == 0) return 0;
    if (polys[static_cast<size_t>(n - 1)] != e) query->closestPointOnPoly(polys[static_cast<size_t>(n - 1)], ep, ep, nullptr);
    query->findStraightPath(sp, ep, polys.data(), n, straight.data(), nullptr, nullptr, &corners, 256, 0);
    return corners;
  }
};

void BM_OurPath(benchmark::State& state) {
  const Area& area = TheArea();
  NavMeshPath path;
  size_t i = 0;
  for (auto _ : state) {
    const auto& [from, to] = area.pairs[i++ % area.pairs.size()];
    benchmark::DoNotOptimize(area.mesh->CalculatePath(from, to, path));
  }
}
BENCHMARK(BM_OurPath);

void BM_DetourPath(benchmark::State& state) {
  const Area& area = TheArea();
  RawQuery raw(*area.mesh);
  size_t i = 0;
  for (auto _ : state) {
    const auto& [from, to] = area.pairs[i++ % area.pairs.size()];
    benchmark::DoNotOptimize(raw.Path(*area.mesh, from, to));
  }
}
BENCHMARK(BM_DetourPath);

void BM_OurUnreachable(benchmark::State& state) {
  const Area& area = TheArea();
  NavMeshPath path;
  size_t i = 0;
  for (auto _ : state) {
    const Vector3& from = area.pairs[i++ % area.pairs.size()].first;
    benchmark::DoNotOptimize(area.mesh->CalculatePath(from, PLATFORM_TOP, path));
  }
}
BENCHMARK(BM_OurUnreachable);

void BM_DetourUnreachable(benchmark::State& state) {
  const Area& area = TheArea();
  RawQuery raw(*area.mesh);
  size_t i = 0;
  for (auto _ : state) {
    const Vector3& from = area.pairs[i++ % area.pairs.size()].first;
    benchmark::DoNotOptimize(raw.Path(*area.mesh, from, PLATFORM_TOP));
  }
}
BENCHMARK(BM_DetourUnreachable);

constexpr int AGENTS = 100;
constexpr int FRAMES = 600;
constexpr float FRAME = 1.0f / 60.0f;

// Times each of the frames `frame` runs; reports the mean and the worst in microseconds.
template <class F>
void TimeFrames(benchmark::State& state, F&& frame) {
  double total = 0, worst = 0;
  for (int f = 0; f < FRAMES; ++f) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    total += us;
    worst = std::max(worst, us);
  }
  state.counters["avg_frame_us"] = total / FRAMES;
  state.counters["worst_frame_us"] = worst;
}

// 100 agents of a world, moved by the world's frames.
void BM_OurAgents(benchmark::State& state) {
  const Area& area = TheArea();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    NavigationWorld::Of(*world).SetNavMesh(area.mesh);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < AGENTS; ++i) {
      GameObject& go = world->CreateObject("agent");
      go.GetTransform().SetPosition(area.pairs[static_cast<size_t>(i)].first);
      agents.push_back(&go.AddComponent<NavMeshAgent>());
      agents.back()->SetDestination(area.pairs[static_cast<size_t>(i)].second);
    }
    state.ResumeTiming();
    TimeFrames(state, [&] { world->Tick(FRAME); });
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OurAgents)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same agents in a bare dtCrowd, updated alone.
void BM_DetourCrowdUpdate(benchmark::State& state) {
  const Area& area = TheArea();
  for (auto _ : state) {
    state.PauseTiming();
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(128, area.mesh->Settings().agentRadius, area.mesh->Detour());
    *crowd->getEditableFilter(0) = area.mesh->Filter();
    dtCrowdAgentParams p{};
    p.radius = 0.5f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = 6.0f;
    p.pathOptimizationRange = 15.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    const Vector3 ext(1, 2, 1);
    for (int i = 0; i < AGENTS; ++i) {
      const auto& [from, to] = area.pairs[static_cast<size_t>(i)];
      const int idx = crowd->addAgent(&from.x, &p);
      dtPolyRef ref = 0;
      float at[3];
      crowd->getNavMeshQuery()->findNearestPoly(&to.x, &ext.x, crowd->getFilter(0), &ref, at);
      crowd->requestMoveTarget(idx, ref, at);
    }
    state.ResumeTiming();
    TimeFrames(state, [&] { crowd->update(FRAME, nullptr); });
    state.PauseTiming();
    dtFreeCrowd(crowd);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DetourCrowdUpdate)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
