#pragma once
#include "entities/EntityVitals.h"

namespace drovanel {

struct AnimalDto;

// A creature's vitals, set up from its configuration entry.
class AnimalVitals : public EntityVitals {
 public:
  static void Register(ComponentRegistry& registry);

  // "maxHealth" and "resistance" of the entry: the creature starts at full health.
  void Init(const AnimalDto& dto);
};

}  // namespace drovanel
