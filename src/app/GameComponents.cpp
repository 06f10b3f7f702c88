/*
 * Fills a component registry by passing it in turn to the registration functions for platform,
 * start, entity, item, HUD, first-person and targeting components. A new group of components needs
 * its own call here before scenes can name them.
 */
#include "app/GameComponents.h"

#include "app/start/StartComponents.h"
#include "entities/EntityComponents.h"
#include "firstperson/FirstPersonComponents.h"
#include "firstperson/TargetingComponents.h"
#include "hud/HudComponents.h"
#include "items/ItemComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PlatformComponents.h"

namespace drovanel {
void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterPlatformComponents(registry);
  RegisterStartComponents(registry);
  RegisterEntityComponents(registry);
  RegisterItemComponents(registry);
  RegisterHudComponents(registry);
  RegisterFirstPersonComponents(registry);
  RegisterTargetingComponents(registry);
}
}  // namespace drovanel
