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

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("name", r.name);
    v("health", r.health);
    v("resistance", r.resistance);
    v("reward", r.reward);
  }

  bool operator==(const MineableDto&) const = default;
};

struct MineableConfigDto {
  std::vector<MineableDto> mineables;

  // First entry named exactly `name` (case-sensitive), or null.
  const MineableDto* GetMineableDto(std::string_view name) const;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("mineables", r.mineables);
  }

  bool operator==(const MineableConfigDto&) const = default;
};

}  // namespace drovanel
