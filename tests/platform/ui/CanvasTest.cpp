/*
 * Checks how a Canvas turns a screen size into a scale factor, how it converts points between
 * screen pixels and its own units, and how a canvas nested in another is placed. The tests put a
 * Canvas into a fresh World and set the screen size by hand, so no window is needed. The scale
 * factor ties the parts together: the canvas size times the factor gives the screen size, and
 * point conversion applies it to offsets from the screen's centre.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {
namespace {

struct ScaleCase {
  const char* what;
  Vector2 screen;
  float match;
  float factor;
};

TEST(CanvasTest, ScaleWithScreenSizeFollowsTheReferenceResolution) {
  // Reference 1280 x 720.
  const ScaleCase cases[] = {
      {"reference screen", {1280, 720}, 0, 1},
      {"twice as large, width", {2560, 1440}, 0, 2},
      {"twice as large, height", {2560, 1440}, 1, 2},
      {"wide screen, width", {2560, 720}, 0, 2},
      {"wide screen, height", {2560, 720}, 1, 1},
      {"wide screen, halfway: blended in log space", {2560, 720}, 0.5f, std::sqrt(2.f)},
      {"phone portrait, width", {720, 1280}, 0, 720.f / 1280.f},
  };
  World world;
  Canvas& canvas = world.CreateObject("Canvas").AddComponent<Canvas>();
  canvas.SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
  canvas.SetReferenceResolution({1280, 720});
  // One canvas serves all the cases, so a new size or match value must replace the earlier result.
  // The halfway case averages log2(2) = 1 and log2(1) = 0 to 0.5, and 2^0.5 is the expected root.
  for (const ScaleCase& c : cases) {
    canvas.SetScreenSize(c.screen);
    canvas.SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas.ScaleFactor(), c.factor, 1e-4f) << c.what;
    EXPECT_NEAR(canvas.Size().x * canvas.ScaleFactor(), c.screen.x, 1e-2f) << c.what;
  }
  canvas.SetScreenSize({0, 0});
  EXPECT_EQ(canvas.ScaleFactor(), 1) << "a screen of no size must not give a zero or infinite scale";
  canvas.SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
  canvas.SetConstantScaleFactor(-3);
  EXPECT_EQ(canvas.ScaleFactor(), 1) << "a scale factor must stay above zero";
}

TEST(CanvasTest, CanvasPointsAreUnitsFromTheScreensCentre) {
  World world;
  Canvas& canvas = world.CreateObject("Canvas").AddComponent<Canvas>();
  canvas.SetScreenSize({800, 600});
  canvas.SetConstantScaleFactor(2);
  // The offset from the centre is divided by the scale: (500 - 400) / 2 = 50 and (100 - 300) / 2 =
  // -100.
  const Vector2 p = canvas.ScreenToCanvasPoint({500, 100});
  EXPECT_NEAR(p.x, 50, 1e-4f);
  EXPECT_NEAR(p.y, -100, 1e-4f);
  const Vector2 back = canvas.CanvasToScreenPoint(p);
  EXPECT_NEAR(back.x, 500, 1e-4f);
  EXPECT_NEAR(back.y, 100, 1e-4f);
  // A widget centred on the canvas at a canvas point lands on the same screen point.
  GameObject& w = world.CreateObject("Widget", &canvas.Object());
  RectTransform& rt = w.AddComponent<RectTransform>();
  rt.SetAnchoredPosition(p);
  EXPECT_NEAR(rt.PivotScreenPosition().x, 500, 1e-3f);
  EXPECT_NEAR(rt.PivotScreenPosition().y, 100, 1e-3f);
}

TEST(CanvasTest, ACanvasInsideAnotherIsLaidOutLikeAWidget) {
  World world;
  Canvas& outer = world.CreateObject("Outer").AddComponent<Canvas>();
  outer.SetScreenSize({800, 600});
  GameObject& innerObject = world.CreateObject("Inner", &outer.Object());
  RectTransform& rt = innerObject.AddComponent<RectTransform>();
  rt.SetSizeDelta({200, 100});
  Canvas& inner = innerObject.AddComponent<Canvas>();
  EXPECT_TRUE(outer.IsRootCanvas());
  EXPECT_FALSE(inner.IsRootCanvas());
  EXPECT_EQ(inner.RootCanvas(), &outer);
  // The inner canvas is centred by its RectTransform: (800 - 200) / 2 = 300 and (600 - 100) / 2 =
  // 250.
  EXPECT_EQ(rt.ScreenRect(), (Rect{300, 250, 200, 100}));
  Canvas::SetScreenSizeOfAll(world, {1600, 1200});
  EXPECT_EQ(outer.ScreenSize(), Vector2(1600, 1200));
  EXPECT_EQ(rt.ScreenRect(), (Rect{700, 550, 200, 100}));
}

}  // namespace
}  // namespace drovanel
