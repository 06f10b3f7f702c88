#pragma once
#include <cstdint>

namespace drovanel {

// Which inventory screen is open (there is no value 5).
enum class InventoryState : int32_t {
  Closed = 0,
  Normal = 1,
  Loot = 2,
  Furnace = 3,
  Anvil = 4,
  Campfire = 6,
};

}  // namespace drovanel
