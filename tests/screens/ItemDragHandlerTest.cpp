/*
 * Tests dragging items between slots: where an item ends up, what is refused, and that an
 * interrupted drag puts it back. A table of single drags covers moving, merging, swapping and
 * returning. Separate tests follow for several fingers, the backpack and its bag, a pause in
 * mid-drag, and a drag that finds no room. While a drag runs, the item is in no holder but with
 * the drag handler, so container texts read in between lack it. Most tests send pointer events,
 * and two call the handler directly for situations a finger can't bring about.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/InventoryUIScene.h"
#include "screens/ItemDragHandler.h"
#include "platform/ui/EventData.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

// One item to place before the drag, in the order of the arguments of Put.
struct Given {
  const char* container;
  size_t slot;
  const char* item;
  int32_t count;
};

// One drag by the player's finger and what the containers hold afterwards.
struct DragCase {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  std::vector<Given> given;
  const char* from;
  size_t fromSlot;
  const char* to;  // null: released over nothing
  // Not read when `to` is null; such rows carry 0.
  size_t toSlot;
  const char* pocket;      // the pocket afterwards
  const char* other;       // another container to look at, or null
  // Compared only when `other` is set.
  const char* otherAfter;  // what it holds afterwards
};

// The outcome depends on the target. WaterBottles 3 onto 4 give 7: 5 fill the target and 2 stay at
// the source. Stone 2 onto a full 5 has nothing to merge, so the stacks change places. A swap
// needs both sides to accept: Axe and Knife may trade between Main Tool and pocket, but Stone
// can't enter the Main Tool, so that Axe goes back. Head Equipment refuses Stone in the same way.
const DragCase DRAG_CASES[] = {
    {"MovesIntoAnEmptySlot",
     {{"Pocket", 0, "Stone", 3}},
     "Pocket",
     0,
     "Pocket",
     2,
     "- | - | Stone 3 | -",
     nullptr,
     nullptr},
    {"MergesUpToTheStackSizeAndLeavesTheRest",
     {{"Pocket", 0, "WaterBottle", 3}, {"Pocket", 1, "WaterBottle", 4}},
     "Pocket",
     0,
     "Pocket",
     1,
     "WaterBottle 2 | WaterBottle 5 | - | -",
     nullptr,
     nullptr},
    {"MergesAWholeStack",
     {{"Pocket", 0, "Stone", 2}, {"Pocket", 3, "Stone", 2}},
     "Pocket",
     0,
     "Pocket",
     3,
     "- | - | - | Stone 4",
     nullptr,
     nullptr},
    {"SwapsDifferentItems",
     {{"Pocket", 0, "Axe", 1}, {"Pocket", 1, "Knife", 1}},
     "Pocket",
     0,
     "Pocket",
     1,
     "Knife | Axe | - | -",
     nullptr,
     nullptr},
    {"SwapsWithAFullStackOfTheSameItem",
     {{"Pocket", 0, "Stone", 2}, {"Pocket", 1, "Stone", 5}},
     "Pocket",
     0,
     "Pocket",
     1,
     "Stone 5 | Stone 2 | - | -",
     nullptr,
     nullptr},
    {"ReturnsWhenReleasedOverNothing",
     {{"Pocket", 1, "Stone", 3}},
     "Pocket",
     1,
     nullptr,
     0,
     "- | Stone 3 | - | -",
     nullptr,
     nullptr},
    {"ReturnsWhenTheSlotRefusesTheItem",
     {{"Pocket", 0, "Stone", 3}},
     "Pocket",
     0,
     "Head Equipment",
     0,
     "Stone 3 | - | - | -",
     "Head Equipment",
     "-"},
    {"PutsClothingOn",
     {{"Pocket", 2, "Helmet", 1}},
     "Pocket",
     2,
     "Head Equipment",
     0,
     "- | - | - | -",
     "Head Equipment",
     "Helmet"},
    {"SwapsTheMainToolWithAPocketTool",
     {{"Main Tool", 0, "Axe", 1}, {"Pocket", 0, "Knife", 1}},
     "Main Tool",
     0,
     "Pocket",
     0,
     "Axe | - | - | -",
     "Main Tool",
     "Knife"},
    {"ReturnsWhenTheSourceRefusesTheSwappedItem",
     {{"Main Tool", 0, "Axe", 1}, {"Pocket", 0, "Stone", 2}},
     "Main Tool",
     0,
     "Pocket",
     0,
     "Stone 2 | - | - | -",
     "Main Tool",
     "Axe"},
    {"DroppingOnItsOwnSlotChangesNothing",
     {{"Pocket", 3, "Log", 7}},
     "Pocket",
     3,
     "Pocket",
     3,
     "- | - | - | Log 7",
     nullptr,
     nullptr},
    {"PutsTheBackpackOn",
     {{"Pocket", 1, "Backpack", 1}},
     "Pocket",
     1,
     "Bag Tool",
     0,
     "- | - | - | -",
     "Bag Tool",
     "Backpack"},
};

class DragTest : public ::testing::TestWithParam<DragCase> {};

// Each row gets a scene of its own, so no item is carried over from one drag to the next.
TEST_P(DragTest, EndsWithTheItemInTheRightPlace) {
  const DragCase& c = GetParam();
  testing::InventoryUIScene scene;
  for (const Given& g : c.given) scene.Put(g.container, g.slot, g.item, g.count);
  scene.DragSlot(scene.SlotOf(c.from, c.fromSlot), c.to ? scene.SlotOf(c.to, c.toSlot) : nullptr);
  EXPECT_EQ(scene.Content("Pocket"), c.pocket);
  if (c.other) EXPECT_EQ(scene.Content(c.other), c.otherAfter);
  // Holds for each row, whether the item moved, merged, swapped or went back: the handler must
  // keep nothing in hand.
  EXPECT_FALSE(scene.drag->IsDragging());
  EXPECT_EQ(scene.drag->DraggedItem(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ItemDragHandler, DragTest, ::testing::ValuesIn(DRAG_CASES),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

class ItemDragHandlerTest : public ::testing::Test {
 protected:
  testing::InventoryUIScene scene;

  void WearBackpack() {
    scene.Put("Bag Tool", 0, "Backpack");
    // A failed ASSERT leaves only this helper and not the calling test, which would go on without
    // the backpack.
    ASSERT_TRUE(RpgData::IsWearingBackPack().Get());
  }
  // A drag started with the finger, held over `start + (20, 0)`.
  void BeginDrag(const Slot* from) {
    const Vector2 start = scene.Center(from);
    scene.events->PointerDown(start);
    scene.events->PointerMove(start + Vector2(20, 0));
  }
};

TEST_F(ItemDragHandlerTest, WhileDraggingTheItemBelongsToNoHolderAndALookAlikeFollowsThePointer) {
  scene.Put("Pocket", 0, "Stone", 3);
  BeginDrag(scene.SlotOf("Pocket", 0));
  ASSERT_TRUE(scene.drag->IsDragging());
  // The Stones are in no holder now, and the screen's count leaves them out.
  EXPECT_EQ(scene.inventory->GetItemCount("Stone"), 0);
  RectTransform* look = scene.drag->DraggedItemRect();
  ASSERT_NE(look, nullptr);
  const Vector2 before = look->PivotScreenPosition();
  // The drag stands at 20 to the right of the center, so this move to (120, -40) shifts the
  // look-alike by 100 and -40. Only the difference is checked, which leaves open where on the item
  // the finger holds it.
  scene.events->PointerMove(scene.Center(scene.SlotOf("Pocket", 0)) + Vector2(120, -40));
  EXPECT_NEAR(look->PivotScreenPosition().x - before.x, 100, 0.01f);
  EXPECT_NEAR(look->PivotScreenPosition().y - before.y, -40, 0.01f);
  scene.events->PointerUp(scene.Center(scene.SlotOf("Pocket", 2)));
  EXPECT_EQ(scene.Content("Pocket"), "- | - | Stone 3 | -");
  // The look-alike has one step after the release to disappear.
  scene.world.Step();
  EXPECT_EQ(scene.drag->DraggedItemRect(), nullptr);
}

TEST_F(ItemDragHandlerTest, ASecondFingerOnTheSameSlotDoesNotEndTheDrag) {
  scene.Put("Pocket", 0, "Stone", 3);
  const Vector2 from = scene.Center(scene.SlotOf("Pocket", 0));
  scene.events->TouchDown(0, from);
  scene.events->TouchMove(0, from + Vector2(20, 0));
  ASSERT_TRUE(scene.drag->IsDragging());
  scene.events->TouchDown(1, from);
  scene.events->TouchMove(1, from + Vector2(20, 0));
  // Finger 1 lifts over an empty slot that would accept the Stones. The pocket still reads empty,
  // because finger 0 holds them.
  scene.events->TouchUp(1, scene.Center(scene.SlotOf("Pocket", 2)));
  EXPECT_TRUE(scene.drag->IsDragging());
  EXPECT_EQ(scene.Content("Pocket"), "- | - | - | -");
  scene.events->TouchMove(0, scene.Center(scene.SlotOf("Pocket", 3)));
  scene.events->TouchUp(0, scene.Center(scene.SlotOf("Pocket", 3)));
  EXPECT_EQ(scene.Content("Pocket"), "- | - | - | Stone 3");
}

TEST_F(ItemDragHandlerTest, TakingTheBackpackOffEmptiesTheBagIntoThePocket) {
  WearBackpack();
  scene.Put("Pocket", 0, "Axe");
  scene.Put("Bag", 0, "Stone", 2);
  scene.Put("Bag", 2, "Log", 3);
  scene.DragSlot(scene.SlotOf("Bag Tool", 0), scene.SlotOf("Pocket", 3));
  // The bag's items fill the free slots from the left, and slot 3 is kept for the backpack being
  // dropped there. Stone goes to slot 1 and Log to slot 2.
  EXPECT_EQ(scene.Content("Pocket"), "Axe | Stone 2 | Log 3 | Backpack");
  EXPECT_EQ(scene.Content("Bag"), "- | - | -");
  EXPECT_EQ(scene.Content("Bag Tool"), "-");
  EXPECT_FALSE(RpgData::IsWearingBackPack().Get());
  EXPECT_FALSE(scene.Container("Bag")->Object().ActiveSelf());
}

TEST_F(ItemDragHandlerTest, TheBackpackStaysOnWhileTheBagsContentsWouldNotFit) {
  WearBackpack();
  scene.Put("Pocket", 0, "Axe");
  // Three single Stones would stack into one slot, yet the drop is refused. The rule counts the
  // bag's filled slots and not what stacking could save.
  for (size_t i = 0; i < 3; ++i) scene.Put("Bag", i, "Stone", 1);
  // Two free pocket slots besides the one the backpack would go into: three bag items do not fit.
  scene.DragSlot(scene.SlotOf("Bag Tool", 0), scene.SlotOf("Pocket", 3));
  EXPECT_EQ(scene.Content("Pocket"), "Axe | - | - | -");
  EXPECT_EQ(scene.Content("Bag"), "Stone | Stone | Stone");
  EXPECT_EQ(scene.Content("Bag Tool"), "Backpack");
  EXPECT_TRUE(RpgData::IsWearingBackPack().Get());
  EXPECT_TRUE(scene.Container("Bag")->Object().ActiveSelf());
}

TEST_F(ItemDragHandlerTest, TheBackpackNeverGoesIntoTheBagItCarries) {
  // The bag hides while its backpack is lifted, so a finger can't reach it; the rule holds for a
  // drop onto a bag slot all the same, into an empty slot or onto another backpack there.
  WearBackpack();
  scene.Put("Bag", 1, "Backpack");
  // Slot 0 is empty and slot 1 holds the other backpack. A refused drop leaves everything as it
  // was, so the second pass can use the same scene.
  for (size_t target : {size_t{0}, size_t{1}}) {
    SCOPED_TRACE(target);
    Slot* source = scene.SlotOf("Bag Tool", 0);
    Slot* bagSlot = scene.SlotOf("Bag", target);
    PointerEventData finger(scene.events);
    scene.drag->OnBeginDrag(SlotPointerEvent{&finger, source});
    ASSERT_TRUE(scene.drag->IsDragging());
    PointerEventData release = finger;
    // Names the bag slot as the object under the pointer by hand, since no raycast runs when the
    // handler is called directly.
    release.pointerCurrentRaycast.gameObject = &bagSlot->Object();
    scene.drag->OnEndDrag(SlotPointerEvent{&release, source});
    EXPECT_EQ(scene.Content("Bag Tool"), "Backpack");
    EXPECT_EQ(scene.Content("Bag"), "- | Backpack | -");
    EXPECT_EQ(scene.Content("Pocket"), "- | - | - | -");
    EXPECT_TRUE(RpgData::IsWearingBackPack().Get());
  }
}

TEST_F(ItemDragHandlerTest, SwappingTheBackpackForAnotherFromThePocketKeepsTheBagOn) {
  WearBackpack();
  scene.Put("Pocket", 2, "Backpack");
  scene.Put("Bag", 0, "Stone", 4);
  // Both items read "Backpack" in a container text, so only the item pointers can show that they
  // changed places.
  const auto worn = scene.Holder("Bag Tool", 0).CurrentItem();
  const auto spare = scene.Holder("Pocket", 2).CurrentItem();
  scene.DragSlot(scene.SlotOf("Pocket", 2), scene.SlotOf("Bag Tool", 0));
  EXPECT_EQ(scene.Holder("Bag Tool", 0).CurrentItem(), spare);
  EXPECT_EQ(scene.Holder("Pocket", 2).CurrentItem(), worn);
  // The Stones stay in the bag: a direct swap never leaves the player without a backpack, so
  // nothing is emptied into the pocket.
  EXPECT_EQ(scene.Content("Bag"), "Stone 4 | - | -");
  EXPECT_TRUE(RpgData::IsWearingBackPack().Get());
}

// A pause (or quit) in the middle of a drag: the item is back in a holder before anything is
// saved, in its own slot, or in the first free one when its slot was filled meanwhile.
struct PauseCase {
  const char* name;
  // True puts Stones into the slot that the dragged Logs came from, while they are still in hand.
  bool fillSourceMeanwhile;
  const char* pocket;
};
class PauseInMidDragTest : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseInMidDragTest, SavesTheDraggedItem) {
  testing::InventoryUIScene scene;
  scene.Put("Pocket", 1, "Log", 6);
  const Vector2 start = scene.Center(scene.SlotOf("Pocket", 1));
  scene.events->PointerDown(start);
  scene.events->PointerMove(start + Vector2(40, 0));
  ASSERT_TRUE(scene.drag->IsDragging());
  // Works because the drag has taken the Logs out of the slot, which is empty at this point.
  if (GetParam().fillSourceMeanwhile) scene.Put("Pocket", 1, "Stone", 2);
  // Pausing both ends the drag and writes the save. The return to a holder has to come first, or
  // the saved text would lack the Logs.
  scene.world->SetPaused(true);
  EXPECT_FALSE(scene.drag->IsDragging());
  EXPECT_EQ(scene.Content("Pocket"), GetParam().pocket);
  // Looks for the name with its quotes in the stored text, which proves that the item was saved
  // and not merely put back on screen.
  EXPECT_NE(LocalStorage::GetString("pocket_inventory").find("\"Log\""), std::string::npos)
      << LocalStorage::GetString("pocket_inventory");
  // The finger that was dragging is let go of: lifting it later does nothing more.
  scene.events->PointerUp(scene.Center(scene.SlotOf("Pocket", 3)));
  EXPECT_EQ(scene.Content("Pocket"), GetParam().pocket);
}

// With slot 1 taken by Stone, the search for a free slot starts at the left and finds slot 0, so
// the Logs end up before the Stones.
const PauseCase PAUSE_CASES[] = {
    {"BackIntoItsSlot", false, "- | Log 6 | - | -"},
    {"IntoTheFirstFreeSlotWhenItsOwnWasFilled", true, "Log 6 | Stone 2 | - | -"},
};
INSTANTIATE_TEST_SUITE_P(ItemDragHandler, PauseInMidDragTest, ::testing::ValuesIn(PAUSE_CASES),
                         [](const ::testing::TestParamInfo<PauseCase>& info) { return info.param.name; });

TEST_F(ItemDragHandlerTest, ADragWithNoRoomLeftAnywhereIsReportedAsLost) {
  scene.Put("Main Tool", 0, "Axe");
  // Started without pointer data, so no finger is involved and only CancelDrag ends this drag.
  scene.drag->OnBeginDrag(SlotPointerEvent{nullptr, scene.SlotOf("Main Tool", 0)});
  // The slot it came from takes another tool meanwhile and the pocket fills up.
  scene.Put("Main Tool", 0, "Knife");
  // Four full stacks close the pocket, and without a backpack the bag is no way out either.
  for (size_t i = 0; i < 4; ++i) scene.Put("Pocket", i, "Stone", 5);
  // Set up just before the cancel, so the message it finds comes from there and not from the
  // preparation.
  testing::LogCapture log;
  scene.drag->CancelDrag();
  EXPECT_TRUE(log.Contains(Console::Level::Error, "No room anywhere for 1 x Axe")) << "nothing silently vanishes";
  // The drag ends even though the Axe found no place, so the handler isn't stuck with it.
  EXPECT_FALSE(scene.drag->IsDragging());
}

}  // namespace
}  // namespace drovanel
