/*
 * Passes one registry on to three component types, so that a caller needs none of their headers.
 */
#include "firstperson/TargetingComponents.h"

#include "firstperson/FootstepPlayer.h"
#include "firstperson/RaycastManager.h"
#include "firstperson/SurfaceIdentity.h"

namespace drovanel {
void RegisterTargetingComponents(ComponentRegistry& registry) {
  RaycastManager::Register(registry);
  SurfaceIdentity::Register(registry);
  FootstepPlayer::Register(registry);
}
}  // namespace drovanel
