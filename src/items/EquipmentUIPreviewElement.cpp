/*
 * Registers the component under its type name and exposes m_itemName to the registry as a field.
 */
#include "items/EquipmentUIPreviewElement.h"

#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

void EquipmentUIPreviewElement::Register(ComponentRegistry& registry) {
  registry.Register<EquipmentUIPreviewElement>("EquipmentUIPreviewElement")
      .Field("m_itemName", &EquipmentUIPreviewElement::m_itemName);
}

}  // namespace drovanel
