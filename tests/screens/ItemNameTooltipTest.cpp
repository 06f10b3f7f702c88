#include "screens/ItemNameTooltip.h"

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "screens/InventoryUIScene.h"

namespace drovanel {
namespace {

// The inventory test screens with a tooltip on the canvas, as the inventory screen's template
// has one: a panel with a label, hidden until the pointer rests on an item.
class ItemNameTooltipTest : public ::testing::Test {
 protected:
  ItemNameTooltipTest() {
    GameObject& root = scene.world.Create("ItemTooltip", &scene.canvas->Object());
    root.AddComponent<RectTransform>();
    GameObject& panel = scene.world.Create("Panel", &root);
    panel.AddComponent<RectTransform>();
    label = &panel.AddComponent<Label>();
    tooltip = &root.AddComponent<ItemNameTooltip>();
    tooltip->m_Panel = &panel;
    tooltip->m_Label = label;
    this->panel = &panel;
    scene.world.Step();
  }
  void PointAt(const Slot* slot) {
    scene.events->PointerMove(scene.Center(slot));
    scene.world.Step();
  }

  testing::InventoryUIScene scene;
  ItemNameTooltip* tooltip = nullptr;
  GameObject* panel = nullptr;
  Label* label = nullptr;
};

TEST_F(ItemNameTooltipTest, ShowsTheNameOfTheItemUnderThePointerAndHidesOverNothing) {
  EXPECT_FALSE(panel->ActiveSelf());
  scene.Put("Pocket", 0, "Stone", 3);
  scene.Put("Pocket", 1, "WaterBottle", 2);

  PointAt(scene.SlotOf("Pocket", 0));
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(label->Text(), "Stone");
  // The name in the player's language where the terms have one.
  PointAt(scene.SlotOf("Pocket", 1));
  EXPECT_EQ(label->Text(), "Bottle of Water");
  // An empty slot and empty space show nothing.
  PointAt(scene.SlotOf("Pocket", 2));
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(tooltip->Shown(), "");
  PointAt(scene.SlotOf("Pocket", 1));
  scene.events->PointerMove(Vector2(1270, 700));
  scene.world.Step();
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(ItemNameTooltipTest, FollowsThePointerAndStaysHiddenWhileAnItemIsDragged) {
  scene.Put("Pocket", 0, "Stone", 3);
  const Slot* slot = scene.SlotOf("Pocket", 0);
  PointAt(slot);
  const Vector2 pointer = scene.Center(slot);
  const Vector2 at = panel->GetComponent<RectTransform>()->PivotScreenPosition();
  EXPECT_NEAR(at.x, pointer.x + tooltip->m_Offset.x, 0.5f);
  EXPECT_NEAR(at.y, pointer.y + tooltip->m_Offset.y, 0.5f);

  scene.events->PointerDown(pointer);
  scene.events->PointerMove(pointer + Vector2(20, 0));
  scene.world.Step();
  ASSERT_TRUE(scene.drag->IsDragging());
  EXPECT_FALSE(panel->ActiveSelf());
  scene.events->PointerUp(pointer + Vector2(20, 0));
}

}  // namespace
}  // namespace drovanel
