#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/ItemRecords.h"

namespace drovanel {

// One kind of creature: health, attack and loot.
struct AnimalDto {
  std::string name;
  int32_t maxHealth = 0;
  float resistance = 0;
  float hitDamage = 0;          // damage of one attack
  float maxAttackDistance = 0;  // metres
  std::vector<SimpleItemChanceDto> reward;

  bool operator==(const AnimalDto&) const = default;
};

struct AnimalsConfigDto {
  std::vector<AnimalDto> animals;

  // First entry named exactly `name` (case-sensitive), or null.
  const AnimalDto* GetAnimalDto(std::string_view name) const;
  bool operator==(const AnimalsConfigDto&) const = default;
};

}  // namespace drovanel
