/*
 * Places a stack in the player's slots in two passes over the same containers: the first tops up
 * slots with the same item, the second fills empty ones. `remaining` runs through both, and what
 * it has lost from `count` is the answer.
 */
#include "world/ItemTransfer.h"

#include <algorithm>
#include <vector>

#include "core/IInventoryScreens.h"
#include "items/ItemContainer.h"
#include "items/ItemHolder.h"
#include "items/PlayerInventory.h"
#include "items/SavableItem.h"

namespace drovanel {

int32_t GiveItemToPlayer(IPlayerInventory& inventory, const std::shared_ptr<SavableItem>& item) {
  if (!item || !item->ItemData() || item->CurrentInStack() <= 0) return 0;
  const PlayerInventory rules(inventory.PocketContainer(), inventory.BagContainer());
  std::vector<const ItemContainer*> containers;
  if (rules.Pocket()) containers.push_back(rules.Pocket());
  if (rules.Bag() && rules.IsWearingBackpack()) containers.push_back(rules.Bag());

  const ItemData& data = *item->ItemData();
  const int32_t count = item->CurrentInStack();
  int32_t remaining = count;
  for (const ItemContainer* container : containers)
    for (const auto& holder : container->ItemHolders()) {
      // A slot holding this very object is skipped, or the stack would be topped up from itself.
      if (remaining <= 0 || !holder->HasItem() || holder->CurrentItem() == item) continue;
      int32_t added = 0;
      if (holder->CurrentItem()->Id() == data.Id()) holder->TryAddItem(data, remaining, added);
      remaining -= added;
    }
  for (const ItemContainer* container : containers)
    for (const auto& holder : container->ItemHolders()) {
      if (remaining <= 0 || holder->HasItem()) continue;
      // A stack size below 1 counts as 1. With 25 left and stacks of 10, two empty slots can take
      // 10 each as new stacks, and the object itself moves into the third with 5.
      if (remaining <= std::max(data.StackSize(), 1)) {
        // The rest fits one slot: the object itself moves.
        item->SetCurrentInStack(remaining);
        holder->SetItem(item);
        remaining = 0;
      } else {
        int32_t added = 0;
        holder->TryAddItem(data, remaining, added, &item->CurrentPropertyValues());
        remaining -= added;
      }
    }
  // Once everything is placed the count is left alone, since the object may already sit in a slot.
  if (remaining > 0 && remaining != count) item->SetCurrentInStack(remaining);
  return count - remaining;
}

}  // namespace drovanel
