/*
 * Puts a player who has left the playable space back at a return point. LateUpdate checks the feet
 * against m_Height, then against an IslandBounds on the same object, and calls Return at most once
 * a frame. Player remembers the player and where they were first seen, which ReturnPoint falls
 * back on.
 */
#include "world/KillPlane.h"

#include <cmath>

#include "core/log/LogManager.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/CCDrivenController.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "world/IslandBounds.h"

namespace drovanel {

namespace {

ILog& KillPlaneLog() {
  static ILog& log = LogManager::GetLogger("KillPlane");
  return log;
}

// A coordinate to the decimetre, as the log shows it (no "-0").
double Rounded(float metres) { return std::round(static_cast<double>(metres) * 10.0) / 10.0 + 0.0; }

}  // namespace

PlayerEventHandler* KillPlane::Player() {
  if (PlayerEventHandler* player = _player.Get()) return player;
  PlayerEventHandler* player = GetWorld().FindObjectOfType<PlayerEventHandler>();
  if (player) {
    _player = player;
    // Taken only when the player is newly found, so a new player after the old one is gone gets a
    // new fallback point.
    _firstSeen = player->GetTransform().Position();
  }
  return player;
}

Vector3 KillPlane::ReturnPoint() const {
  // Looked up at each return, so a spawn point that has moved since is followed.
  if (const GameObject* spawn = GetWorld().FindWithTag(SPAWN_TAG)) return spawn->GetTransform().Position();
  return _firstSeen;
}

void KillPlane::LateUpdate() {
  PlayerEventHandler* player = Player();
  if (!player) return;
  const Vector3 feet = player->GetTransform().Position();
  // Height goes first: at the default -60, feet at y = -61 outside the walls are logged as a fall.
  if (feet.y < m_Height) {
    Return(*player, "fell out of the world");
  } else if (const IslandBounds* bounds = GetComponent<IslandBounds>(); bounds && !bounds->Contains(feet)) {
    Return(*player, "was past the edge of the world");
  }
}

void KillPlane::Return(PlayerEventHandler& player, const char* what) {
  // Both are read before the move; afterwards the log could no longer tell where it happened.
  const Vector3 from = player.GetTransform().Position(), to = ReturnPoint();
  if (CCDrivenController* movement = player.GetComponent<CCDrivenController>())
    movement->Teleport(to);
  else
    player.GetTransform().SetPosition(to);
  ++_returns;
  KillPlaneLog().WarnF("The player {0} at ({1}, {2}, {3}); back at the spawn point ({4}, {5}, {6})", what,
                       Rounded(from.x), Rounded(from.y), Rounded(from.z), Rounded(to.x), Rounded(to.y), Rounded(to.z));
}

DROVANEL_COMPONENT(KillPlane);
void KillPlane::Register(ComponentRegistry& registry) {
  registry.Register<KillPlane>("KillPlane").Field("m_Height", &KillPlane::m_Height);
}

}  // namespace drovanel
