#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace drovanel {

class ItemContainer;
class ItemHolder;
class SavableItem;

// How the rest of the game meets the inventory and character screens without including them.
// The screens implement these on their components and provide them as services of the world
// (core/Services.h); a test may provide a fake instead.

// The character screen as the inventory service sees it: the worn-clothing holders (head,
// torso, legs, feet) and the tool holders (main tool, second tool, bag tool, pocket tool), each
// in that order.
class ICharacterEquipment {
 public:
  virtual ~ICharacterEquipment() = default;
  virtual const std::vector<std::shared_ptr<ItemHolder>>& ClothHolders() const = 0;
  virtual const std::vector<std::shared_ptr<ItemHolder>>& ToolsHolders() const = 0;
  // Puts `tool` in the hand (null empties it); with `updateUI` the screen's slot follows.
  virtual bool UpdateMainTool(const std::shared_ptr<SavableItem>& tool, bool updateUI) = 0;
  // The screen's container of that name (the quick tool slots "Second Tool" and "Pocket Tool"
  // among them); null when the screen has none. A screen without containers keeps this answer.
  virtual ItemContainer* GetContainerByName(std::string_view /*name*/) const { return nullptr; }
};

// The player inventory screen as the inventory service sees it.
class IInventorySelection {
 public:
  virtual ~IInventorySelection() = default;
  // Forgets the selected slot (the inventory state changed).
  virtual void ClearSelection() = 0;
};

// The player's pocket and bag, as the savers and the start-up flow see them.
class IPlayerInventory {
 public:
  virtual ~IPlayerInventory() = default;
  virtual ItemContainer* PocketContainer() const = 0;
  virtual ItemContainer* BagContainer() const = 0;
  // Adds up to `amount` of the item named `itemName`; `added` tells how many found room.
  virtual void AddItem(std::string_view itemName, int32_t amount, int32_t& added) = 0;
};

// A drag of an item between slots, which a save must end first.
class IItemDrag {
 public:
  virtual ~IItemDrag() = default;
  virtual bool IsDragging() const = 0;
  // Puts the dragged item back where it came from.
  virtual void CancelDrag() = 0;
};

}  // namespace drovanel
