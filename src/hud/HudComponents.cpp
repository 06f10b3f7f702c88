/*
 * Gathers the HUD component types' own Register calls behind one function, so a single call makes
 * them all available to scene data under their registered names.
 */
#include "hud/HudComponents.h"

#include "hud/DamageGUI.h"
#include "hud/MessageDisplayer.h"
#include "hud/PauseScreen.h"
#include "hud/StatsMessageController.h"
#include "hud/VitalsBar.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {
void RegisterHudComponents(ComponentRegistry& registry) {
  MessageDisplayer::Register(registry);
  StatsMessageController::Register(registry);
  DamageGUI::Register(registry);
  PauseScreen::Register(registry);
  VitalsBar::Register(registry);
}
}  // namespace drovanel
