#include "game/StartConfigController.h"

#include <memory>

#include "app/AppModel.h"
#include "core/log/ClassLogger.h"
#include "platform/scene/ComponentCatalog.h"
#include "screens/CharacterUIController.h"
#include "items/GameController.h"
#include "items/InventoryController.h"
#include "screens/InventoryUIController.h"
#include "items/ItemDatabase.h"
#include "items/SavableItem.h"
#include "platform/scene/ComponentRegistry.h"
#include "storage/RpgData.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER("StartConfigController");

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
  co_await EndOfFrame();
  GiveStartItems();
}

bool StartConfigController::GiveStartItems() {
  if (!RpgData::IsFirstTime()) return false;
  InventoryUIController* inventory = InventoryUIController::I();
  CharacterUIController* character = CharacterUIController::I();
  if (!inventory || !character) {
    // Nothing is handed out and the flag stays: the next start tries again.
    Logger().Err("The starting items wait for the next start: the game scene has no inventory or character screen");
    return false;
  }
  Logger().Info("Init first time items");
  const std::vector<SimpleItemDto>& items = AppModel::GameState().startConfig.startItems;
  if (items.empty()) {
    // A downloaded document may have no starting items: then there is nothing to hand out.
    Logger().Err("The configuration lists no \"startItems\"; nothing is handed out");
    RpgData::SetIsFirstTime(false);
    return false;
  }
  for (size_t i = 0; i + 1 < items.size(); ++i) {
    int32_t added = 0;
    inventory->AddItem(items[i].itemName, items[i].itemCount, added);
    if (added < items[i].itemCount)
      Logger().ErrF("Only {0} of {1} x {2} found room in the inventory", added, items[i].itemCount, items[i].itemName);
  }
  const SimpleItemDto& last = items.back();
  const ItemDatabase* database = Database();
  const ItemData* tool = database ? database->FindItemByName(last.itemName) : nullptr;
  if (tool)
    character->UpdateMainTool(std::make_shared<SavableItem>(*tool, last.itemCount), true);
  else
    Logger().ErrF("The last starting item \"{0}\" is not in the item database; nothing goes to the main tool",
                  last.itemName);
  RpgData::SetIsFirstTime(false);
  return true;
}

}  // namespace drovanel
