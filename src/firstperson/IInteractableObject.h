#pragma once
#include "firstperson/RaycastTargets.h"

namespace drovanel {

class FPManager;
class PlayerEventHandler;

// What the first-person manager needs of a world object the player can use (the interactable
// objects of the world implement it beside the targeting calls): the interaction itself, and
// becoming the target of the automatic action (the hub's channel names the concrete class, so
// the object sets itself, as building pieces do for demolition).
class IInteractableObject : public IRaycastInteractable {
 public:
  // The player pressed "Interact" on this object (it is under the crosshair).
  virtual void OnInteract(PlayerEventHandler& player, FPManager& manager) = 0;
  // Makes this object the hub's AutocraftObject.
  virtual void SetAsAutocraftObject(PlayerEventHandler& player) = 0;
};

}  // namespace drovanel
