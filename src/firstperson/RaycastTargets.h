#pragma once
#include "firstperson/IOverlappedObject.h"

namespace drovanel {

class PlayerEventHandler;

// What targeting needs of the kinds of objects it treats specially. The world's interactable
// objects, the hit boxes and the placed building pieces implement these on their components;
// targeting recognises each kind by its interface, so it does not depend on their subsystems.

// A world object the player can use (InteractableObject): told when it becomes the object under
// the crosshair, on each later physics step it stays so, and when it stops being it.
class IRaycastInteractable : public IOverlappedObject {
 public:
  virtual void OnRaycastStart(PlayerEventHandler& player) = 0;
  virtual void OnRaycastUpdate(PlayerEventHandler& player) = 0;
  virtual void OnRaycastEnd(PlayerEventHandler& player) = 0;
};

// The damage-receiving part of a creature or a building (HitBox).
class IRaycastHitBox : public IOverlappedObject {
 public:
  // Only hit boxes that can be aimed at become an aim target.
  virtual bool CanBeAimed() const = 0;
};

// A placed building piece that a demolition would remove (BuildableOverlap).
class IRaycastBuildable : public IOverlappedObject {
 public:
  // Rewrites the alpha of the piece's outline colour (1 shown, 0 hidden).
  virtual void UpdateColorAlpha(float alpha) = 0;
  // Makes this piece the player's DemolishRaycastObject (the hub's channel names the concrete
  // class, so the piece sets itself).
  virtual void SetAsDemolishTarget(PlayerEventHandler& player) = 0;
};

}  // namespace drovanel
