/*
 * Exercises a single inventory slot inside a full inventory scene: what it draws for its holder's
 * item, which items it accepts, and its consume, scaling, drag copy and tooltip behaviour. Most
 * tests change the holder through the scene and then read the slot's widgets, so they also prove
 * that the change reaches the slot without an explicit refresh. The fixture's slot is slot 1 of
 * "Pocket"; other slots are looked up where a test needs them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/InventoryUIScene.h"
#include "items/DurabilityBar.h"
#include "items/Slot.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace drovanel {
namespace {

class SlotTest : public ::testing::Test {
 protected:
  // Must stay declared before slot, whose initializer already uses the scene.
  testing::InventoryUIScene scene;
  Slot* slot = scene.SlotOf("Pocket", 1);
};

TEST_F(SlotTest, ShowsIconCountAndDurabilityOfWhatItsHolderHolds) {
  ASSERT_NE(slot, nullptr);
  // Each row changes the holder; the slot must redraw by itself.
  struct Row {
    const char* item;
    int32_t count;
    float durability;  // < 0: leave the default
    bool icon;
    const char* countText;  // null: count hidden
    bool bar;
    float fill;
  };
  const Row rows[] = {
      {nullptr, 0, -1, false, nullptr, false, 0}, {"Stone", 1, -1, true, nullptr, false, 0},
      {"Stone", 4, -1, true, "x4", false, 0},     {"Axe", 1, 5, true, nullptr, true, 0.5f},
      {"Axe", 1, 10, true, nullptr, true, 1.f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item ? row.item : "empty");
    // Emptying the holder first keeps the previous row's stack out of this one, and is the whole
    // setup for the row without an item.
    scene.Holder("Pocket", 1).SetItem(nullptr);
    if (row.item) scene.Put("Pocket", 1, row.item, row.count);
    // A row without an item must keep durability negative, because this branch dereferences
    // CurrentItem(). With 5 of 10 the bar is expected at 0.5; at 10 of 10 it is still shown,
    // filled to 1.
    if (row.durability >= 0) {
      auto value = slot->CurrentItem()->GetPropertyValue("Durability");
      value->SetValue(ItemProperty::Type::Float, ItemProperty::Float(row.durability, 10));
    }
    EXPECT_EQ(slot->ItemIcon()->Enabled(), row.icon);
    if (row.icon)
      EXPECT_EQ(slot->ItemIcon()->Sprite(), "icons/" + slot->CurrentItem()->ItemData()->Category() + "/" + row.item);
    EXPECT_EQ(slot->StackDisplayer()->Enabled(), row.countText != nullptr);
    if (row.countText) EXPECT_EQ(slot->StackDisplayer()->Text(), row.countText);
    EXPECT_EQ(slot->DurabilityBar()->Active(), row.bar);
    if (row.bar) EXPECT_FLOAT_EQ(slot->DurabilityBar()->Durability(), row.fill);
  }
}

TEST_F(SlotTest, TellsItsHolderWhereItIsAndRelaysItsRedraws) {
  const ItemHolder& holder = scene.Holder("Pocket", 2);
  EXPECT_EQ(holder.ParentContainerName(), "Pocket");
  EXPECT_EQ(holder.SlotId(), 2);
  std::vector<int32_t> redrawn;
  scene.Container("Pocket")->Slot_Refreshed.AddListener([&](const Ref<Slot>& s) { redrawn.push_back(s->Id()); });
  scene.Put("Pocket", 2, "Stone", 2);
  // Guards the back() below. Only the last redraw is pinned, so one put may refresh the slot more
  // than once.
  ASSERT_FALSE(redrawn.empty());
  EXPECT_EQ(redrawn.back(), 2);
}

TEST_F(SlotTest, AcceptsItemsByCategoryAndProperties) {
  struct Row {
    std::vector<std::string> categories, properties;
    const char* item;
    bool allowed;
  };
  // An empty list restricts nothing, as the first row shows. Several categories are alternatives:
  // the Knife passes "Tools" or "Weapons" while the Helmet fails both.
  const Row rows[] = {
      {{}, {}, "Stone", true},
      {{"Tools", "Weapons"}, {}, "Knife", true},
      {{"Tools", "Weapons"}, {}, "Helmet", false},
      {{}, {"Durability"}, "Axe", true},
      {{}, {"Durability"}, "Stone", false},
      {{"Furniture"}, {"Durability", "Is Placeable"}, "Torch", true},
      {{"Tools"}, {"Durability"}, "Torch", false},
  };
  for (const Row& row : rows) {
    // Both lists are set for each row, even when empty, so that no restriction survives from the
    // row before.
    slot->SetRequiredCategories(row.categories);
    slot->SetRequiredProperties(row.properties);
    SavableItem item(*scene.db->FindItemByName(row.item), 1);
    EXPECT_EQ(slot->AllowsItem(item), row.allowed) << row.item;
  }
}

TEST_F(SlotTest, ConsumingADrinkSaysSoAndGivesItsBottleBack) {
  scene.Put("Pocket", 1, "WaterBottle", 2);
  // One call uses one drink of the stack of two, hence a single EmptyBottle. The message carries a
  // display name, not the database name "WaterBottle".
  slot->Consume();
  ASSERT_NE(slot->ConsumeText(), nullptr);
  EXPECT_TRUE(slot->ConsumeText()->Object().ActiveSelf());
  EXPECT_EQ(slot->ConsumeText()->Text(), "Used Bottle of Water");
  EXPECT_EQ(scene.inventory->GetItemCount("EmptyBottle"), 1);
}

TEST_F(SlotTest, TheEquipmentContainersRestrictTheirSlots) {
  SavableItem helmet(*scene.db->FindItemByName("Helmet"), 1);
  SavableItem knife(*scene.db->FindItemByName("Knife"), 1);
  EXPECT_TRUE(scene.SlotOf("Head Equipment", 0)->AllowsItem(helmet));
  EXPECT_FALSE(scene.SlotOf("Head Equipment", 0)->AllowsItem(knife));
  EXPECT_TRUE(scene.SlotOf("Main Tool", 0)->AllowsItem(knife));
  EXPECT_TRUE(scene.SlotOf("Pocket", 0)->AllowsItem(helmet));
}

TEST_F(SlotTest, ScaleAnimationReachesItsTargetWhenTheTimeIsUp) {
  // Growing from 1 to 2 in 0.5 s takes 30 steps of 1/60 s, about 0.033 per step, so the 0.05
  // tolerance below allows for one step of offset.
  slot->SetScale(Vector3(2), 0.5f);
  scene.world.Step(15);  // 0.25 s: half way at a constant speed
  EXPECT_NEAR(slot->GetTransform().LocalScale().x, 1.5f, 0.05f);
  slot->SetScale(Vector3(0.5f), 0.1f);  // replaces the running one
  // Twelve steps are 0.2 s, twice the new duration. The exact match shows that the scale lands on
  // its target and that the replaced animation no longer pulls it towards 2.
  scene.world.Step(12);
  EXPECT_FLOAT_EQ(slot->GetTransform().LocalScale().x, 0.5f);
}

TEST_F(SlotTest, TheDragLookAlikeShowsTheItemWithoutFrameAndLetsThePointerThrough) {
  scene.Put("Pocket", 1, "Stone", 3);
  SavableItem stones(*scene.db->FindItemByName("Stone"), 3);
  RectTransform* look = slot->GetDragTemplate(stones, 0.75f);
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->GetCanvas(), scene.canvas);
  const Transform* frame = look->GetTransform().Find("Frame");
  // The frame may be either removed or merely switched off in the copy; both count as frameless.
  EXPECT_TRUE(frame == nullptr || !frame->Object().ActiveSelf());
  const CanvasGroup* group = look->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->Alpha(), 0.75f);
  EXPECT_FALSE(group->BlocksRaycasts());
  EXPECT_EQ(look->GetComponent<Slot>()->StackDisplayer()->Text(), "x3");
  EXPECT_FALSE(look->GetComponent<Slot>()->Enabled());
  const Vector2 center = scene.Center(slot);
  EXPECT_NEAR(look->ScreenRect().Center().x, center.x, 0.01f);
  EXPECT_NEAR(look->ScreenRect().Center().y, center.y, 0.01f);
  // Under the look-alike the pointer still finds the slot itself.
  GameObject* hit = scene.events->Raycast(center).gameObject.Get();
  ASSERT_NE(hit, nullptr);
  // The ray may hit a child graphic of the slot, so the slot is searched for upwards from the hit
  // object.
  EXPECT_EQ(hit->GetComponentInParent<Slot>(), slot);
}

TEST_F(SlotTest, TheTooltipHearsPressesWithTheItemAndClosesOnRelease) {
  scene.Put("Pocket", 1, "Stone", 3);
  std::vector<std::string> heard;
  // The action is static and outlives this test, while the listener writes to a local vector; it
  // has to be removed before the vector goes out of scope. An event without an item means the
  // tooltip closes.
  const ListenerId id = Slot::OnPointerDownAction.AddListener(
      [&](const Slot::TooltipEvent& e) { heard.push_back(e.Item ? e.Item->Name() : "close"); });
  scene.Tap(slot);
  Slot::OnPointerDownAction.RemoveListener(id);
  EXPECT_EQ(heard, (std::vector<std::string>{"Stone", "close"}));
}

}  // namespace
}  // namespace drovanel
