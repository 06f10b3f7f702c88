#pragma once
#include <vector>

#include "config/ItemRecords.h"

namespace drovanel {

// What a new player finds in the inventory.
struct StartConfigDto {
  std::vector<SimpleItemDto> startItems;

  bool operator==(const StartConfigDto&) const = default;
};

}  // namespace drovanel
