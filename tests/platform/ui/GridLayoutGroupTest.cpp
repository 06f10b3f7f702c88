/*
 * Checks where a GridLayoutGroup puts its children, by comparing their screen rectangles with ones
 * worked out by hand. The fixture builds a panel with seven slots, and a test changes the grid's
 * settings or children, calls Tick to let the layout run, and then reads the rectangles. The
 * pointer test leaves out the last Tick on purpose, to show that pointer input sees an up-to-date
 * layout too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiFixture.h"

namespace drovanel {
namespace {

using testing::UiFixture;

// A 400 x 300 panel at (100, 100): its top-left corner is at (100, 400) on the screen. Cells of
// 50 x 40 with 10 x 5 spacing, padding 5 on the left and 7 on top.
class GridLayoutGroupTest : public UiFixture {
 protected:
  // The panel is a reference, so it must be bound in the initializer list; the base fixture is
  // built before that, which makes Place usable here. The slots start at 10 x 10, a size the grid
  // has to replace.
  GridLayoutGroupTest() : panel(Place("Inventory", nullptr, 100, 100, 400, 300)) {
    grid = &panel.AddComponent<GridLayoutGroup>();
    grid->SetCellSize({50, 40});
    grid->SetSpacing({10, 5});
    grid->SetPadding({5, 0, 7, 0});
    for (int i = 0; i < 7; ++i) slots.push_back(&Panel("Slot" + std::to_string(i), &panel, 0, 0, 10, 10));
  }
  // The screen rectangle cell (column, row) must have.
  Rect Cell(float xStart, int column, int row) const {
    // Screen y grows upward while rows count downward, so each row lowers the top by 40 + 5 = 45,
    // and a Rect's y is its bottom edge. Cell(5, 1, 1) has x = 165, top = 348 and y = 308.
    const float top = 400 - 7 - 45.f * static_cast<float>(row);
    return {100 + xStart + 60.f * static_cast<float>(column), top - 40, 50, 40};
  }
  Rect ScreenRectOf(int i) { return slots[static_cast<size_t>(i)]->GetComponent<RectTransform>()->ScreenRect(); }

  GameObject& panel;
  GridLayoutGroup* grid = nullptr;
  std::vector<GameObject*> slots;
};

struct FillCase {
  GridLayoutGroup::Corner corner;
  GridLayoutGroup::StartAxis axis;
  int child, column, row;
};

TEST_F(GridLayoutGroupTest, FixedColumnsFillFromTheStartCorner) {
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(3);
  using C = GridLayoutGroup::Corner;
  using A = GridLayoutGroup::StartAxis;
  // Seven children in three columns make three rows.
  const FillCase cases[] = {
      {C::UpperLeft, A::Horizontal, 0, 0, 0},  {C::UpperLeft, A::Horizontal, 2, 2, 0},
      {C::UpperLeft, A::Horizontal, 3, 0, 1},  {C::UpperLeft, A::Horizontal, 6, 0, 2},
      {C::LowerRight, A::Horizontal, 0, 2, 2}, {C::LowerRight, A::Horizontal, 4, 1, 1},
      {C::UpperRight, A::Horizontal, 1, 1, 0}, {C::LowerLeft, A::Horizontal, 0, 0, 2},
      {C::UpperLeft, A::Vertical, 1, 0, 1},    {C::UpperLeft, A::Vertical, 3, 1, 0},
      {C::UpperLeft, A::Vertical, 6, 2, 0},
  };
  // Start corners mirror the index: child 0 from the lower right lands in column 2 - 0 and row 2 -
  // 0. Filling vertically swaps the roles: child 3 gets row 3 % 3 = 0 and column 3 / 3 = 1.
  for (const FillCase& c : cases) {
    grid->SetStartCorner(c.corner);
    grid->SetStartAxis(c.axis);
    world.Tick(1 / 60.f);
    EXPECT_EQ(ScreenRectOf(c.child), Cell(5, c.column, c.row))
        << "corner " << static_cast<int>(c.corner) << ", axis " << static_cast<int>(c.axis) << ", child " << c.child;
  }
  EXPECT_EQ(grid->ColumnCount(), 3);
  EXPECT_EQ(grid->RowCount(), 3);
}

TEST_F(GridLayoutGroupTest, FlexibleGridsTakeAsManyColumnsAsFitAndSkipWhatIsOutOfLayout) {
  // (400 - 5 + 10) / 60: six columns.
  slots[1]->SetActive(false);
  slots[2]->AddComponent<LayoutElement>().SetIgnoreLayout(true);
  // Taken before the layout runs, to prove that the grid leaves an ignoring child where it was.
  const Rect ignoredBefore = ScreenRectOf(2);
  world.Tick(1 / 60.f);
  EXPECT_EQ(grid->ColumnCount(), 5) << "five children take part: one row of five";
  EXPECT_EQ(ScreenRectOf(0), Cell(5, 0, 0));
  EXPECT_EQ(ScreenRectOf(3), Cell(5, 1, 0)) << "the inactive and the ignoring children leave no gap";
  EXPECT_EQ(ScreenRectOf(2), ignoredBefore);
  for (int i = 0; i < 4; ++i) Panel("Extra" + std::to_string(i), &panel, 0, 0, 10, 10);
  world.Tick(1 / 60.f);
  EXPECT_EQ(grid->ColumnCount(), 6);
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(panel.GetTransform().Find("Extra2")->Object().GetComponent<RectTransform>()->ScreenRect(), Cell(5, 1, 1))
      << "nine children: the eighth is the second of the second row";
}

TEST_F(GridLayoutGroupTest, AlignmentPlacesTheBlockOfCells) {
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(3);
  grid->SetChildAlignment(TextAnchor::UpperCenter);
  world.Tick(1 / 60.f);
  // The block is 170 wide in 395 of room: it starts 112.5 into the room.
  EXPECT_EQ(ScreenRectOf(0), Cell(5 + 112.5f, 0, 0));
  EXPECT_EQ(ScreenRectOf(5), Cell(5 + 112.5f, 2, 1));
}

TEST_F(GridLayoutGroupTest, ANewSlotIsInPlaceForThePointerBeforeTheNextFrame) {
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
  grid->SetConstraintCount(1);
  world.Tick(1 / 60.f);
  GameObject& added = Panel("Added", &panel, 0, 0, 10, 10);  // the eighth cell of the one row
  const Rect cell = Cell(5, 7, 0);
  // No Tick has run since the slot was added. Its cell spans x = 525 to 575, beyond the panel's
  // right edge at 500, so a fixed row count lets the row overflow rather than wrap.
  events->PointerMove(cell.Center());
  EXPECT_EQ(UnderPointer(), "Added");
  EXPECT_EQ(added.GetComponent<RectTransform>()->ScreenRect(), cell);
}

}  // namespace
}  // namespace drovanel
