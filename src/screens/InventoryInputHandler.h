#pragma once
#include "entities/PlayerBehaviour.h"

namespace drovanel {

class ComponentRegistry;

// The inventory key: opens the player's inventory when it is closed and closes whatever
// inventory screen is open; the pause key also closes an open inventory (and then does not
// pause the game). Nothing happens while the player is dead or the game is paused. When both
// keys go down in the same frame the pause key wins: an open inventory closes, a closed one
// stays closed for the pause screen.
class InventoryInputHandler : public PlayerBehaviour {
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  void Update() override;
};

}  // namespace drovanel
