/*
 * Passes one ComponentRegistry through the static Register method of the item components, so that
 * a caller needs a single function for them. No state is kept here: what is registered goes into
 * the registry the caller hands in, and each component describes its own name and fields, as
 * ItemContainer::Register does.
 */
#include "items/ItemComponents.h"

#include "items/BackpackUIHolder.h"
#include "items/CharacterEquipment.h"
#include "items/CharacterEquipmentHandler.h"
#include "items/CharacterUIController.h"
#include "items/DurabilityBar.h"
#include "items/EquipmentUIHolder.h"
#include "items/EquipmentUIPreviewElement.h"
#include "items/GUIController.h"
#include "items/GameController.h"
#include "items/InventoryController.h"
#include "items/InventoryInputHandler.h"
#include "items/InventoryUIController.h"
#include "items/ItemContainer.h"
#include "items/ItemDragHandler.h"
#include "items/Slot.h"
#include "items/SlotView.h"
#include "items/StartConfigController.h"
#include "items/UnderwearUIHolder.h"
#include "storage/InventoryStorage.h"

namespace drovanel {
// A new item component needs its own line here, or this call leaves it out. The calls run in the
// order written.
void RegisterItemComponents(ComponentRegistry& registry) {
  GameController::Register(registry);
  GUIController::Register(registry);
  ItemContainer::Register(registry);
  InventoryController::Register(registry);
  InventoryInputHandler::Register(registry);
  InventoryUIController::Register(registry);
  SlotView::Register(registry);
  Slot::Register(registry);
  DurabilityBar::Register(registry);
  ItemDragHandler::Register(registry);
  CharacterUIController::Register(registry);
  CharacterEquipment::Register(registry);
  CharacterEquipmentHandler::Register(registry);
  EquipmentUIHolder::Register(registry);
  BackpackUIHolder::Register(registry);
  UnderwearUIHolder::Register(registry);
  EquipmentUIPreviewElement::Register(registry);
  StartConfigController::Register(registry);
  InventoryStorage::Register(registry);
}
}  // namespace drovanel
