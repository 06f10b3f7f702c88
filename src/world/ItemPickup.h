#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/IInteractionHints.h"
#include "firstperson/IItemPickup.h"
#include "platform/scene/EnumNames.h"
#include "world/InteractableObject.h"

namespace drovanel {

class ComponentRegistry;
class GameObject;
class IPlayerInventory;
class Transform;
class World;

enum class PickupMethod : int32_t { WalkOver = 0, OnInteract = 1 };
DROVANEL_ENUM_NAMES(PickupMethod, WalkOver, OnInteract)

// An item stack lying in the world. Picking it up gives the stack itself to the player (its live
// values, durability among them, travel with it). When only part of it fits, the rest stays in
// the pickup, which stays in the world, and the HUD line says how many were taken and how many
// are left; when nothing fits, the HUD says the inventory is full. A pickup that was emptied
// deactivates, clears the player's target and is destroyed.
class ItemPickup : public InteractableObject, public IItemPickupHint, public IItemPickup {
 public:
  // The template spawned for an item dropped from the inventory.
  static constexpr const char* DROPPED_TEMPLATE = "DroppedItemPickup";

  PickupMethod m_PickupMethod = PickupMethod::OnInteract;
  std::string m_DefaultItem;
  int32_t m_DefaultAmount = 1;

  static void Register(ComponentRegistry& registry);

  // How far in front of the player a dropped item lands.
  static constexpr float DROP_DISTANCE = 1.2f;

  // Builds the dropped-item template at `position` holding `item` (the object itself); null when
  // the template cannot be built (logged).
  static ItemPickup* SpawnDropped(World& world, const std::shared_ptr<SavableItem>& item, const Vector3& position);
  // The same, on the ground (the first terrain or default collider below) DROP_DISTANCE in front
  // of `dropper` along its level facing; at that point itself where no ground is found.
  static ItemPickup* SpawnInFrontOf(World& world, const std::shared_ptr<SavableItem>& item, const Transform& dropper);

  const SavableItem* ItemToAdd() const override { return _itemToAdd.get(); }
  const std::shared_ptr<SavableItem>& ItemToAddPtr() const { return _itemToAdd; }
  void SetItemToAdd(std::shared_ptr<SavableItem> item) { _itemToAdd = std::move(item); }
  std::string PickupItemName() const override;

  // Gives the stack to `inventory` as described above; answers the units taken. `player` (when
  // given) loses this pickup as its target once it is emptied.
  virtual int32_t Pickup(IPlayerInventory& inventory, PlayerEventHandler* player);

  void OnInteract(PlayerEventHandler& player, FPManager& manager) override;

 protected:
  void Awake() override;
  void Start() override;
  bool CanPickup() const;
  // Deactivates the object, clears `player`'s target and destroys the object.
  void Remove(PlayerEventHandler* player);

 private:
  void MakeDefaultItem(bool last);

  std::shared_ptr<SavableItem> _itemToAdd;
};

}  // namespace drovanel
