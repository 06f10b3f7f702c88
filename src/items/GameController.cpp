#include "items/GameController.h"

#include "core/Services.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "items/InventoryStorage.h"

namespace drovanel {

DROVANEL_COMPONENT(GameController);
void GameController::Register(ComponentRegistry& registry) { registry.Register<GameController>("GameController"); }

const std::shared_ptr<const drovanel::ItemDatabase>& GameController::ItemDatabasePtr() {
  if (!m_ItemDatabase) m_ItemDatabase = ItemDatabaseLoader::BuiltIn();
  return m_ItemDatabase;
}

const drovanel::ItemDatabase* GameController::ItemDatabase() { return ItemDatabasePtr().get(); }

void GameController::OnApplicationPause(bool paused) {
  if (!paused) return;
  if (InventoryStorage* storage = InventoryStorage::I()) storage->Save();
}

void GameController::OnApplicationQuit() {
  if (InventoryStorage* storage = InventoryStorage::I()) storage->Save();
}

void GameController::OnDestroy() {
  // A handle kept past this world could otherwise name a component of the next one.
  GetWorld().Services().Withdraw<GameController>(this);
}

}  // namespace drovanel
