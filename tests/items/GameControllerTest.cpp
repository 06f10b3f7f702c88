/*
 * Checks which item database the game controller hands out: the built-in one, or one assigned to
 * it. The inventory must end up with the same object, so the tests compare pointers, not contents.
 */
#include "items/GameController.h"

#include <gtest/gtest.h>

#include "items/TestItems.h"
#include "items/InventoryController.h"
#include "items/ItemDatabase.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

TEST(GameController, LoadsTheBuiltInDatabaseOnFirstUseAndSharesItWithTheInventory) {
  testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  GameController* game = GameController::Instance();
  ASSERT_NE(game, nullptr);
  const ItemDatabase* db = game->ItemDatabase();
  ASSERT_NE(db, nullptr);
  EXPECT_NE(db->FindItemByName("BareHands"), nullptr);
  // The same pointer shows that a second call does not load the database again.
  EXPECT_EQ(game->ItemDatabase(), db);  // kept

  auto& controller = world.Create("Inventory").AddComponent<InventoryController>();
  // The inventory disables itself when it finds no database, and none was assigned to it here.
  EXPECT_TRUE(controller.Enabled());
  EXPECT_EQ(controller.Database(), db);  // one database for the whole game
}

TEST(GameController, AnAssignedDatabaseIsUsedInsteadOfTheBuiltInOne) {
  testing::TestWorld world;
  auto& game = world.Create("Game").AddComponent<GameController>();
  auto db = testing::SmallDatabase();
  // Assigned before the first call to ItemDatabase, so nothing built-in has been handed out yet.
  game.SetItemDatabase(db);
  EXPECT_EQ(GameController::Instance(), &game);
  EXPECT_EQ(game.ItemDatabase(), db.get());
}

}  // namespace
}  // namespace drovanel
