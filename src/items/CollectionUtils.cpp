/*
 * Spreads units of one item over a list of holders, takes them out again, and counts them. The
 * functions keep no state of their own: the changes happen in the holders, and the out-parameters
 * tell the caller how much was really moved. Adding and removing go from the first slot to the
 * last and end early once the amount is met, while counting visits every slot.
 */
#include "items/CollectionUtils.h"

#include <algorithm>
#include <cstdint>

#include "items/ItemData.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"

namespace drovanel::CollectionUtils {

void AddItem(const ItemData& itemData, int32_t amount, ItemHolder& holder,
             const ItemProperty::ValueList* customPropertyValues) {
  if (amount != 0) holder.TryAddItem(itemData, amount, customPropertyValues);
}

void AddItem(const ItemData& itemData, int32_t amount, Slots slots, int32_t& added,
             const ItemProperty::ValueList* customPropertyValues) {
  added = 0;
  int32_t remaining = amount;
  for (const auto& holder : slots) {
    if (remaining <= 0) break;
    if (!holder) continue;
    // A slot holding another item takes nothing; skipping it here saves a call per slot.
    if (const SavableItem* item = holder->CurrentItem().get(); item && item->Id() != itemData.Id()) continue;
    int32_t n = 0;
    holder->TryAddItem(itemData, remaining, n, customPropertyValues);
    // The units placed and the units left add up to `amount` after each slot: 10 units over slots
    // taking 4 and then 6 leave 6, then 0.
    remaining -= n;
    added += n;
  }
}

// Amounts are not summed over slots: 6 units that would fit only as 3 and 3 give false here,
// although AddItem would place them.
bool CanAddItem(const ItemData& itemData, int32_t amount, Slots slots) {
  for (const auto& holder : slots)
    if (holder && holder->CanAddItem(itemData, amount)) return true;
  return false;
}

void RemoveItems(std::string_view itemName, int32_t amount, Slots slots, int32_t& removed) {
  removed = 0;
  for (const auto& holder : slots) {
    if (removed >= amount) break;
    if (!holder || !holder->HasItem() || holder->CurrentItem()->Name() != itemName) continue;
    int32_t n = 0;
    // Asks only for what is still missing: for 5 units from stacks of 3 and 4, the calls ask for 5
    // and then 2.
    holder->RemoveFromStack(amount - removed, n);
    removed += n;
  }
}

int32_t GetItemCount(std::string_view itemName, Slots slots) {
  // Summed in 64 bits so that many large stacks cannot overflow before the total is capped at
  // INT32_MAX.
  int64_t count = 0;
  for (const auto& holder : slots)
    if (holder && holder->HasItem() && holder->CurrentItem()->Name() == itemName)
      count += holder->CurrentItem()->CurrentInStack();
  return static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
}

int32_t GetItemCountById(int32_t itemId, Slots slots) {
  int64_t count = 0;
  for (const auto& holder : slots)
    if (holder && holder->HasItem() && holder->CurrentItem()->Id() == itemId)
      count += holder->CurrentItem()->CurrentInStack();
  return static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
}

}  // namespace drovanel::CollectionUtils
