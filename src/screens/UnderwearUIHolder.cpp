/*
 * Ties the visibility of the underwear object to the clothing piece shown in the same group. Both
 * overrides let the base class do its part first and then switch only m_Underwear, which may be
 * unassigned.
 */
#include "screens/UnderwearUIHolder.h"

#include "items/ItemData.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

DROVANEL_COMPONENT(UnderwearUIHolder);
void UnderwearUIHolder::Register(ComponentRegistry& registry) {
  auto type = registry.Register<UnderwearUIHolder>("UnderwearUIHolder");
  AddHolderFields(type);
  type.Field("m_Underwear", &UnderwearUIHolder::m_Underwear);
}

// With no item or no item data, the piece counts as not covering and the underwear stays visible.
void UnderwearUIHolder::EnableActivePiece(const ItemHolder& holder, EquipmentUIPreviewElement& piece) {
  EquipmentUIHolder::EnableActivePiece(holder, piece);
  const SavableItem* item = holder.CurrentItem().get();
  const bool covers = item && item->ItemData() && item->ItemData()->HasProperty("Disable Underwear");
  if (GameObject* underwear = m_Underwear.Get()) underwear->SetActive(!covers);
}

// Undoes whatever the last piece hid, without asking which piece it was.
void UnderwearUIHolder::DisableActivePiece() {
  EquipmentUIHolder::DisableActivePiece();
  if (GameObject* underwear = m_Underwear.Get()) underwear->SetActive(true);
}

}  // namespace drovanel
