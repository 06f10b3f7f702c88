/*
 * Collects the player's item holders from pocket and bag, and counts items by name across them.
 * Each call reads the inventory afresh, and the returned pointers share ownership of the holders.
 */
#include "items/CarriedItems.h"

#include "core/IInventoryScreens.h"
#include "core/Services.h"
#include "items/ItemContainer.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"

namespace drovanel {

std::vector<std::shared_ptr<ItemHolder>> CarriedHolders() {
  std::vector<std::shared_ptr<ItemHolder>> out;
  const auto* inventory = LocateService<IPlayerInventory>(true);
  if (!inventory) return out;
  for (const ItemContainer* container : {inventory->PocketContainer(), inventory->BagContainer()}) {
    if (!container) continue;
    // Empty holders are kept, so callers must check for an item themselves.
    for (const auto& holder : container->ItemHolders())
      if (holder) out.push_back(holder);
  }
  return out;
}

int32_t CountCarried(std::string_view itemName) {
  int32_t count = 0;
  // Adds up stack sizes, not holders: stacks of 3 and 5 give 8.
  for (const auto& holder : CarriedHolders())
    if (holder->CurrentItem() && holder->CurrentItem()->Name() == itemName)
      count += holder->CurrentItem()->CurrentInStack();
  return count;
}

}  // namespace drovanel
