#pragma once
#include <string>
#include <string_view>

#include "config/ItemRecords.h"

namespace drovanel {

class ItemHolder;
class SavableItem;

// Saved-item records made from live items (the records themselves know nothing of items).
namespace ItemDtoUtils {

// The item's name and current count.
SimpleItemDto ToSimpleItemDto(const SavableItem& item);
// The item's name and count with one float property: its current value when `propertyName` is
// not empty and the item has it, else 0.
FloatPropertyItemDto ToFloatPropertyItemDto(const SavableItem& item, const std::string& propertyName);
FloatPropertyItemDto ToFloatPropertyItemDto(const SavableItem& item, const std::string& propertyName, float value);
// The holder's slot index and container name and, when it holds an item, its name, count and
// the current float values of "Durability", "Burn Time" and "Fuel Time" (those it has, in that
// order).
ItemDto CreateFromItemHolder(const ItemHolder& holder);
// Appends `name` and the item's current float value of it, when the item exists and has it.
void TyrAddFloatProperty(const SavableItem* item, ItemDto& dto, const std::string& name);

}  // namespace ItemDtoUtils
}  // namespace drovanel
