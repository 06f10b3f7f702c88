#include "app/GameComponents.h"

#include "app/start/StartComponents.h"
#include "entities/EntityComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PlatformComponents.h"

namespace drovanel {
void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterPlatformComponents(registry);
  RegisterStartComponents(registry);
  RegisterEntityComponents(registry);
}
}  // namespace drovanel
