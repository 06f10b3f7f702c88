#include "entities/EntityComponents.h"

#include "entities/EntityEventHandler.h"
#include "entities/PlayerEventHandler.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {
void RegisterEntityComponents(ComponentRegistry& registry) {
  registry.Register<EntityEventHandler>("EntityEventHandler");
  registry.Register<PlayerEventHandler>("PlayerEventHandler");
}
}  // namespace drovanel
