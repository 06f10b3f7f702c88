// Loot containers: the starting items are rolled once, saved contents come back into the slots
// they name (or the first free one when the slot is not theirs to take), creature rewards fill
// the first slots, and taking moves the item objects themselves.
#include "world/LootObject.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/ItemRecords.h"
#include "platform/math/Random.h"
#include "testkit/LogCapture.h"
#include "world/LootItem.h"
#include "world/LootScene.h"

namespace drovanel {
namespace {

using testing::LootScene;

// Checks how a LootObject fills its slots, saves them, gives them up and disappears once empty.
// Chest sets the capacity, runs the test's preparation and then steps one frame, which is when
// starting items or restored records go into the slots. Rec builds such a saved record, and
// LootScene::Content turns the holders into one string, so a single comparison covers items,
// counts and positions. Items placed after Chest returns go straight into the holders. Expected
// amounts rest on the LootScene pocket of three slots and on Stone stacking to 5.
ItemDto Rec(std::string name, int32_t count, int32_t slot) {
  ItemDto dto;
  dto.itemName = std::move(name);
  dto.itemCount = count;
  dto.slotId = slot;
  return dto;
}

class LootObjectTest : public ::testing::Test {
 protected:
  // A chest of `capacity` slots, set up by `prepare` before its first frame, after that frame.
  template <class Prepare>
  LootObject& Chest(int32_t capacity, Prepare prepare) {
    GameObject& object = scene.world.Create("Chest");
    LootObject& chest = object.AddComponent<LootObject>();
    chest.m_Capacity = capacity;
    // Has to come before the step, since starting items and restored records are taken up on the
    // first frame.
    prepare(chest);
    scene.world.Step();
    return chest;
  }
  LootObject& Chest(int32_t capacity = 8) {
    return Chest(capacity, [](LootObject&) {});
  }

  LootScene scene;
};

TEST(LootItemTest, AnAmountRangeExcludesItsUpperBoundUnlessBothAreEqual) {
  Random random(3);
  const LootItem twoToFive{"Stone", 1, 2, 5};
  std::set<int32_t> seen;
  // With 300 draws from a fixed seed each of 2, 3 and 4 turns up, while a single 5 would break the
  // equality below.
  for (int i = 0; i < 300; ++i) seen.insert(twoToFive.RollAmount(random));
  EXPECT_EQ(seen, (std::set<int32_t>{2, 3, 4}));
  const LootItem exactlyThree{"Stone", 1, 3, 3};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(exactlyThree.RollAmount(random), 3);
  // The factor scales the drawn number, rounded up: 3 x 1.5 = 4.5 gives 5.
  EXPECT_EQ(exactlyThree.RollAmount(random, 1.5f), 5);
  EXPECT_EQ(exactlyThree.RollAmount(random, 0), 0);
}

TEST_F(LootObjectTest, AnEntryAddsWhatFitsAndSaysHowMany) {
  const LootItem lots{"Stone", 1, 20, 20};
  // Starts at -1 so that a call which leaves the out parameter alone cannot pass. The second call
  // likewise has to overwrite the 15 with 0.
  int32_t added = -1;
  lots.AddToInventory(*scene.inventory, added, 1, GameRandom());
  EXPECT_EQ(added, 15) << "three slots of five";
  EXPECT_EQ(scene.Pocket(), "Stone 5 | Stone 5 | Stone 5");
  const LootItem none{"Stone", 1, 0, 0};
  none.AddToInventory(*scene.inventory, added, 1, GameRandom());
  EXPECT_EQ(added, 0);
}

TEST_F(LootObjectTest, TheStartingItemsAreRolledOnceOnTheFirstFrame) {
  LootObject& chest = Chest(4, [](LootObject& c) {
    c.m_InitialItems = {{false, "Stone", 3}, {true, "", 1}, {false, "NoSuchItem", 1}};
  });
  // Slot 1 holds a random item, so only the seven characters of "Stone 3" can be compared.
  EXPECT_EQ(LootScene::Content(chest.ItemHolders()).substr(0, 7), "Stone 3");
  ASSERT_TRUE(chest.ItemHolders()[1]->HasItem()) << "a random item always exists in the database";
  EXPECT_FALSE(chest.ItemHolders()[2]->HasItem()) << "an unknown name leaves its slot empty";
  const auto first = chest.ItemHolders()[0]->CurrentItem();
  // The division below is between integers: an item that stacks to 5 gives 5 / 10 + 1 = 1.
  const auto random = chest.ItemHolders()[1]->CurrentItem();
  // The random stack: a tenth of the stack size, plus one.
  EXPECT_EQ(random->CurrentInStack(), random->ItemData()->StackSize() / 10 + 1);

  scene.world.Step(10);
  // The holders are compared by item pointer, so a second roll that happened to produce an equal
  // item would still fail.
  chest.InitSlots();
  EXPECT_EQ(chest.ItemHolders()[0]->CurrentItem(), first) << "not rolled again";
  EXPECT_EQ(chest.ItemHolders()[1]->CurrentItem(), random);
}

// Saved contents of an eight-slot box and where each record ends up.
struct RestoreCase {
  // Also becomes the test's name suffix through the generator below, so it must be unique and made
  // of letters, digits or underscores.
  const char* what;
  std::vector<ItemDto> records;
  const char* content;
  // Records that could not go into the slot they name, whether moved elsewhere or dropped.
  size_t warnings;
};

// WithParamInterface is used instead of TestWithParam because LootObjectTest already derives from
// ::testing::Test, and a second Test base would be ambiguous.
class LootRestoreTest : public LootObjectTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(LootRestoreTest, EachRecordLandsInItsSlotOrTheFirstFreeOne) {
  testing::LogCapture log;
  LootObject& chest = Chest(8, [](LootObject& c) {
    c.m_InitialItems = {{false, "Meat", 1}};  // not rolled: saved contents win
    c.SetRestoredItems(GetParam().records);
  });
  EXPECT_EQ(LootScene::Content(chest.ItemHolders()), GetParam().content);
  EXPECT_EQ(log.Count(Console::Level::Warning), GetParam().warnings);
}

// Valid slots run from 0 to 7. In NegativeSlot the Axe falls back to slot 0; in BeyondCapacity
// slot 8 is out of range and slot 0 is occupied, so it takes slot 1. In SlotTaken the earlier
// record keeps slot 2 and the later one moves to 0. An unknown item is dropped and its slot stays
// empty.
INSTANTIATE_TEST_SUITE_P(
    Slots, LootRestoreTest,
    ::testing::Values(
        RestoreCase{"FirstAndLast", {Rec("Stone", 2, 0), Rec("Axe", 1, 7)}, "Stone 2 | - | - | - | - | - | - | Axe", 0},
        RestoreCase{"NegativeSlot", {Rec("Stone", 1, 3), Rec("Axe", 1, -1)}, "Axe | - | - | Stone | - | - | - | -", 1},
        RestoreCase{
            "BeyondCapacity", {Rec("Stone", 4, 0), Rec("Axe", 1, 8)}, "Stone 4 | Axe | - | - | - | - | - | -", 1},
        RestoreCase{"SlotTaken", {Rec("Stone", 1, 2), Rec("Axe", 1, 2)}, "Axe | - | Stone | - | - | - | - | -", 1},
        RestoreCase{"UnknownItem", {Rec("Gold", 1, 0), Rec("Stone", 3, 1)}, "- | Stone 3 | - | - | - | - | - | -", 1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LootObjectTest, ARecordForAFullContainerIsDroppedWithAWarningAndTheRestStays) {
  testing::LogCapture log;
  LootObject& chest = Chest(2, [](LootObject& c) {
    // Slot 5 does not exist in a chest of two, and the first two records leave no free slot to
    // fall back to.
    c.SetRestoredItems({Rec("Stone", 1, 0), Rec("Stone", 2, 1), Rec("Axe", 1, 5)});
  });
  EXPECT_EQ(LootScene::Content(chest.ItemHolders()), "Stone | Stone 2");
  EXPECT_EQ(log.Count(Console::Level::Warning), 1);
}

TEST_F(LootObjectTest, SavedDurabilityComesBackAndIsSavedAgain) {
  ItemDto axe = Rec("Axe", 1, 1);
  axe.propertyNames = {"Durability"};
  // Differs from the Axe's full durability of 10, so a freshly made axe would be noticed.
  axe.propertyValues = {3.5f};
  LootObject& chest = Chest(3, [&](LootObject& c) { c.SetRestoredItems({axe}); });
  ASSERT_TRUE(chest.ItemHolders()[1]->HasItem());
  EXPECT_FLOAT_EQ(LootScene::Durability(*chest.ItemHolders()[1]->CurrentItem()), 3.5f);
  const std::vector<ItemDto> stored = chest.GetStoredItems();
  // Empty slots produce no record, so the position survives only through slotId.
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].slotId, 1);
  EXPECT_EQ(stored[0].propertyValues, std::vector<float>{3.5f});
}

TEST_F(LootObjectTest, CreatureRewardsFillOnlyTheFirstSlotsAndFailedRollsLeaveThemEmpty) {
  LootObject& chest = Chest(3);
  chest.m_InitialItems = {{false, "Meat", 1}};
  chest.ItemHolders()[0]->SetItem(scene.Item("Meat"));
  // The Meat in slot 0 is replaced. The Axe with chance 0 leaves slot 1 empty instead of letting
  // the next reward move up, and the fourth reward is certain to win but has no slot.
  chest.Init({{"Stone", 1, 1.f}, {"Axe", 1, 0.f}, {"Stone", 1, 1.f}, {"Axe", 1, 1.f}});
  EXPECT_EQ(LootScene::Content(chest.ItemHolders()), "Stone | - | Stone");
}

TEST_F(LootObjectTest, TakeAllMovesTheItemObjectsSoDurabilityIsKept) {
  LootObject& chest = Chest(4);
  auto axe = scene.Item("Axe");
  LootScene::SetDurability(*axe, 4);
  chest.ItemHolders()[1]->SetItem(axe);
  chest.ItemHolders()[3]->SetItem(scene.Item("Stone", 3));
  // The result counts units, not slots: one axe and three stones make 4.
  EXPECT_EQ(chest.TakeAll(*scene.inventory), 4);
  EXPECT_EQ(scene.Pocket(), "Axe | Stone 3 | -");
  EXPECT_EQ(scene.pocket->ItemHolders()[0]->CurrentItem(), axe) << "the very axe, not a fresh copy";
  EXPECT_FLOAT_EQ(LootScene::Durability(*axe), 4);
  EXPECT_FALSE(chest.HasAnyItem());
}

TEST_F(LootObjectTest, WhatDoesNotFitStaysInTheContainer) {
  scene.pocket->ItemHolders()[0]->SetItem(scene.Item("Stone", 4));
  scene.pocket->ItemHolders()[1]->SetItem(scene.Item("Axe"));
  LootObject& chest = Chest(3);
  chest.ItemHolders()[0]->SetItem(scene.Item("Axe"));
  chest.ItemHolders()[1]->SetItem(scene.Item("Stone", 3));
  chest.ItemHolders()[2]->SetItem(scene.Item("Axe"));
  // One axe and one stone are moved, which makes 2.
  EXPECT_EQ(chest.TakeAll(*scene.inventory), 2);
  // The first axe takes the free slot; one stone tops up the stack; the rest stays.
  EXPECT_EQ(scene.Pocket(), "Stone 5 | Axe | Axe");
  EXPECT_EQ(LootScene::Content(chest.ItemHolders()), "- | Stone 2 | Axe");
  // The pocket is full by now, so a single take moves nothing and must leave the stack of 2 as it
  // was.
  EXPECT_EQ(chest.TakeItem(1, *scene.inventory), 0);
  EXPECT_EQ(LootScene::Content(chest.ItemHolders()), "- | Stone 2 | Axe");
}

TEST_F(LootObjectTest, AnEmptiedChestGoesAfterItsTimerAndOneWithAnItemLeftStays) {
  LootObject& chest = Chest(2, [](LootObject& c) { c.m_InitialItems = {{false, "Stone", 1}, {false, "Axe", 1}}; });
  chest.m_destroyOnEmpty = &chest.Object();
  chest.m_DestroyTimer = 1;
  // Tells whether the object still exists. The chest reference must not be used once the object is
  // destroyed.
  const Ref<GameObject> object(&chest.Object());
  chest.TakeItem(0, *scene.inventory);
  chest.CheckLoot();
  // At 60 steps a second this is two seconds, twice the timer, so a countdown started with an item
  // left would have run out.
  scene.world.Step(120);
  ASSERT_TRUE(object.Get()) << "one item left";
  EXPECT_TRUE(chest.Enabled());

  chest.TakeItem(1, *scene.inventory);
  chest.CheckLoot();
  // The chest is disabled at once; only the removal of its object waits for the timer.
  EXPECT_FALSE(chest.Enabled());
  scene.world.Step(30);  // half a second
  EXPECT_TRUE(object.Get());
  // 30 + 40 = 70 steps, past the 60 that make up the one-second timer.
  scene.world.Step(40);
  EXPECT_FALSE(object.Get());
}

}  // namespace
}  // namespace drovanel
