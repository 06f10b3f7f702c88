/*
 * Checks how anchors, pivot, offset and size turn into a rectangle on the screen, and how a screen
 * point is turned back into local units. Most tests hang an object under the fixture's panel, set
 * its numbers and compare ScreenRect with a result worked out by hand. The panel starts at x 200,
 * y 200 and is 400 by 200, so expected values are that corner or a fraction of that size plus the
 * offsets. Later tests change one thing around the rectangle, such as the canvas scale, the
 * object's turn or its parent, and read it again.
 */
#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFixture.h"

namespace drovanel {
namespace {

using testing::UiFixture;

// Compares within a thousandth of a pixel, since scaling and turning leave rounding errors. x and
// y are the lower-left corner, with y growing upwards. `what` names the case in a failure, which
// matters where one test checks many rectangles.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// A 400 x 200 panel in the middle of the 800 x 600 screen: x 200..600, y 200..400.
class RectTransformTest : public UiFixture {
 protected:
  // With no parent given, the panel sits directly on the canvas, placed by its bottom-left corner.
  // That corner is also its pivot, which the local coordinates in the scale test count from.
  RectTransformTest() : panel(Place("Panel", nullptr, 200, 200, 400, 200)) {}
  GameObject& panel;
};

// One row of the placement table. The numbers before `screen` are what the test sets, in the order
// of the setters; `screen` is the rectangle they must give.
struct LayoutCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect screen;
};

// The size is the anchor span times the parent's size plus sizeDelta, and the pivot lands on the
// matching point of the anchor span plus the offset. For the top strip the span is 400 by 0, so
// the size is 400 by 30; the pivot is at (400, 400), the middle of the panel's top edge, and the
// rectangle starts at (200, 370).
TEST_F(RectTransformTest, AnchorsAndPivotPlaceTheRectangleInItsParent) {
  const LayoutCase cases[] = {
      {"centred point anchors, offset",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 20},
       {100, 50},
       {360, 295, 100, 50}},
      {"bottom-left corner, pivot there", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 50}, {205, 205, 50, 50}},
      {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {30, 40}, {560, 350, 30, 40}},
      {"pivot moves the rect, not the anchor",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {1, 0},
       {0, 0},
       {100, 50},
       {300, 300, 100, 50}},
      {"stretched both ways with an inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {210, 210, 380, 180}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {200, 370, 400, 30}},
      {"stretched with offset pivot", {0, 0}, {1, 0}, {0, 0}, {0, 10}, {-100, 20}, {200, 210, 300, 20}},
  };
  for (const LayoutCase& c : cases) {
    GameObject& go = world.CreateObject(c.what, &panel);
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.anchoredPosition);
    rt.SetSizeDelta(c.sizeDelta);
    ExpectRect(rt.ScreenRect(), c.screen, c.what);
    // Size is in canvas units and the table in pixels; they can be compared here because this
    // canvas draws one unit as one pixel.
    EXPECT_NEAR(rt.Size().x, c.screen.width, 1e-3f) << c.what;
  }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentAndObjectsWithoutRectanglePassItOn) {
  GameObject& group = world.CreateObject("Group", &panel);  // no RectTransform
  GameObject& child = Place("Child", &group, 10, 20, 30, 40);
  ExpectRect(child.GetComponent<RectTransform>()->ScreenRect(), {210, 220, 30, 40}, "before the move");
  // Only the panel is touched. The child's rectangle must still come out moved by 200 both ways,
  // through a group that has no rectangle of its own.
  panel.GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
  ExpectRect(child.GetComponent<RectTransform>()->ScreenRect(), {10, 20, 30, 40}, "after the parent moved");
}

TEST_F(RectTransformTest, CanvasScaleTurnsUnitsIntoPixels) {
  canvas->SetConstantScaleFactor(2);
  // The canvas is now 400 x 300 units; the panel's numbers stay in units.
  RectTransform& rt = *panel.GetComponent<RectTransform>();
  // Position and size both double: 200 units become 400 pixels, and 400 by 200 becomes 800 by 400.
  ExpectRect(rt.ScreenRect(), {400, 400, 800, 400}, "panel");
  // The way back divides by the scale: (420 - 400) / 2 = 10 and (410 - 400) / 2 = 5.
  auto local = ScreenPointToLocalPointInRectangle(rt, {420, 410});
  ASSERT_TRUE(local);
  EXPECT_NEAR(local->x, 10, 1e-4f);  // from the panel's pivot (its bottom-left), in units
  EXPECT_NEAR(local->y, 5, 1e-4f);
  const Vector2 back = rt.LocalToScreenPoint(*local);
  EXPECT_NEAR(back.x, 420, 1e-3f);
  EXPECT_NEAR(back.y, 410, 1e-3f);
}

TEST_F(RectTransformTest, TurnAndScaleOfTheObjectApplyAboutThePivot) {
  GameObject& bar = world.CreateObject("Bar", &panel);
  RectTransform& rt = bar.AddComponent<RectTransform>();
  rt.SetSizeDelta({100, 20});  // centred in the panel: pivot at (400, 300)
  bar.GetTransform().SetLocalEulerAngles({0, 0, 90});
  // ScreenRect is the upright box around the turned bar: 100 by 20 becomes 20 by 100 about (400,
  // 300), so it starts at (390, 250).
  ExpectRect(rt.ScreenRect(), {390, 250, 20, 100}, "turned a quarter");
  // The first point is 40 along the bar's turned length, within its half length of 50. The second
  // would lie in the unturned bar, so it shows that the hit test follows the turn.
  EXPECT_TRUE(RectangleContainsScreenPoint(rt, {400, 340}));
  EXPECT_FALSE(RectangleContainsScreenPoint(rt, {440, 300}));
  bar.GetTransform().SetLocalEulerAngles({0, 0, 0});
  bar.GetTransform().SetLocalScale({0.5f, 2, 1});
  ExpectRect(rt.ScreenRect(), {375, 280, 50, 40}, "scaled");
  bar.GetTransform().SetLocalScale({0, 0, 1});
  EXPECT_FALSE(ScreenPointToLocalPointInRectangle(rt, {400, 300})) << "a widget scaled to nothing has no local points";
  EXPECT_FALSE(RectangleContainsScreenPoint(rt, {400, 300}));
}

TEST_F(RectTransformTest, ReparentingCanKeepTheScreenPlace) {
  GameObject& item = world.CreateObject("Item", &panel);
  RectTransform& rt = item.AddComponent<RectTransform>();
  rt.SetAnchors({0, 0}, {1, 0});  // stretched: its size depends on the parent
  rt.SetPivot({0.25f, 0.5f});
  rt.SetAnchoredPosition({0, 50});
  rt.SetSizeDelta({-300, 40});
  // The width is 400 - 300 = 100 and the pivot is at (300, 250), a quarter along the panel. That
  // makes the rectangle (275, 230, 100, 40).
  const Rect before = rt.ScreenRect();
  // The canvas is 800 wide, so with the same anchors the old sizeDelta of -300 would give a width
  // of 500. Keeping the place means working out new numbers for the new parent.
  ASSERT_TRUE(rt.SetParent(&canvas->Object(), true));
  EXPECT_EQ(item.GetTransform().Parent(), &canvas->GetTransform());
  ExpectRect(rt.ScreenRect(), before, "kept");
  const Vector2 position = rt.AnchoredPosition(), sizeDelta = rt.SizeDelta();
  ASSERT_TRUE(rt.SetParent(&panel, false));
  EXPECT_EQ(rt.AnchoredPosition(), position) << "without keeping, the numbers stay and the place changes";
  EXPECT_EQ(rt.SizeDelta(), sizeDelta);
  EXPECT_NE(rt.ScreenRect(), before);
  // This relies on the item being back under the panel, from the call above; only then would the
  // move close a loop.
  EXPECT_FALSE(panel.GetComponent<RectTransform>()->SetParent(&item)) << "an object can't go under its own child";
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAccountsForTheStretch) {
  GameObject& go = world.CreateObject("Strip", &panel);
  RectTransform& rt = go.AddComponent<RectTransform>();
  rt.SetAnchors({0.25f, 0.5f}, {0.75f, 0.5f});  // 200 wide from the anchors alone
  // The anchors already give half of 400, so a width of 120 needs a sizeDelta of 120 - 200 = -80.
  // Vertically they coincide, and the height is the sizeDelta itself.
  rt.SetSize({120, 30});
  EXPECT_NEAR(rt.SizeDelta().x, -80, 1e-4f);
  EXPECT_NEAR(rt.SizeDelta().y, 30, 1e-4f);
  EXPECT_NEAR(rt.Size().x, 120, 1e-4f);
  rt.SetPivotScreenPosition({100, 100});
  const Vector2 pivot = rt.PivotScreenPosition();
  EXPECT_NEAR(pivot.x, 100, 1e-3f);
  EXPECT_NEAR(pivot.y, 100, 1e-3f);
}

// With no canvas there is no parent area to measure from, so the anchor point is (0, 0). The
// default pivot is the centre, which puts half of the 10 by 10 square on the negative side.
TEST_F(RectTransformTest, OutsideEveryCanvasARectangleSitsAtTheScreensOrigin) {
  GameObject& loose = world.CreateObject("Loose");
  RectTransform& rt = loose.AddComponent<RectTransform>();
  rt.SetSizeDelta({10, 10});
  EXPECT_EQ(rt.GetCanvas(), nullptr);
  ExpectRect(rt.ScreenRect(), {-5, -5, 10, 10}, "loose");
  EXPECT_EQ(panel.GetComponent<RectTransform>()->GetCanvas(), canvas);
}

}  // namespace
}  // namespace drovanel
