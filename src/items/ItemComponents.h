#pragma once

namespace drovanel {
class ComponentRegistry;
// Registers the item components scenes may name: GameController, GUIController, ItemContainer,
// InventoryController.
void RegisterItemComponents(ComponentRegistry& registry);
}  // namespace drovanel
