#include "hud/HudComponents.h"

#include "hud/DamageGUI.h"
#include "hud/MessageDisplayer.h"
#include "hud/StatsMessageController.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {
void RegisterHudComponents(ComponentRegistry& registry) {
  MessageDisplayer::Register(registry);
  StatsMessageController::Register(registry);
  DamageGUI::Register(registry);
}
}  // namespace drovanel
