#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "items/ItemProperty.h"

namespace drovanel {

class ItemData;
class ItemHolder;

// The stacking rules every container follows, over a list of holders in slot order (empty
// entries are passed over).
namespace CollectionUtils {

using Slots = std::span<const std::shared_ptr<ItemHolder>>;

// The single-holder add: `holder.TryAddItem` unless `amount` is 0.
void AddItem(const ItemData& itemData, int32_t amount, ItemHolder& holder,
             const ItemProperty::ValueList* customPropertyValues = nullptr);

// Walks the slots once, in order, giving each what it takes of the units still to place (a
// stack of the same item tops up, an empty slot starts a stack, another item takes nothing) and
// stops when all are placed. An empty slot before a partial stack is filled first. Units that
// do not fit stay with the caller; `added` tells how many were placed.
void AddItem(const ItemData& itemData, int32_t amount, Slots slots, int32_t& added,
             const ItemProperty::ValueList* customPropertyValues = nullptr);

// Whether some single slot takes all `amount` units (see ItemHolder::CanAddItem: an empty slot,
// or a stack of the item that `amount` leaves strictly below the stack size).
bool CanAddItem(const ItemData& itemData, int32_t amount, Slots slots);

// Takes up to `amount` units of the item named `itemName`, draining earlier slots first.
void RemoveItems(std::string_view itemName, int32_t amount, Slots slots, int32_t& removed);

// Units of items named `itemName` / with definition id `itemId` over the slots.
int32_t GetItemCount(std::string_view itemName, Slots slots);
int32_t GetItemCountById(int32_t itemId, Slots slots);

}  // namespace CollectionUtils
}  // namespace drovanel
