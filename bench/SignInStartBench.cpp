// The first start on a fresh data folder, from the sign-in screen (the game's own account
// service: the device's account is looked for, then made) through the loading scene to the first
// frame of the island, the intro left out; beside a second start, whose sign-in screen passes
// straight on because the device signed in before. Frames are stepped as a headless run steps
// them, each after the service's owed answers; the loading scene holds for its minimum time in
// both, so the difference is what signing in costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/AppModel.h"
#include "app/NetworkUtils.h"
#include "core/RoutineLauncher.h"
#include "game/GameComponents.h"
#include "game/LoadSceneController.h"
#include "meta/AuthContext.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"

namespace {

using namespace drovanel;
using namespace std::chrono_literals;

struct Setup {
  Setup() {
    const std::string dataDir = (std::filesystem::temp_directory_path() / "drovanel-bench-signin").string();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    AppInfo::SetPersistentDataPath(dataDir);
    AppInfo::SetContentPath(DROVANEL_BENCH_CONTENT_DIR);
    AppInfo::SetDeviceUniqueIdentifier("bench-device");
    Console::SetMinimumLevel("off");
  }
};

void Once() { static Setup setup; }

// A start from the sign-in screen to the first frame of the island; answers whether it got there.
bool StartFromSignIn(World& world, bool signedInBefore) {
  LocalStorage::SetBackend(nullptr);  // a store of its own: what a fresh data folder holds
  RpgData::ResetForTests();
  AppModel::ResetForTests();
  LoadSceneController::SetShowIntro(false);
  if (signedInBefore) {
    LocalStorage::SetString(AuthContext::AUTH_ID_KEY, AuthContext::GetMD5Hash("bench-device"));
    LocalStorage::SetBool(AuthContext::AUTH_VERIFIED_KEY, true);
  }
  NetworkUtils::SetServerOverride("http://127.0.0.1:9");
  world.Scenes().LoadScene("SignIn");
  while (world.Scenes().ActiveSceneName() != LoadSceneController::GAME_SCENE && world.GetClock().FrameCount() < 2000) {
    RoutineLauncher::WaitForExpected(2s);
    world.Tick(1.f / 60.f);
  }
  world.Tick(1.f / 60.f);  // the first frame of the game scene
  return world.Scenes().ActiveSceneName() == LoadSceneController::GAME_SCENE &&
         LocalStorage::GetBool(AuthContext::AUTH_VERIFIED_KEY, false);
}

void Run(benchmark::State& st, bool signedInBefore) {
  Once();
  ComponentRegistry registry;
  (void)RegisterGameComponents(registry);
  int64_t frames = 0;
  for (auto _ : st) {
    World world(&registry);
    if (!StartFromSignIn(world, signedInBefore)) {
      st.SkipWithError("the start did not reach the island signed in");
      return;
    }
    frames = world.GetClock().FrameCount();
  }
  st.counters["frames"] = static_cast<double>(frames);
}

void BM_FirstStartThroughSignIn(benchmark::State& st) { Run(st, false); }
BENCHMARK(BM_FirstStartThroughSignIn)->Unit(benchmark::kMillisecond);

void BM_SecondStartSignedInBefore(benchmark::State& st) { Run(st, true); }
BENCHMARK(BM_SecondStartSignedInBefore)->Unit(benchmark::kMillisecond);

}  // namespace
