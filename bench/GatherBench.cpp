// Gathering on the shipped island, each figure beside its baseline in the same run:
// - one frame of targeting and interactable outlines with every mineable, chest and pickup of the
//   island placed (and a few hundred more chests and pickups) beside the same frame on the bare
//   island (every usable object switched off); the goal is at most 1.2 times;
// - the automatic action's nearest-resource search among 500 candidates in reach beside a plain
//   loop over their positions;
// - making the island's navigation mesh from its terrain and colliders: a cold build beside a
//   load of the cached build.
// Compare the medians (--benchmark_repetitions=7 --benchmark_report_aggregates_only=true).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <pcg_random.hpp>
#include <string>
#include <vector>

#include "GameRegistry.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/FPManager.h"
#include "firstperson/RaycastManager.h"
#include "platform/graphics/Camera.h"
#include "platform/log/Console.h"
#include "platform/navigation/ColliderNavMesh.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "world/InteractableObject.h"

namespace {

using namespace drovanel;

constexpr int VIEWS = 64;
constexpr int EXTRA_LOOT_SETS = 60;  // each a chest and three pickups
constexpr int CANDIDATES = 500;

float Uniform(pcg32& rng, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(rng() >> 8) * (1.f / 16777216.f);
}

const std::string& CacheFolder() {
  static const std::string folder = [] {
    char name[] = "/tmp/drovanel-gather-bench-XXXXXX";
    const char* made = mkdtemp(name);
    return std::string(made ? made : "/tmp");
  }();
  return folder;
}

// The island with a player at the spawn point who looks about; `populated` adds loot sets spread
// over the land, otherwise every usable object is switched off.
struct ContentIsland {
  explicit ContentIsland(bool populated) : world(&bench::GameRegistry()) {
    AppInfo::SetContentPath(DROVANEL_BENCH_CONTENT_DIR);
    // The loot's items are not loaded here (no inventory): their set-up complaints are expected.
    Console::SetMinimumLevel("error");
    NavigationWorld::Of(world).SetCacheFolder(CacheFolder());
    world.Scenes().Instantiate("DrovanelIsland");
    world.Scenes().Instantiate("SpawnLoot");
    pcg32 rng(7);
    if (populated)
      for (int i = 0; i < EXTRA_LOOT_SETS; ++i)
        if (GameObject* set = world.Scenes().Instantiate("SpawnLoot"))
          set->GetTransform().SetPosition({Uniform(rng, -40, 40), Uniform(rng, 0, 6), Uniform(rng, 0, 80)});
    GameObject& player = world.CreateObject("Player");
    player.SetLayer(LayerMask::NameToLayer("Player"));
    hub = &player.AddComponent<PlayerEventHandler>();
    GameObject& cameraObject = world.CreateObject("Camera", &player);
    cameraObject.GetTransform().SetLocalPosition({0, 1.7f, 0});
    cameraObject.AddComponent<Camera>();
    camera = &cameraObject;
    RaycastManager& manager = player.AddComponent<RaycastManager>();
    manager.m_LayerMask = LayerMask::GetMask({"Default", "Interactable", "TerrainLayer"});
    if (GameObject* spawn = world.Find("Player Spawn Point"))
      player.GetTransform().SetPosition(spawn->GetTransform().Position());
    world.Tick(0.02f);
    interactables = world.FindObjectsOfType<InteractableObject>().size();
    if (!populated)
      for (InteractableObject* usable : world.FindObjectsOfType<InteractableObject>())
        usable->Object().SetActive(false);
    for (int i = 0; i < VIEWS; ++i)
      views.push_back(Quaternion(glm::radians(Vector3(Uniform(rng, -30, 30), Uniform(rng, 0, 360), 0))));
    world.Tick(0.02f);
  }
  void Frame(size_t i) {
    camera->GetTransform().SetRotation(views[i % views.size()]);
    world.Tick(0.02f);
  }
  World world;
  PlayerEventHandler* hub = nullptr;
  GameObject* camera = nullptr;
  std::vector<Quaternion> views;
  size_t interactables = 0;
};

void BM_IslandFrame_EveryUsableObjectPlaced(benchmark::State& st) {
  static ContentIsland island(true);
  size_t i = 0;
  for (auto _ : st) island.Frame(i++);
  st.counters["usable objects"] = static_cast<double>(island.interactables);
}
BENCHMARK(BM_IslandFrame_EveryUsableObjectPlaced)->Unit(benchmark::kMicrosecond);

void BM_IslandFrame_Bare(benchmark::State& st) {
  static ContentIsland island(false);
  size_t i = 0;
  for (auto _ : st) island.Frame(i++);
}
BENCHMARK(BM_IslandFrame_Bare)->Unit(benchmark::kMicrosecond);

// 500 usable objects within the automatic action's reach of a player, none of which it can work
// (no loot to make room for), so the search weighs every one of them.
struct Candidates {
  Candidates() : world(&bench::GameRegistry()) {
    pcg32 rng(11);
    const int32_t layer = LayerMask::NameToLayer("Interactable");
    for (int i = 0; i < CANDIDATES; ++i) {
      GameObject& go = world.CreateObject("Candidate");
      go.SetLayer(layer);
      const Vector3 at(Uniform(rng, -10, 10), Uniform(rng, 0, 2), Uniform(rng, -10, 10));
      go.GetTransform().SetPosition(at);
      go.AddComponent<BoxCollider>().SetSize(Vector3(0.5f));
      go.AddComponent<InteractableObject>();
      positions.push_back(at);
    }
    GameObject& player = world.CreateObject("Player");
    player.AddComponent<PlayerEventHandler>();
    manager = &player.AddComponent<FPManager>();
    manager->m_maxCraftOverlap = 2 * CANDIDATES;
    manager->m_AutocraftLayer = LayerMask::Bit(layer);
    manager->m_AutocraftRadius = 15;
    world.Tick(0.02f);
  }
  World world;
  FPManager* manager = nullptr;
  std::vector<Vector3> positions;
};

Candidates& TheCandidates() {
  static Candidates c;
  return c;
}

void BM_NearestResource_AutocraftSearch(benchmark::State& st) {
  Candidates& c = TheCandidates();
  for (auto _ : st) benchmark::DoNotOptimize(c.manager->GetObjectToCraft());
}
BENCHMARK(BM_NearestResource_AutocraftSearch)->Unit(benchmark::kMicrosecond);

void BM_NearestResource_PlainLoop(benchmark::State& st) {
  Candidates& c = TheCandidates();
  const Vector3 from(0);
  for (auto _ : st) {
    float best = std::numeric_limits<float>::infinity();
    size_t bestIndex = 0;
    for (size_t i = 0; i < c.positions.size(); ++i)
      if (const float d = glm::distance(from, c.positions[i]); d < best) {
        best = d;
        bestIndex = i;
      }
    benchmark::DoNotOptimize(bestIndex);
  }
}
BENCHMARK(BM_NearestResource_PlainLoop)->Unit(benchmark::kMicrosecond);

// The island's walkable geometry, as its ColliderNavMesh gathers it.
NavMeshBuilder& IslandGeometry() {
  static ContentIsland island(true);
  static NavMeshBuilder builder = [] {
    const ColliderNavMesh* surface = island.world.FindObjectOfType<ColliderNavMesh>();
    NavMeshBuilder b(surface ? surface->Settings() : NavMeshBuildSettings{});
    if (surface) surface->AddTo(b, island.world);
    return b;
  }();
  return builder;
}

void BM_IslandNavMesh_ColdBuild(benchmark::State& st) {
  NavMeshBuilder& builder = IslandGeometry();
  for (auto _ : st) {
    std::unique_ptr<NavMesh> mesh = builder.Build();
    if (!mesh) st.SkipWithError("nothing walkable");
    benchmark::DoNotOptimize(mesh);
  }
  st.counters["triangles"] = static_cast<double>(builder.TriangleCount());
}
BENCHMARK(BM_IslandNavMesh_ColdBuild)->Unit(benchmark::kMillisecond);

void BM_IslandNavMesh_CachedLoad(benchmark::State& st) {
  NavMeshBuilder& builder = IslandGeometry();
  bool fromCache = false;
  (void)builder.BuildCached(CacheFolder(), &fromCache);  // written once
  for (auto _ : st) {
    std::unique_ptr<NavMesh> mesh = builder.BuildCached(CacheFolder(), &fromCache);
    if (!mesh || !fromCache) st.SkipWithError("the cache was not used");
    benchmark::DoNotOptimize(mesh);
  }
}
BENCHMARK(BM_IslandNavMesh_CachedLoad)->Unit(benchmark::kMillisecond);

}  // namespace
