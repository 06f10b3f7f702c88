#pragma once

namespace drovanel {
class ComponentRegistry;
// Registers the item components scenes may name: the inventory service and its containers, the
// inventory and character screens with their slots, drag handling and character preview, the
// first-start items, and the saved inventories (InventoryStorage).
void RegisterItemComponents(ComponentRegistry& registry);
}  // namespace drovanel
