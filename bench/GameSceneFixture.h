#pragma once
// The game scene reached headless from the loading scene as in the game (the intro left out, no
// server asked), then settled for a few seconds: what the game-frame benchmarks tick.
#include <filesystem>
#include <memory>
#include <string>

#include "GameRegistry.h"
#include "app/NetworkUtils.h"
#include "core/AppServices.h"
#include "entities/PlayerEventHandler.h"
#include "game/LoadSceneController.h"
#include "platform/log/Console.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"

namespace drovanel::bench {

constexpr float GAME_FRAME = 1.f / 60.f;

struct GameScene {
  static constexpr int SETTLE_FRAMES = 300;

  std::unique_ptr<World> world;
  PlayerEventHandler* player = nullptr;
  bool ready = false;

  // On a fresh data folder of that name under the temporary directory.
  explicit GameScene(const std::string& folder) {
    const std::string data = (std::filesystem::temp_directory_path() / folder).string();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    AppInfo::SetPersistentDataPath(data);
    AppInfo::SetContentPath(DROVANEL_BENCH_CONTENT_DIR);
    Console::SetMinimumLevel("off");
    AppServices::Restart();
    LoadSceneController::SetShowIntro(false);
    NetworkUtils::SetServerOverride("http://127.0.0.1:9");
    world = std::make_unique<World>(&GameRegistry());
    world->Scenes().LoadScene("LoadScene");
    while (world->Scenes().ActiveSceneName() != LoadSceneController::GAME_SCENE &&
           world->GetClock().FrameCount() < 1000)
      world->Tick(GAME_FRAME);
    if (world->Scenes().ActiveSceneName() != LoadSceneController::GAME_SCENE) return;
    for (int i = 0; i < SETTLE_FRAMES; ++i) world->Tick(GAME_FRAME);
    player = world->FindObjectOfType<PlayerEventHandler>();
    ready = player != nullptr;
  }
};

}  // namespace drovanel::bench
