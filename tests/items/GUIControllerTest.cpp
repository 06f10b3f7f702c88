/*
 * Checks how the GUI controller gathers the item containers below its object and finds them by
 * name. The scene supplies four containers, and a lookup returns a pointer to one of them or null.
 */
#include "items/GUIController.h"

#include <gtest/gtest.h>

#include "items/InventoryScene.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

TEST(GUIController, FindsContainersBelowItActiveOrNotByName) {
  testing::InventoryScene scene;
  EXPECT_EQ(GUIController::Find(), scene.gui);
  EXPECT_EQ(scene.gui->Containers().size(), 4u);
  EXPECT_EQ(scene.gui->GetContainer("Chest"), scene.chest);  // its screen is closed
  EXPECT_EQ(scene.gui->GetContainer("Bag"), scene.bag);
  testing::LogCapture log;
  // Differs from "Bag" only in case: the lookup is exact, and a miss gives null and a warning.
  EXPECT_EQ(scene.gui->GetContainer("bag"), nullptr);
  EXPECT_TRUE(log.Contains(Console::Level::Warning, "No container with the name bag found!"));
}

TEST(GUIController, TheFirstOfTwoSameNamedContainersWins) {
  testing::InventoryScene scene;
  GameObject& extra = scene.world.Create("Second Pocket", &scene.gui->Object());
  auto& twin = extra.AddComponent<ItemContainer>();
  twin.SetName("Pocket");
  // Gathers again because the twin was added after the scene was built. Both stay in the list, 4 +
  // 1 = 5, but the lookup stops at the earlier one.
  scene.gui->CollectContainers();
  EXPECT_EQ(scene.gui->Containers().size(), 5u);
  EXPECT_EQ(scene.gui->GetContainer("Pocket"), scene.pocket);
}

}  // namespace
}  // namespace drovanel
