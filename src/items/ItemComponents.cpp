#include "items/ItemComponents.h"

#include "items/GUIController.h"
#include "items/GameController.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"

namespace drovanel {
void RegisterItemComponents(ComponentRegistry& registry) {
  GameController::Register(registry);
  GUIController::Register(registry);
  ItemContainer::Register(registry);
  InventoryController::Register(registry);
}
}  // namespace drovanel
