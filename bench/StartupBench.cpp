// Start-up headless with the configuration in the encrypted cache, to the first frame of the game
// scene (the loading scene holds for its minimum time, as in the game), beside only reading the
// cache file. Also reports the peak resident memory of the process, and the resident memory of the
// game scene with every view model's mesh read, beside the process before the scene was loaded.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/GameComponents.h"
#include "app/AppModel.h"
#include "config/FileUtils.h"
#include "app/NetworkUtils.h"
#include "game/LoadSceneController.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Files.h"
#include "platform/system/Resources.h"
#include "platform/log/Console.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"

namespace {

using namespace drovanel;

struct Setup {
  std::string dataDir;
  std::string cachePath;
  Setup() {
    dataDir = (std::filesystem::temp_directory_path() / "drovanel-bench-startup").string();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    AppInfo::SetPersistentDataPath(dataDir);
    AppInfo::SetContentPath(DROVANEL_BENCH_CONTENT_DIR);
    Console::SetMinimumLevel("off");
    cachePath = dataDir + "/model";
    auto text = Resources::LoadText("GameState");
    if (!text || !FileUtils::EncryptStringToFile(*text, cachePath)) std::abort();
  }
};

Setup& Once() {
  static Setup setup;
  return setup;
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// What the process holds in memory now (not its peak), from /proc.
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Start-up to the game scene as the player meets it.
void StartGame(World& world) {
  LocalStorage::SetBackend(nullptr);
  RpgData::ResetForTests();
  AppModel::ResetForTests();
  LoadSceneController::SetShowIntro(false);
  NetworkUtils::SetServerOverride("http://127.0.0.1:9");
  world.Scenes().LoadScene("LoadScene");
  while (world.Scenes().ActiveSceneName() != LoadSceneController::GAME_SCENE && world.GetClock().FrameCount() < 1000)
    world.Tick(1.f / 60.f);
  world.Tick(1.f / 60.f);  // the first frame of the game scene
}

void BM_ReadCacheFileOnly(benchmark::State& st) {
  Setup& s = Once();
  for (auto _ : st) {
    auto text = files::ReadText(s.cachePath);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ReadCacheFileOnly);

void BM_StartupToGameScene(benchmark::State& st) {
  Once();
  ComponentRegistry registry;
  (void)RegisterGameComponents(registry);
  int64_t frames = 0;
  for (auto _ : st) {
    World world(&registry);
    StartGame(world);
    frames = world.GetClock().FrameCount();
  }
  st.counters["frames"] = static_cast<double>(frames);
  st.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_StartupToGameScene)->Unit(benchmark::kMillisecond);

// The island with every view model in memory: the game scene, then the mesh of each part of
// every first-person object read (the hidden ones too, as if each had been drawn once). The
// baseline is the process before the scene was loaded; the goal is a peak under 250 MB.
void BM_IslandWithAllViewModels(benchmark::State& st) {
  Once();
  ComponentRegistry registry;
  (void)RegisterGameComponents(registry);
  double before = 0, scene = 0, loaded = 0;
  int64_t meshes = 0, triangles = 0;
  for (auto _ : st) {
    before = ResidentMegabytes();
    World world(&registry);
    StartGame(world);
    scene = ResidentMegabytes();
    GameObject* player = world.FindWithTag("Player");
    Transform* view = player ? player->GetTransform().Find("Look Root/Main Camera/FirstPersonView") : nullptr;
    if (!view) {
      st.SkipWithError("the game scene has no FirstPersonView under the main camera");
      return;
    }
    meshes = triangles = 0;
    for (MeshFilter* filter : view->Object().GetComponentsInChildren<MeshFilter>(true)) {
      if (std::shared_ptr<const RenderMesh> mesh = filter->SharedMesh()) {
        ++meshes;
        triangles += static_cast<int64_t>(mesh->TriangleCount());
      }
    }
    loaded = ResidentMegabytes();
  }
  st.counters["baseline_rss_MB"] = before;
  st.counters["scene_rss_MB"] = scene;
  st.counters["view_models_rss_MB"] = loaded;
  st.counters["peak_rss_MB"] = PeakResidentMegabytes();
  st.counters["view_model_parts"] = static_cast<double>(meshes);
  st.counters["view_model_triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_IslandWithAllViewModels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
