/*
 * Checks the on-screen controls as plain values, without a real touch: a stick turns a drag or a
 * set value into a Vector2 within -1..1, and a set of declared buttons and sticks reports presses
 * until the frame ends or everything is released.
 */
#include "platform/input/TouchControls.h"

#include <gtest/gtest.h>

namespace drovanel {
namespace {

TEST(VirtualJoystickTest, DragIsMeasuredFromTheCentreAndHeldToFullDeflection) {
  VirtualJoystick stick("Move");
  // 25 to the right over a size of 50 gives 0.5.
  stick.SetFromDrag({100, 100}, {125, 100}, 50);
  EXPECT_EQ(stick.Value(), Vector2(0.5f, 0));
  stick.SetFromDrag({100, 100}, {100, -200}, 50);  // far below: straight down, full deflection
  EXPECT_EQ(stick.Value(), Vector2(0, -1));
  stick.SetFromDrag({100, 100}, {130, 140}, 0);  // no size: at rest
  EXPECT_EQ(stick.Value(), Vector2(0));
  // Each axis is limited on its own: 3 becomes 1 and -0.25 stays.
  stick.SetValue({3, -0.25f});
  EXPECT_EQ(stick.Value(), Vector2(1, -0.25f));
}

TEST(TouchControlsTest, OnlyDeclaredControlsExist) {
  TouchControls touch;
  touch.Declare({"Move"}, {"Jump"});
  EXPECT_NE(touch.Joystick("move"), nullptr);
  EXPECT_EQ(touch.Joystick("Look"), nullptr);
  EXPECT_TRUE(touch.SetButton("Jump", true));
  EXPECT_FALSE(touch.SetButton("Fly", true));
  const int jump = touch.ButtonIndex("Jump");
  EXPECT_TRUE(touch.IsDown(jump));
  EXPECT_TRUE(touch.WentDown(jump));
  // Ends the press edge, so one press is not reported in two frames.
  touch.EndFrame();
  EXPECT_FALSE(touch.WentDown(jump));
  touch.Joystick("Move")->SetValue({0.5f, 0.5f});
  touch.ReleaseAll();
  EXPECT_FALSE(touch.IsDown(jump));
  EXPECT_EQ(touch.Joystick("Move")->Value(), Vector2(0));
}

}  // namespace
}  // namespace drovanel
