#pragma once

namespace drovanel {

class SavableItem;

// What the HUD's interaction hint needs of the world objects the player can use. The objects
// (pickups, doors, sleeping bags, lamps, containers and stations) implement these on their
// components; the crosshair finds them on the scene object under the crosshair, so the HUD does
// not depend on the subsystems that build them.

// An object whose use opens an inventory screen (a loot container, a station): while it is in
// view the HUD shows its "open" prompt and hides the crosshair.
class IInventoryTrigger {
 public:
  virtual ~IInventoryTrigger() = default;
};

// An item lying in the world that the player can pick up.
class IItemPickupHint {
 public:
  virtual ~IItemPickupHint() = default;
  // The stack the pickup gives; null while it holds none.
  virtual const SavableItem* ItemToAdd() const = 0;
};

// A door that opens and closes.
class IDoorHint {
 public:
  virtual ~IDoorHint() = default;
  virtual bool IsOpen() const = 0;
};

// A sleeping bag: whether sleeping works depends on the time of day, not on the bag.
class ISleepingBagHint {
 public:
  virtual ~ISleepingBagHint() = default;
};

// A lamp the player switches on and off.
class ILampHint {
 public:
  virtual ~ILampHint() = default;
  // Whether its light shines now.
  virtual bool IsOn() const = 0;
};

}  // namespace drovanel
