#pragma once
#include <string>

#include "app/NetworkUtils.h"
#include "platform/graphics/Screen.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "testkit/TestWorld.h"

namespace drovanel::testing {

// The game's island scene as it ships, loaded headless on a screen of `width` x `height` pixels,
// its screens laid out for it; no configuration service is asked.
class GameSceneWorld {
 public:
  static constexpr const char* SCENE = "GameSceneDrovanelIsland";

  GameSceneWorld(int width, int height) : _world(DROVANEL_GAME_CONTENT_DIR) {
    NetworkUtils::SetServerOverride("http://127.0.0.1:9");
    Screen::SetSize(width, height);
    if (_world->Scenes().LoadScene(SCENE))
      _loaded = _world.StepUntil([&] { return _world->Scenes().ActiveSceneName() == SCENE; });
    Canvas::SetScreenSizeOfAll(_world.GetWorld(), Vector2(static_cast<float>(width), static_cast<float>(height)));
  }
  ~GameSceneWorld() { NetworkUtils::SetServerOverride(""); }
  GameSceneWorld(const GameSceneWorld&) = delete;
  GameSceneWorld& operator=(const GameSceneWorld&) = delete;

  bool Loaded() const { return _loaded; }
  TestWorld& World() { return _world; }

 private:
  TestWorld _world;
  bool _loaded = false;
};

}  // namespace drovanel::testing
