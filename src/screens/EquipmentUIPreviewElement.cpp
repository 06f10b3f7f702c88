/*
 * Registers the preview piece as a scene component with its item name as a field, the name the
 * group compares with the worn item's.
 */
#include "screens/EquipmentUIPreviewElement.h"

#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

DROVANEL_COMPONENT(EquipmentUIPreviewElement);
void EquipmentUIPreviewElement::Register(ComponentRegistry& registry) {
  registry.Register<EquipmentUIPreviewElement>("EquipmentUIPreviewElement")
      .Field("m_itemName", &EquipmentUIPreviewElement::m_itemName);
}

}  // namespace drovanel
