#include "items/GameController.h"

#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

void GameController::Register(ComponentRegistry& registry) { registry.Register<GameController>("GameController"); }

const std::shared_ptr<const drovanel::ItemDatabase>& GameController::ItemDatabasePtr() {
  if (!m_ItemDatabase) m_ItemDatabase = ItemDatabaseLoader::BuiltIn();
  return m_ItemDatabase;
}

const drovanel::ItemDatabase* GameController::ItemDatabase() { return ItemDatabasePtr().get(); }

}  // namespace drovanel
