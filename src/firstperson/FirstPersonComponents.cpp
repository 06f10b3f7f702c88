#include "firstperson/FirstPersonComponents.h"

#include "firstperson/PlayerInputBridge.h"

#include "firstperson/CCDrivenController.h"
#include "firstperson/MouseLook.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {
void RegisterFirstPersonComponents(ComponentRegistry& registry) {
  PlayerInputBridge::Register(registry);
  CCDrivenController::Register(registry);
  MouseLook::Register(registry);
}
}  // namespace drovanel
