/*
 * Makes the hubs, vitals, player parts and ragdoll known to the registry under the names scene
 * data uses. The two hubs are registered directly, with no fields bound; the other types receive
 * the registry through their own static Register, where a class can bind fields that are not
 * public.
 */
#include "entities/EntityComponents.h"

#include "entities/AnimalVitals.h"
#include "entities/EntityEventHandler.h"
#include "entities/EntityVitals.h"
#include "entities/GameOverUIController.h"
#include "entities/GenericVitals.h"
#include "entities/PlayerDeathHandler.h"
#include "entities/PlayerEventHandler.h"
#include "entities/PlayerStats.h"
#include "entities/PlayerVitals.h"
#include "entities/Ragdoll.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {
void RegisterEntityComponents(ComponentRegistry& registry) {
  registry.Register<EntityEventHandler>("EntityEventHandler");
  registry.Register<PlayerEventHandler>("PlayerEventHandler");
  GenericVitals::Register(registry);
  EntityVitals::Register(registry);
  AnimalVitals::Register(registry);
  PlayerVitals::Register(registry);
  PlayerStats::Register(registry);
  PlayerDeathHandler::Register(registry);
  GameOverUIController::Register(registry);
  Ragdoll::Register(registry);
}
}  // namespace drovanel
