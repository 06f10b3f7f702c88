/*
 * Checks that a slider keeps its value within its range, tells listeners about real changes,
 * follows the pointer and loads from scene data. The value is the centre of it all: setters and
 * drags clamp it, and the fill and handle are placed from its share of the range. The pointer test
 * goes the whole way, from a screen position through the event system to the value and back to the
 * rectangles on the screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFixture.h"

namespace drovanel {
namespace {

using testing::UiFixture;

// One row of the clamp table: the range, whether whole numbers are asked for, the value set and
// the value that must be read back.
struct ClampCase {
  float min, max;
  bool whole;
  float input, value;
};

// Rounding must not leave the range: with 1.4..3, an input of 1.45 rounds to 1, which is below the
// minimum, so the next whole number, 2, is expected. With the ends reversed, as 10 and 0, an input
// of 12 must give 10.
TEST_F(UiFixture, SliderValuesStayInTheirRange) {
  const ClampCase cases[] =
      {
          {0, 10, false, 15, 10},      {0, 10, false, -3, 0},          {0, 10, false, 2.5f, 2.5f},
          {0, 10, true, 3.4f, 3},      {0, 10, true, 3.6f, 4},         {0, 10, true, 12, 10},
          {0.5f, 2.5f, true, 0.6f, 1}, {0.5f, 2.5f, true, 2.45f, 2},   {1.4f, 3, true, 1.45f, 2},
          {10, 0, false, 12, 10},      {0.2f, 0.8f, true, 0.7f, 0.7f},  // no whole number in the range: the clamped
                                                                        // value stands
      };
  Slider& slider = Place("Slider", nullptr, 0, 0, 200, 20).AddComponent<Slider>();
  for (const ClampCase& c : cases) {
    // One slider serves the whole table, so its range may be reversed for a moment between the two
    // setters: going to the 10..0 row, the minimum is 10 while the maximum is still 3. SetValue
    // comes last, so the check sees the row's input and not a value left from the row before.
    slider.SetWholeNumbers(false);
    slider.SetMinValue(c.min);
    slider.SetMaxValue(c.max);
    slider.SetWholeNumbers(c.whole);
    slider.SetValue(c.input);
    EXPECT_FLOAT_EQ(slider.Value(), c.value)
        << c.min << ".." << c.max << (c.whole ? " whole" : "") << " <- " << c.input;
  }
  // NaN compares false with both ends of a range, so a clamp made of plain comparisons would let
  // it through.
  slider.SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(std::isnan(slider.Value()));
}

TEST_F(UiFixture, SliderListenersHearRealChangesOnly) {
  Slider& slider = Place("Slider", nullptr, 0, 0, 200, 20).AddComponent<Slider>();
  // The range has to grow first; with the default maximum of 1, setting 40 would be clamped to 1.
  slider.SetMaxValue(100);
  std::vector<float> heard;
  slider.OnValueChanged().AddListener([&](float v) { heard.push_back(v); });
  slider.SetValue(40);
  slider.SetValue(40);
  // This moves the value to 60 unheard, so that the smaller maximum on the next line has something
  // to squeeze. The 50 in the result comes from that squeeze, and 60 must not appear.
  slider.SetValueWithoutNotify(60);
  slider.SetMaxValue(50);  // squeezes the value
  slider.SetValue(500);    // already at the top
  EXPECT_EQ(heard, (std::vector<float>{40, 50}));
}

TEST_F(UiFixture, SliderFollowsThePointerAndMovesItsFillAndHandle) {
  // The slider covers x 100..300; the fill and the handle live in areas that stretch over it.
  GameObject& go = Panel("Slider", nullptr, 100, 100, 200, 20);  // its background takes the presses
  Slider& slider = go.AddComponent<Slider>();
  GameObject& fillArea = Place("FillArea", &go, 0, 0, 0, 0);
  // Full-stretch anchors with a zero size make the area exactly as large as the slider, so shares
  // of the area are shares of the slider's 200 pixels.
  fillArea.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
  RectTransform& fill = *Panel("Fill", &fillArea, 0, 0, 0, 0).GetComponent<RectTransform>();
  GameObject& handleArea = Place("HandleArea", &go, 0, 0, 0, 0);
  handleArea.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
  RectTransform& handle = *Panel("Handle", &handleArea, 0, 0, 10, 0).GetComponent<RectTransform>();
  // With the pivot in the middle, the pivot's screen position is the middle of the handle, which
  // is what the check on it reads.
  handle.SetPivot({0.5f, 0.5f});
  handle.SetAnchoredPosition({0, 0});
  slider.SetFillRect(&fill);
  slider.SetHandleRect(&handle);
  slider.SetMinValue(0);
  slider.SetMaxValue(100);

  // (150 - 100) / 200 = 0.25 of a range of 0..100, so 25. The press alone sets the value, before
  // any move.
  events->PointerDown({150, 110});  // a quarter of the way along
  EXPECT_NEAR(slider.Value(), 25, 1e-3f);
  events->PointerMove({251, 110});  // drags need no threshold on a slider
  EXPECT_NEAR(slider.Value(), 75.5f, 1e-3f);
  events->PointerMove({400, 110});  // past the end
  EXPECT_NEAR(slider.Value(), 100, 1e-3f);
  // The drag has gone past the end and comes back: half way gives 50, a fill of 100 pixels and a
  // handle at x 200.
  events->PointerMove({200, 110});
  events->PointerUp({200, 110});
  EXPECT_NEAR(slider.Value(), 50, 1e-3f);
  EXPECT_NEAR(fill.ScreenRect().width, 100, 1e-3f);
  EXPECT_NEAR(handle.PivotScreenPosition().x, 200, 1e-3f);

  // Now the share is counted from the right end: (300 - 150) / 200 = 0.75, so the same spot that
  // gave 25 gives 75, and the fill covers x 150..300.
  slider.SetDirection(Slider::Direction::RightToLeft);
  events->PointerDown({150, 110});
  events->PointerUp({150, 110});
  EXPECT_NEAR(slider.Value(), 75, 1e-3f);
  EXPECT_NEAR(fill.ScreenRect().x, 150, 1e-3f) << "filled from the right";

  slider.SetInteractable(false);
  // If this press counted, the value would become 25.
  events->PointerDown({250, 110});
  events->PointerUp({250, 110});
  EXPECT_NEAR(slider.Value(), 75, 1e-3f);
}

TEST(SliderSceneDataTest, FieldsMayComeInAnyOrder) {
  // The registry must know the component types before the scene text names them. It is declared
  // before the world, which holds a pointer to it, and so is destroyed after it.
  ComponentRegistry registry;
  RegisterPlatformComponents(registry);
  World world(&registry);
  // "value" is read before "maxValue" is known to be 100; the slider must not clamp it to 1.
  // Scene data can only refer to components of objects described earlier, so the fill comes first.
  auto roots = world.Scenes().BuildFromText(R"({"objects": [
      {"id": "fill", "name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": "volume", "name": "Volume", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [200, 20]}},
          {"type": "Slider", "fields": {"value": 50, "maxValue": 100, "minValue": 10, "wholeNumbers": true,
                                        "fillRect": {"ref": "fill"}}}]}
      ]}]})",
                                            "slider test");
  // The fill and the canvas are both top-level objects; the slider's object is a child of the
  // canvas.
  ASSERT_EQ(roots.size(), 2u);
  GameObject* volume = world.Find("Volume");
  ASSERT_NE(volume, nullptr);
  Slider* slider = volume->GetComponent<Slider>();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->Value(), 50);
  EXPECT_EQ(slider->MinValue(), 10);
  ASSERT_NE(slider->FillRect(), nullptr);
  // The fill's far anchor is the value's share of the range, counted from the minimum: (50 - 10) /
  // (100 - 10) = 40 / 90.
  EXPECT_NEAR(slider->FillRect()->AnchorMax().x, 40.f / 90.f, 1e-5f);
}

}  // namespace
}  // namespace drovanel
