/*
 * Sends crafting orders through the inventory service to a workbench's queue and follows what
 * happens to the workbench's container. An accepted order takes its inputs from the container at
 * once; stepping the world then counts the active element down, and finished units go back into
 * the same container. Cancelling an element returns the inputs of the units not yet made. Because
 * inputs and products share one container, the tests can check nearly everything by counting items
 * there.
 */
#include "items/CraftingQueue.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>

#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/QueueElement.h"
#include "items/TestItems.h"
#include "platform/scene/World.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel::testing {
namespace {

// Plank: 1 log each, 4 s. Rope: 2 fibres, 1 s. Glue: no time at all.
std::shared_ptr<const ItemDatabase> QueueDatabase() {
  return DatabaseFrom(R"({"categories": [
    {"name": "Resources", "items": [
      {"name": "Log", "stackSize": 20}, {"name": "Fibre", "stackSize": 20},
      {"name": "Plank", "stackSize": 20, "isCraftable": true, "recipe": {"duration": 4, "requiredItems": [{"name": "Log", "amount": 1}]}},
      {"name": "Rope", "stackSize": 20, "isCraftable": true, "recipe": {"duration": 1, "requiredItems": [{"name": "Fibre", "amount": 2}]}},
      {"name": "Glue", "stackSize": 20, "isCraftable": true, "recipe": {"duration": 0, "requiredItems": [{"name": "Fibre", "amount": 1}]}}]}]})");
}

// A workbench's queue: its container (6 slots) and the queue laid out in the game's queue
// element template, the inventory service taking the orders.
class CraftingQueueTest : public ::testing::Test {
 protected:
  CraftingQueueTest() {
    world->BeginBuild();
    GameObject& station = world.Create("Workbench");
    container = &station.AddComponent<ItemContainer>();
    container->SetName("Workbench");
    queue = &station.AddComponent<CraftingQueue>();
    // The container and, further down, the database are assigned before EndBuild, so both links
    // are in place when the build is completed.
    queue->SetInventory(container);
    controller = &world.Create("Inventory").AddComponent<InventoryController>();
    controller->SetDatabase(db);
    world->EndBuild(world->Objects());
    // The slots have to exist before the 10 logs and 10 fibres below can be stored. The refund and
    // payment figures in the tests all start from those tens.
    container->Setup(InventoryController::CreateListOfHolders(6));
    container->TryAddItem("Log", 10);
    container->TryAddItem("Fibre", 10);
    world.Step();
  }

  // Returns whether the order was taken. It goes through the controller's CraftItem, as the queue
  // is what answers there, so a refusal by the queue comes back as false.
  bool Order(const std::string& name, int32_t amount) {
    return controller->CraftItem.Try(CraftData{db->FindItemByName(name), amount});
  }
  int32_t Count(const std::string& name) const { return container->GetItemCount(name); }
  // Frames of a quarter second: exact in binary, so the count-downs land on whole seconds.
  void Seconds(float seconds) { world.Step(static_cast<int>(std::lround(seconds * 4)), 0.25f); }

  TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  std::shared_ptr<const ItemDatabase> db = QueueDatabase();
  ItemContainer* container = nullptr;
  CraftingQueue* queue = nullptr;
  InventoryController* controller = nullptr;
};

TEST_F(CraftingQueueTest, TakesTheInputsOfEveryUnitAtOnceAndDeliversOneUnitPerDuration) {
  ASSERT_TRUE(Order("Plank", 3));
  // All three logs are paid up front, 10 - 3 = 7, before any plank is made.
  EXPECT_EQ(Count("Log"), 7);
  EXPECT_EQ(Count("Plank"), 0);
  // 15 frames of a quarter second, one short of the 4 s a plank takes; the single frame after it
  // must deliver.
  Seconds(3.75f);
  EXPECT_EQ(Count("Plank"), 0);
  Seconds(0.25f);
  EXPECT_EQ(Count("Plank"), 1);
  Seconds(3.75f);
  EXPECT_EQ(Count("Plank"), 1);
  Seconds(0.25f);
  EXPECT_EQ(Count("Plank"), 2);
  Seconds(4);
  EXPECT_EQ(Count("Plank"), 3);
  EXPECT_EQ(queue->ActiveElement(), nullptr);
}

TEST_F(CraftingQueueTest, CancellingAfterTheFirstUnitRefundsTheOthersIncludingTheOneInProgress) {
  ASSERT_TRUE(Order("Plank", 3));
  Seconds(6);  // one made, the second half way
  ASSERT_EQ(Count("Plank"), 1);
  QueueElement* element = queue->ActiveElement();
  ASSERT_NE(element, nullptr);
  element->CancelCrafting();
  // Of the 7 logs left after ordering, 2 come back: one for the untouched third unit and one for
  // the second, refunded in full although half its time had run.
  EXPECT_EQ(Count("Log"), 9);
  // Time enough for two more planks, so a cancelled order that kept running would show up here.
  Seconds(8);
  EXPECT_EQ(Count("Plank"), 1);
  EXPECT_EQ(queue->ActiveElement(), nullptr);
}

TEST_F(CraftingQueueTest, OrdersRunInTheOrderTheyWerePlaced) {
  ASSERT_TRUE(Order("Rope", 1));
  ASSERT_TRUE(Order("Plank", 1));
  ASSERT_TRUE(Order("Glue", 1));
  // Rope is already active and so is not among the waiting. New orders join at the front and the
  // next to run is taken from the back.
  ASSERT_EQ(queue->Waiting().size(), 2u);
  EXPECT_EQ(queue->Waiting().back()->Result()->Name(), "Plank");  // next to run
  // 1.1 s rounds to 4 frames, exactly the 1 s that Rope needs; Plank's 4 s start after it.
  Seconds(1.1f);
  EXPECT_EQ(Count("Rope"), 1);
  EXPECT_EQ(Count("Plank"), 0);
  EXPECT_EQ(Count("Glue"), 0);
  Seconds(4);
  EXPECT_EQ(Count("Plank"), 1);
  // Rounds to a single frame, which is enough for Glue as it takes no time.
  Seconds(0.2f);
  EXPECT_EQ(Count("Glue"), 1);
}

TEST_F(CraftingQueueTest, ANinthOrderIsRefusedWhileEightAreActiveAndAcceptedOnceOneIsDone) {
  // One runs and seven wait. The 2 logs left could pay for a ninth, so it is the limit on orders
  // that refuses it, not the price.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(Order("Plank", 1)) << i;
  EXPECT_FALSE(Order("Plank", 1));
  EXPECT_EQ(Count("Log"), 2);  // the refused order took nothing
  Seconds(4.1f);
  EXPECT_TRUE(Order("Plank", 1));
}

TEST_F(CraftingQueueTest, CancellingAWaitingOrderRefundsAllOfItAndLeavesTheRunningOne) {
  ASSERT_TRUE(Order("Plank", 1));
  ASSERT_TRUE(Order("Rope", 2));
  // Two ropes at 2 fibres each: 10 - 4 = 6.
  EXPECT_EQ(Count("Fibre"), 6);
  // The refund and the removal from the waiting list are checked without stepping, so both must
  // happen within this call.
  queue->Waiting().front()->CancelCrafting();
  EXPECT_EQ(Count("Fibre"), 10);
  EXPECT_TRUE(queue->Waiting().empty());
  Seconds(4.1f);
  EXPECT_EQ(Count("Plank"), 1);
  EXPECT_EQ(Count("Rope"), 0);
}

TEST_F(CraftingQueueTest, AnOrderTheContainerCannotPayForIsRefusedAndTakesNothing) {
  // Five ropes could be paid for, but the order is refused whole, not cut down to what the
  // container can cover.
  EXPECT_FALSE(Order("Rope", 6));  // 12 fibres, 10 held
  EXPECT_EQ(Count("Fibre"), 10);
  EXPECT_EQ(queue->ActiveElement(), nullptr);
}

TEST_F(CraftingQueueTest, ARecipeWithoutDurationDeliversEveryUnitInTheFirstCountingFrame) {
  ASSERT_TRUE(Order("Glue", 4));
  // One frame has to deliver all four; a queue that finished at most one unit per frame would show
  // 1.
  world.Step();
  EXPECT_EQ(Count("Glue"), 4);
}

TEST(CraftingQueueSetupTest, WithoutItsContainerTheQueueSaysSoAndTakesNoOrders) {
  // Created ahead of the world so that it also hears what is logged while the workbench is being
  // built.
  LogCapture log;
  TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  world->BeginBuild();
  world.Create("Workbench").AddComponent<CraftingQueue>();
  auto& controller = world.Create("Inventory").AddComponent<InventoryController>();
  controller.SetDatabase(QueueDatabase());
  world->EndBuild(world->Objects());
  world.Step();
  EXPECT_TRUE(log.Contains("The inventory is not assigned as a reference in the inspector!"));
  // The queue did not sign up to answer orders, so the controller has nobody to hand one to.
  EXPECT_FALSE(controller.CraftItem.HasTryer());
}

}  // namespace
}  // namespace drovanel::testing
