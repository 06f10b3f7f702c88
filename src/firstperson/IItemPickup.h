#pragma once
#include <string>

namespace drovanel {

// An item lying in the world that the player picks up, as the automatic action sees it:
// implemented by the pickups beside their IInteractableObject.
class IItemPickup {
 public:
  virtual ~IItemPickup() = default;
  // The name of the item a pick-up adds; one of it must fit in the inventory.
  virtual std::string PickupItemName() const = 0;
};

}  // namespace drovanel
