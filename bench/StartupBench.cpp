// Start-up headless with the configuration in the encrypted cache, to the first frame of the game
// scene (the loading scene holds for its minimum time, as in the game), beside only reading the
// cache file. Also reports the peak resident memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "game/GameComponents.h"
#include "app/AppModel.h"
#include "config/FileUtils.h"
#include "app/NetworkUtils.h"
#include "game/LoadSceneController.h"
#include "platform/scene/ComponentRegistry.h"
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
    LocalStorage::SetBackend(nullptr);
    RpgData::ResetForTests();
    AppModel::ResetForTests();
    LoadSceneController::SetShowIntro(false);
    NetworkUtils::SetServerOverride("http://127.0.0.1:9");
    World world(&registry);
    world.Scenes().LoadScene("LoadScene");
    while (world.Scenes().ActiveSceneName() != LoadSceneController::GAME_SCENE && world.GetClock().FrameCount() < 1000)
      world.Tick(1.f / 60.f);
    world.Tick(1.f / 60.f);  // the first frame of the game scene
    frames = world.GetClock().FrameCount();
  }
  st.counters["frames"] = static_cast<double>(frames);
  st.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_StartupToGameScene)->Unit(benchmark::kMillisecond);

}  // namespace
