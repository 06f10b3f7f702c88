#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "config/ItemRecords.h"

namespace drovanel {

// An item pack opened from the inbox: common items always, rarer tiers by chance (0..1).
struct PackDto {
  std::string Name;
  std::vector<SimpleItemDto> commonItems;
  std::vector<SimpleItemDto> rareItems;
  std::vector<SimpleItemDto> veryRareItems;
  std::vector<SimpleItemDto> extremelyRareItems;
  float rareChance = 0;
  float veryRareChance = 0;
  float extremelyRareChance = 0;

  bool operator==(const PackDto&) const = default;
};

struct PackConfigDto {
  std::vector<PackDto> packs;

  bool IsPack(std::string_view name) const;
  // First pack whose Name equals `name` exactly; null (and an error logged) when there is none.
  const PackDto* GetPack(std::string_view name) const;
  bool operator==(const PackConfigDto&) const = default;
};

}  // namespace drovanel
