#pragma once
#include <cstdint>

namespace drovanel {

class ItemData;

// A crafting order: the item to make and how many units.
struct CraftData {
  const ItemData* Result = nullptr;
  int32_t Amount = 0;
  bool operator==(const CraftData&) const = default;
};

}  // namespace drovanel
