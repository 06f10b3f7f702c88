/*
 * Turns the pause and inventory buttons into state changes on the InventoryController, once per
 * frame, after checking that the game runs and the player lives.
 */
#include "screens/InventoryInputHandler.h"

#include "entities/PlayerEventHandler.h"
#include "items/InventoryController.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

DROVANEL_COMPONENT(InventoryInputHandler);
void InventoryInputHandler::Register(ComponentRegistry& registry) {
  registry.Register<InventoryInputHandler>("InventoryInputHandler");
}

void InventoryInputHandler::Update() {
  if (GetWorld().GetClock().TimeScale() == 0) return;
  // Only a player who is present and has no health left blocks the keys; with no player found,
  // they still work.
  if (const PlayerEventHandler* player = Player(); player && player->Health.Current() <= 0) return;
  InventoryController* inventory = InventoryController::Instance();
  if (!inventory) return;
  const InputSystem& input = InputSystem::Of(GetWorld());
  if (input.GetButtonDown("Pause")) {
    if (!inventory->IsClosed()) inventory->SetState.Try(InventoryState::Closed);
    // Returning even when nothing was open is what gives the pause key precedence over the
    // inventory key.
    return;
  }
  if (input.GetButtonDown("Inventory"))
    inventory->SetState.Try(inventory->IsClosed() ? InventoryState::Normal : InventoryState::Closed);
}

}  // namespace drovanel
