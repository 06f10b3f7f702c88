/*
 * Checks how vertical and horizontal layout groups divide their room among children and place
 * them. The fixture builds a list of three rows whose LayoutElement components state preferred and
 * minimum heights; a test adjusts these or the group, calls Tick to run the layout and reads the
 * screen rectangles. The cases cover enough room, spare room, too little room, children that keep
 * their own width, and reversed order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/LayoutElement.h"
#include "platform/ui/LinearLayoutGroup.h"
#include "platform/ui/UiFixture.h"

namespace drovanel {
namespace {

using testing::UiFixture;

// A 200 x 300 list at the screen's origin, padding 10 left and right and 20 on top, spacing 5,
// with three rows preferring 30, 40 and 50 units of height (each at least 10).
class LinearLayoutGroupTest : public UiFixture {
 protected:
  LinearLayoutGroupTest() : list(Place("List", nullptr, 0, 0, 200, 300)) {
    group = &list.AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 10, 20, 0});
    group->SetSpacing(5);
    for (float height : {30.f, 40.f, 50.f}) {
      // The 1 x 1 size is a mere starting value, so a row that the group fails to size shows up at
      // once.
      GameObject& row = Panel("Row" + std::to_string(rows.size()), &list, 0, 0, 1, 1);
      LayoutElement& le = row.AddComponent<LayoutElement>();
      le.SetPreferredHeight(height);
      le.SetMinHeight(10);
      rows.push_back(&row);
    }
  }
  Rect RowRect(size_t i) { return rows[i]->GetComponent<RectTransform>()->ScreenRect(); }
  LayoutElement& Element(size_t i) { return *rows[i]->GetComponent<LayoutElement>(); }

  GameObject& list;
  VerticalLayoutGroup* group = nullptr;
  std::vector<GameObject*> rows;
};

TEST_F(LinearLayoutGroupTest, RowsStackFromTheTopAtTheirPreferredHeights) {
  world.Tick(1 / 60.f);
  // Tops at 280, 245 and 200; the width fills the room inside the padding.
  EXPECT_EQ(RowRect(0), (Rect{10, 250, 180, 30}));
  EXPECT_EQ(RowRect(1), (Rect{10, 205, 180, 40}));
  EXPECT_EQ(RowRect(2), (Rect{10, 150, 180, 50}));
}

TEST_F(LinearLayoutGroupTest, FlexibleRowsShareTheRoomLeft) {
  // 280 of room, 130 preferred with the gaps: 150 left, shared 1 : 2.
  Element(0).SetFlexibleHeight(1);
  Element(2).SetFlexibleHeight(2);
  world.Tick(1 / 60.f);
  // Flexible shares are added to the preferred heights: 30 + 50 = 80 and 50 + 100 = 150. The
  // middle row has no share and stays at 40.
  EXPECT_FLOAT_EQ(RowRect(0).height, 80);
  EXPECT_FLOAT_EQ(RowRect(1).height, 40);
  EXPECT_FLOAT_EQ(RowRect(2).height, 150);
  EXPECT_FLOAT_EQ(RowRect(2).y, 0) << "the last row reaches the bottom";
}

TEST_F(LinearLayoutGroupTest, TooLittleRoomSqueezesRowsTowardTheirMinimums) {
  list.GetComponent<RectTransform>()->SetSizeDelta({200, 100});  // 80 of room for 130 preferred
  world.Tick(1 / 60.f);
  float total = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_GE(RowRect(i).height, 10) << i;
    EXPECT_LT(RowRect(i).height, Element(i).PreferredHeight()) << i;
    total += RowRect(i).height;
  }
  // The two gaps of 5 are not squeezed, so the rows share 70, which lies between their minimum
  // total of 30 and preferred total of 120.
  EXPECT_NEAR(total + 10, 80, 1e-3f);
  EXPECT_NEAR(RowRect(2).y, 0, 1e-3f);
  EXPECT_LT(RowRect(0).height, RowRect(2).height) << "each squeezed in proportion, the order kept";
}

TEST_F(LinearLayoutGroupTest, AlignmentAndUncontrolledSizes) {
  group->SetChildAlignment(TextAnchor::LowerCenter);
  group->SetChildControlWidth(false);
  group->SetChildForceExpandWidth(false);
  // Only the width of 60 survives; the group still controls heights, so the 1 becomes 40.
  rows[1]->GetComponent<RectTransform>()->SetSizeDelta({60, 1});
  world.Tick(1 / 60.f);
  // 150 spare below the rows goes on top; the middle row keeps its 60 width, centred.
  EXPECT_EQ(RowRect(0), (Rect{99.5f, 100, 1, 30}));
  EXPECT_EQ(RowRect(1), (Rect{70, 55, 60, 40}));
  EXPECT_EQ(RowRect(2), (Rect{99.5f, 0, 1, 50}));
}

TEST_F(UiFixture, HorizontalRowsCanRunBackwards) {
  GameObject& bar = Place("Bar", nullptr, 0, 0, 300, 50);
  HorizontalLayoutGroup& group = bar.AddComponent<HorizontalLayoutGroup>();
  group.SetReverseArrangement(true);
  std::vector<RectTransform*> items;
  for (float width : {40.f, 60.f}) {
    GameObject& item = Panel("Item", &bar, 0, 0, 1, 1);
    // No preferred height is given, so the full 50 must come from the bar expanding its children.
    item.AddComponent<LayoutElement>().SetPreferredWidth(width);
    items.push_back(item.GetComponent<RectTransform>());
  }
  world.Tick(1 / 60.f);
  EXPECT_EQ(items[1]->ScreenRect(), (Rect{0, 0, 60, 50})) << "the last child comes first and fills the height";
  EXPECT_EQ(items[0]->ScreenRect(), (Rect{60, 0, 40, 50}));
}

}  // namespace
}  // namespace drovanel
