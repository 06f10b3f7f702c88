/*
 * Passes one registry in turn to the Register functions of the input handler, the character-driven
 * controller and the mouse look.
 */
#include "firstperson/FirstPersonComponents.h"

#include "firstperson/CCDrivenController.h"
#include "firstperson/MouseLook.h"
#include "firstperson/PlayerInputHandler.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {
void RegisterFirstPersonComponents(ComponentRegistry& registry) {
  PlayerInputHandler::Register(registry);
  CCDrivenController::Register(registry);
  MouseLook::Register(registry);
}
}  // namespace drovanel
