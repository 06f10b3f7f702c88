#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "config/ItemRecords.h"

namespace drovanel {

// One kind of rock, tree or plant: its health and what mining it yields.
struct MineableDto {
  std::string name;
  float health = 0;
  float resistance = 0;
  std::vector<SimpleItemChanceDto> reward;

  bool operator==(const MineableDto&) const = default;
};

struct MineableConfigDto {
  std::vector<MineableDto> mineables;

  // First entry named exactly `name` (case-sensitive), or null.
  const MineableDto* GetMineableDto(std::string_view name) const;
  bool operator==(const MineableConfigDto&) const = default;
};

}  // namespace drovanel
