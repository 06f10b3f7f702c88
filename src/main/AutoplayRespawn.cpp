#include "main/AutoplayRespawn.h"

#include <cstdio>

#include "entities/PlayerEventHandler.h"
#include "platform/scene/World.h"
#include "screens/GameOverUIController.h"

namespace drovanel {

void AutoplayRespawner::Update() {
  World& world = GetWorld();
  PlayerEventHandler* player = world.FindObjectOfType<PlayerEventHandler>();
  if (!player) return;
  const float now = world.GetClock().Time();
  const bool dead = player->Health.Current() <= 0;
  if (!dead) {
    _diedAt = -1;
    return;
  }
  if (_diedAt < 0) {
    _diedAt = now;
    ++_deaths;
    _lastDeath = player->GetTransform().Position();
    std::printf("autoplay: died at (%.1f, %.1f)\n", _lastDeath.x, _lastDeath.z);
    std::fflush(stdout);
    return;
  }
  if (now - _diedAt < READ_SECONDS) return;
  GameOverUIController* gameOver = world.FindObjectOfType<GameOverUIController>();
  if (!gameOver || gameOver->IsRespawning()) return;
  // As the "respawn" button's click: at the start location (the bag slept in, if any).
  gameOver->OnRespawnAction(true);
  ++_respawns;
  _diedAt = now + 1000.f;  // pressed once; the next death starts the count again
  std::printf("autoplay: respawned\n");
  std::fflush(stdout);
}

std::string AutoplayRespawner::Summary() const {
  if (_deaths == 0) return "never died";
  char text[160];
  std::snprintf(text, sizeof text, "died %d time%s (last at (%.1f, %.1f)), respawned %d time%s", _deaths,
                _deaths == 1 ? "" : "s", _lastDeath.x, _lastDeath.z, _respawns, _respawns == 1 ? "" : "s");
  return text;
}

}  // namespace drovanel
