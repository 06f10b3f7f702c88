#pragma once
#include "entities/EntityBehaviour.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class PlayerEventHandler;

// Base of every component that works for the player: it reaches the player's hub, found on
// first use on its own scene object, else the nearest parent, else anywhere in the loaded scenes.
class PlayerBehaviour : public EntityBehaviour {
 public:
  ~PlayerBehaviour() override;

  // The player's hub; null while there is none (the next call looks again).
  PlayerEventHandler* Player();

 protected:
  Ref<PlayerEventHandler> m_Player;
};

}  // namespace drovanel
