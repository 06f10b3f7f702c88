/*
 * Hands a new player the configured starting items a single time, guarded by the stored first-time
 * flag. A routine begun in Start calls GiveStartItems at the end of the frame; that checks the
 * flag, the two screens and the configured list, then looks up the entries one by one. The last
 * entry is offered to the hand and the others go to the inventory. The flag is cleared once the
 * list has been gone through or found empty, but not when a screen is missing.
 */
#include "game/StartConfigController.h"

#include <memory>

#include "app/AppModel.h"
#include "core/ContainerNames.h"
#include "core/log/ClassLogger.h"
#include "platform/scene/ComponentCatalog.h"
#include "screens/CharacterUIController.h"
#include "items/GameController.h"
#include "items/InventoryController.h"
#include "screens/InventoryUIController.h"
#include "items/ItemDatabase.h"
#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "items/SavableItem.h"
#include "items/Slot.h"
#include "platform/scene/ComponentRegistry.h"
#include "storage/RpgData.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(StartConfigControllerLog, "StartConfigController");

// Prefers the inventory's database and falls back to the game's. It may answer null, in which case
// Checked leaves out every entry.
const ItemDatabase* Database() {
  if (const InventoryController* inventory = InventoryController::Instance(); inventory && inventory->Database())
    return inventory->Database();
  GameController* game = GameController::Instance();
  return game ? game->ItemDatabase() : nullptr;
}

}  // namespace

DROVANEL_COMPONENT(StartConfigController);
void StartConfigController::Register(ComponentRegistry& registry) {
  registry.Register<StartConfigController>("StartConfigController");
}

void StartConfigController::Start() { StartRoutine(C_GiveStartItems()); }

Routine StartConfigController::C_GiveStartItems() {
  // The screens are looked up through static accessors, so the wait gives the rest of the scene
  // this frame to set them up.
  co_await EndOfFrame();
  GiveStartItems();
}

bool StartConfigController::GiveStartItems() {
  if (!RpgData::IsFirstTime()) return false;
  InventoryUIController* inventory = InventoryUIController::I();
  CharacterUIController* character = CharacterUIController::I();
  if (!inventory || !character) {
    // Nothing is handed out and the flag stays: the next start tries again.
    StartConfigControllerLog().Err(
        "The starting items wait for the next start: the game scene has no inventory or character screen");
    return false;
  }
  StartConfigControllerLog().Info("Init first time items");
  const std::vector<SimpleItemDto>& items = AppModel::GameState().startConfig.startItems;
  if (items.empty()) {
    // A downloaded document may have no starting items: then there is nothing to hand out.
    StartConfigControllerLog().Err("The configuration lists no \"startItems\"; nothing is handed out");
    // Cleared here too, or an empty list would be reported again at each start.
    RpgData::SetIsFirstTime(false);
    return false;
  }
  const ItemDatabase* database = Database();
  for (size_t i = 0; i < items.size(); ++i) {
    const ItemData* data = Checked(database, items[i], i);
    if (!data) continue;
    // Only the last position is tried in the hand: of three entries, 0 and 1 go straight to the
    // inventory and 2 reaches GiveToHand. If Checked rejects the last one, no earlier entry takes
    // its place.
    if (i + 1 < items.size() || !GiveToHand(*character, *data, items[i].itemCount))
      GiveToInventory(*inventory, items[i].itemName, items[i].itemCount);
  }
  // Cleared even if entries were left out or found no room, so a later start can't hand out the
  // rest a second time.
  RpgData::SetIsFirstTime(false);
  return true;
}

// Answers null, with one error logged, for an unknown name or a count below 1; the caller then
// skips just that entry. `index` counts from 0 and serves the message only.
const ItemData* StartConfigController::Checked(const ItemDatabase* database, const SimpleItemDto& entry, size_t index) {
  const ItemData* data = database ? database->FindItemByName(entry.itemName) : nullptr;
  if (!data) {
    StartConfigControllerLog().ErrF("The starting item [{0}] \"{1}\" is not in the item database; it is left out",
                                    index, entry.itemName);
    return nullptr;
  }
  if (entry.itemCount < 1) {
    StartConfigControllerLog().ErrF("The starting item [{0}] \"{1}\" has the count {2}; it is left out", index,
                                    entry.itemName, entry.itemCount);
    return nullptr;
  }
  return data;
}

// False means nothing has been given yet, so the caller can send the full count to the inventory.
// True means the whole count has been dealt with here, including what the hand's stack did not
// hold.
bool StartConfigController::GiveToHand(CharacterUIController& character, const ItemData& data, int32_t count) {
  // The hand takes what its slot takes: anything else would be saved there and refused at the next start.
  const InventoryController* inventory = InventoryController::Instance();
  const ItemContainer* hand = inventory ? inventory->FindCollection(ContainerNames::MAIN_TOOL) : nullptr;
  auto item = std::make_shared<SavableItem>(data, count);
  // When no hand container is found, the category check is skipped and the item goes to the hand.
  if (hand && !Slot::Allows(*item, hand->RequiredCategories(), hand->RequiredProperties())) {
    StartConfigControllerLog().InfoF("The last starting item \"{0}\" is not a tool; it goes to the inventory",
                                     data.Name());
    return false;
  }
  character.UpdateMainTool(item, true);
  // The stack may hold less than was asked for: with a count of 5 and 1 in the stack, the other 4
  // go to the inventory.
  if (const int32_t rest = count - item->CurrentInStack(); rest > 0) {
    if (InventoryUIController* screen = InventoryUIController::I()) GiveToInventory(*screen, data.Name(), rest);
  }
  return true;
}

// `added` is filled in by AddItem. What finds no room is logged and not kept for later.
void StartConfigController::GiveToInventory(InventoryUIController& inventory, const std::string& name, int32_t count) {
  int32_t added = 0;
  inventory.AddItem(name, count, added);
  if (added < count)
    StartConfigControllerLog().ErrF("Only {0} of {1} x {2} found room in the inventory", added, count, name);
}

}  // namespace drovanel
