#pragma once
#include <cstdint>
#include <memory>

namespace drovanel {

class IPlayerInventory;
class SavableItem;

// Gives `item` to the player by the inventory's rules (the pocket, then the bag while a backpack
// is worn): stacks of the same item are topped up first, then the item object itself goes into
// the first empty slot, so its live values (durability, burn time) travel with it. Answers how
// many units were placed; the units that found no room stay in `item` (its count is lowered).
int32_t GiveItemToPlayer(IPlayerInventory& inventory, const std::shared_ptr<SavableItem>& item);

}  // namespace drovanel
