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

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("name", r.name);
    v("maxHealth", r.maxHealth);
    v("resistance", r.resistance);
    v("hitDamage", r.hitDamage);
    v("maxAttackDistance", r.maxAttackDistance);
    v("reward", r.reward);
  }

  bool operator==(const AnimalDto&) const = default;
};

struct AnimalsConfigDto {
  std::vector<AnimalDto> animals;

  // First entry named exactly `name` (case-sensitive), or null.
  const AnimalDto* GetAnimalDto(std::string_view name) const;

  // The JSON members in document order: the reader and the writer visit this one list.
  template <class R, class V>
  static void Members(R& r, V& v) {
    v("animals", r.animals);
  }

  bool operator==(const AnimalsConfigDto&) const = default;
};

}  // namespace drovanel
