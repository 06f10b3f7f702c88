#pragma once
#include "entities/EntityEventHandler.h"

namespace drovanel {

// A creature's event hub: the entity channels (health, damage requests, death and respawn).
class AIEventHandler : public EntityEventHandler {
 public:
  AIEventHandler() = default;
  ~AIEventHandler() override;
};

}  // namespace drovanel
