#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class PlayerEventHandler;

// A floor under the world that nobody should reach: once the player's feet are below
// `m_Height` (fallen past the edge of the land, or through a gap in it), or outside the walls of
// an IslandBounds on the same object (from where there is no way back), the player is put back
// at the spawn point (the object tagged "Player Spawn Point"; where the player first appeared
// when there is none), at rest, and that is logged as a warning with where it happened.
class KillPlane : public Component {
 public:
  static constexpr const char* SPAWN_TAG = "Player Spawn Point";

  float m_Height = -60;

  // How many times the player has been brought back.
  int32_t Returns() const { return _returns; }

  static void Register(ComponentRegistry& registry);

 protected:
  void LateUpdate() override;

 private:
  PlayerEventHandler* Player();
  Vector3 ReturnPoint() const;
  void Return(PlayerEventHandler& player, const char* what);

  Ref<PlayerEventHandler> _player;
  Vector3 _firstSeen{0};
  int32_t _returns = 0;
};

}  // namespace drovanel
