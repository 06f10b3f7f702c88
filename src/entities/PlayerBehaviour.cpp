/*
 * Searches for the player's hub from near to far and keeps it in a handle, so the search runs
 * again only when that handle is empty.
 */
#include "entities/PlayerBehaviour.h"

#include "entities/PlayerEventHandler.h"
#include "platform/scene/World.h"

namespace drovanel {

PlayerBehaviour::~PlayerBehaviour() = default;

PlayerEventHandler* PlayerBehaviour::Player() {
  if (PlayerEventHandler* cached = m_Player.Get()) return cached;
  PlayerEventHandler* found = GetComponentInParent<PlayerEventHandler>();
  if (!found) found = GetWorld().FindObjectOfType<PlayerEventHandler>();
  m_Player = found;
  return found;
}

}  // namespace drovanel
