/*
 * Turns live items and holders into plain records for saving: a holder's record starts with its
 * slot and container, then takes the item's name and count, and last the float properties that
 * TyrAddFloatProperty finds on the item.
 */
#include "items/ItemDtoUtils.h"

#include "items/ItemHolder.h"
#include "items/SavableItem.h"

namespace drovanel::ItemDtoUtils {

SimpleItemDto ToSimpleItemDto(const SavableItem& item) { return SimpleItemDto(item.Name(), item.CurrentInStack()); }

FloatPropertyItemDto ToFloatPropertyItemDto(const SavableItem& item, const std::string& propertyName) {
  float value = 0;
  if (!propertyName.empty())
    if (const auto property = item.FindPropertyValue(propertyName)) value = property->Float().Current();
  return FloatPropertyItemDto(item.Name(), item.CurrentInStack(), propertyName, value);
}

FloatPropertyItemDto ToFloatPropertyItemDto(const SavableItem& item, const std::string& propertyName, float value) {
  return FloatPropertyItemDto(item.Name(), item.CurrentInStack(), propertyName, value);
}

ItemDto CreateFromItemHolder(const ItemHolder& holder) {
  ItemDto dto;
  dto.slotId = holder.SlotId();
  dto.parentContainer = holder.ParentContainerName();
  const SavableItem* item = holder.CurrentItem().get();
  // An empty holder still yields a record with its slot and container; the item fields keep
  // whatever ItemDto starts them with.
  if (!item) return dto;
  dto.itemName = item->Name();
  dto.itemCount = item->CurrentInStack();
  for (const char* name : {"Durability", "Burn Time", "Fuel Time"}) TyrAddFloatProperty(item, dto, name);
  return dto;
}

void TyrAddFloatProperty(const SavableItem* item, ItemDto& dto, const std::string& name) {
  if (!item || !item->Initialized()) return;
  const auto property = item->FindPropertyValue(name);
  if (!property) return;
  // The two lists run in parallel, entry i of one belonging to entry i of the other, so both grow
  // together and a missing property adds to neither.
  dto.propertyNames.push_back(name);
  dto.propertyValues.push_back(property->Float().Current());
}

}  // namespace drovanel::ItemDtoUtils
