/*
 * Registers the start-up components in the registry passed in: five types do it through their own
 * Register, while RoutineLauncher is registered here directly by name, with no fields bound.
 */
#include "app/start/StartComponents.h"

#include "app/start/IntroPassThrough.h"
#include "app/start/LoadSceneController.h"
#include "app/start/RoutineLauncher.h"
#include "app/start/StartupBehaviours.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {
void RegisterStartComponents(ComponentRegistry& registry) {
  LoadSceneController::Register(registry);
  IntroPassThrough::Register(registry);
  AppModelInit::Register(registry);
  RunInBg::Register(registry);
  DisableAtStart::Register(registry);
  registry.Register<RoutineLauncher>("RoutineLauncher");
}
}  // namespace drovanel
