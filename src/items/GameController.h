#pragma once
#include <memory>
#include <string_view>

#include "core/SceneSingleton.h"

namespace drovanel {

class ComponentRegistry;
class ItemDatabase;

// The game-wide controller; it gives every system the item database, and has the player's
// belongings saved when the game is paused or closed.
class GameController : public SceneSingleton<GameController> {
 public:
  static constexpr std::string_view TYPE_NAME = "GameController";
  static void Register(ComponentRegistry& registry);

  // The item database: the one assigned, else the built-in one, loaded on first use and kept.
  const drovanel::ItemDatabase* ItemDatabase();
  const std::shared_ptr<const drovanel::ItemDatabase>& ItemDatabasePtr();
  void SetItemDatabase(std::shared_ptr<const drovanel::ItemDatabase> database) { m_ItemDatabase = std::move(database); }

 protected:
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<const drovanel::ItemDatabase> m_ItemDatabase;
};

}  // namespace drovanel
