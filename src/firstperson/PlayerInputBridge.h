#pragma once
#include "entities/PlayerBehaviour.h"

namespace drovanel {

class ComponentRegistry;

// Carries movement, look, run, jump and crouch from the named input to the player's hub each
// frame. It covers only what walking the island needs; the first-person manager's input handler
// (equip, attack, interact, build...) takes this over when it is written.
class PlayerInputBridge : public PlayerBehaviour {
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  void Update() override;
};

}  // namespace drovanel
