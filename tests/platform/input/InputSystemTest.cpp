#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/ScriptedInput.h"
#include "platform/scene/World.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

constexpr float INPUT_FRAME = 0.1f;  // long frames make the smoothing easy to follow

const char* const INPUT_BINDINGS = R"({
  "touch": {"joysticks": ["Move"], "buttons": ["Jump"]},
  "axes": {
    "Vertical": {"positive": ["W"], "negative": ["S"], "gamepad": ["LeftY"], "touch": ["Move.Y"],
                 "sensitivity": 5, "gravity": 2.5, "deadZone": 0.2},
    "Horizontal": {"positive": ["D"], "negative": ["A"], "gamepad": ["-RightX"], "sensitivity": 1000, "gravity": 1000},
    "Mouse X": {"mouse": "X", "scale": 0.1},
    "Mouse ScrollWheel": {"mouse": "Wheel", "scale": 0.1}
  },
  "buttons": {
    "Jump": {"keys": ["Space"], "gamepad": ["A"], "touch": ["Jump"]},
    "Aim": {"keys": ["Mouse1"], "gamepad": ["LeftTrigger"]}
  }
})";

class InputSystemTest : public ::testing::Test {
 protected:
  InputSystemTest() : input(InputBindings::Parse(INPUT_BINDINGS, "test bindings")) {}
  void Frame() {
    time += INPUT_FRAME;
    input.BeginFrame(time, INPUT_FRAME);
  }
  // Down, held, up of `button` this frame, as "D H U" letters ("-" for no).
  std::string Jump() const {
    return std::string(input.GetButtonDown("Jump") ? "D" : "-") + (input.GetButton("Jump") ? "H" : "-") +
           (input.GetButtonUp("Jump") ? "U" : "-");
  }
  InputSystem input;
  double time = 0;
};

TEST_F(InputSystemTest, ButtonIsDownThenHeldThenUpAcrossFrames) {
  KeyboardMouseState& keys = input.Keyboard();
  std::vector<std::string> seen;
  const auto frame = [&] {
    Frame();
    seen.push_back(Jump());
  };
  frame();  // nothing
  keys.SetKey("Space", true);
  frame();  // pressed
  frame();  // still held
  input.Touch().SetButton("Jump", true);
  keys.SetKey("Space", false);
  frame();  // the touch button keeps it held: no up, no second down
  input.Touch().SetButton("Jump", false);
  frame();  // released
  frame();  // nothing
  keys.SetKey("Space", true);
  keys.SetKey("Space", false);
  frame();  // a tap between two frames still counts as a press...
  frame();  // ...and its release comes in the next frame
  EXPECT_EQ(seen, (std::vector<std::string>{"---", "DH-", "-H-", "-H-", "--U", "---", "DH-", "--U"}));
}

TEST_F(InputSystemTest, TwoKeysMakeAnAxis) {
  struct Case {
    bool w, s;
    float raw;
  };
  const Case cases[] = {{false, false, 0}, {true, false, 1}, {false, true, -1}, {true, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.w ? "W" : "") + (c.s ? "S" : ""));
    input.Keyboard().SetKey("W", c.w);
    input.Keyboard().SetKey("s", c.s);  // letter case does not matter
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Vertical"), c.raw);
  }
}

TEST_F(InputSystemTest, KeysAreSmoothedButRawIsNot) {
  // Sensitivity 5 per second and gravity 2.5 per second, 0.1 s frames.
  input.Keyboard().SetKey("W", true);
  std::vector<float> smooth, raw;
  for (int i = 0; i < 3; ++i) {
    Frame();
    smooth.push_back(input.GetAxis("Vertical"));
    raw.push_back(input.GetAxisRaw("Vertical"));
  }
  input.Keyboard().SetKey("W", false);
  Frame();
  smooth.push_back(input.GetAxis("Vertical"));
  raw.push_back(input.GetAxisRaw("Vertical"));
  input.Keyboard().SetKey("S", true);  // the other way starts from rest (snap)
  Frame();
  smooth.push_back(input.GetAxis("Vertical"));
  raw.push_back(input.GetAxisRaw("Vertical"));
  const std::vector<float> expectSmooth = {0.5f, 1.0f, 1.0f, 0.75f, -0.5f};
  const std::vector<float> expectRaw = {1, 1, 1, 0, -1};
  ASSERT_EQ(smooth.size(), expectSmooth.size());
  for (size_t i = 0; i < smooth.size(); ++i) {
    EXPECT_NEAR(smooth[i], expectSmooth[i], 1e-5f) << "frame " << i;
    EXPECT_EQ(raw[i], expectRaw[i]) << "frame " << i;
  }
}

TEST_F(InputSystemTest, GamepadStickHasADeadZone) {
  struct Case {
    float stick, expected;
  };
  // Dead zone 0.2: within it the stick is at rest, beyond it the rest of the way maps onto 0..1.
  const Case cases[] = {{0.0f, 0.0f}, {0.15f, 0.0f}, {-0.2f, 0.0f}, {0.6f, 0.5f}, {-1.0f, -1.0f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stick);
    input.Gamepad().SetAxis("LeftY", c.stick);
    Frame();
    EXPECT_NEAR(input.GetAxisRaw("Vertical"), c.expected, 1e-5f);
    EXPECT_NEAR(input.GetAxis("Vertical"), c.expected, 1e-5f);  // analogue input is not smoothed
  }
}

TEST_F(InputSystemTest, TheStrongestSourceWinsAndInvertedSourcesTurnRound) {
  input.Gamepad().SetAxis("LeftY", 0.6f);  // 0.5 after the dead zone
  input.Touch().Joystick("Move")->SetValue({0, -0.8f});
  Frame();
  EXPECT_NEAR(input.GetAxisRaw("Vertical"), -0.8f, 1e-5f);
  input.Touch().Joystick("Move")->Release();
  Frame();
  EXPECT_NEAR(input.GetAxisRaw("Vertical"), 0.5f, 1e-5f);

  input.Gamepad().SetAxis("RightX", 0.9f);  // bound as "-RightX"
  Frame();
  EXPECT_LT(input.GetAxisRaw("Horizontal"), -0.8f);
}

TEST_F(InputSystemTest, MouseMovementCountsForOneFrame) {
  input.Keyboard().AddMouseDelta({30, 0});
  input.Keyboard().AddMouseDelta({12, 5});
  input.Keyboard().AddWheel(1);
  Frame();
  EXPECT_NEAR(input.GetAxisRaw("Mouse X"), 4.2f, 1e-5f);
  EXPECT_NEAR(input.GetAxis("Mouse ScrollWheel"), 0.1f, 1e-6f);
  Frame();
  EXPECT_EQ(input.GetAxisRaw("Mouse X"), 0);
  EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0);
}

TEST_F(InputSystemTest, TriggerPressesAButtonPastHalfWay) {
  input.Gamepad().SetAxis("LeftTrigger", 0.4f);
  Frame();
  EXPECT_FALSE(input.GetButton("Aim"));
  input.Gamepad().SetAxis("LeftTrigger", 0.7f);
  Frame();
  EXPECT_TRUE(input.GetButtonDown("Aim"));
}

TEST_F(InputSystemTest, UnboundNamesReadAtRestAndAreReportedOnce) {
  testing::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_FALSE(input.GetButton("Fly"));
    EXPECT_FALSE(input.GetButtonDown("Fly"));
    EXPECT_EQ(input.GetAxis("Lean"), 0);
  }
  EXPECT_EQ(log.CountContaining("\"Fly\""), 1u);
  EXPECT_EQ(log.CountContaining("\"Lean\""), 1u);
}

// Physics steps read the mouse's motion since the last step: frames without a step pass theirs on,
// a frame with two steps gives it to the first, and other sources read as in the frame.
TEST_F(InputSystemTest, PhysicsStepsReadEveryMouseMotionOnce) {
  input.Keyboard().AddMouseDelta({10, 0});
  input.Keyboard().SetKey("W", true);
  Frame();  // no step in this frame
  EXPECT_NEAR(input.GetAxisRaw("Mouse X"), 1.f, 1e-5f) << "outside a step: this frame's motion";
  input.Keyboard().AddMouseDelta({20, 0});
  Frame();
  input.BeginFixedStep();
  EXPECT_NEAR(input.GetAxisRaw("Mouse X"), 3.f, 1e-5f) << "both frames' motion";
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.f) << "the keys as in the frame";
  input.EndFixedStep();
  EXPECT_NEAR(input.GetAxisRaw("Mouse X"), 2.f, 1e-5f) << "after the step, the frame's own again";
  input.BeginFixedStep();
  EXPECT_EQ(input.GetAxisRaw("Mouse X"), 0.f) << "a second step in the frame: nothing left";
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.f);
  input.EndFixedStep();
}

TEST_F(InputSystemTest, MotionThatNoStepReadsForSeveralFramesIsLetGo) {
  // As while the game stands still: no steps, the mouse moved, then the game goes on.
  for (int i = 0; i < 10; ++i) {
    input.Keyboard().AddMouseDelta({10, 0});
    Frame();
  }
  input.BeginFixedStep();
  EXPECT_LT(input.GetAxisRaw("Mouse X"), 5.f) << "not the whole stand-still's motion at once";
  EXPECT_GE(input.GetAxisRaw("Mouse X"), 1.f) << "but the last frame's";
  input.EndFixedStep();
}

// At any frame rate, the steps of a world together see all of the mouse's motion.
TEST(InputSystemWorldTest, StepsOfTheWorldSeeAllMouseMotionAtAnyFrameRate) {
  struct Looker : Component {
    float seen = 0;
    void FixedUpdate() override { seen += InputSystem::Of(GetWorld()).GetAxisRaw("Mouse X"); }
  };
  for (float fps : {30.f, 60.f, 144.f}) {
    World world;
    InputSystem& input = InputSystem::Of(world);
    input.SetBindings(InputBindings::Parse(INPUT_BINDINGS, "test bindings"));
    Looker& looker = world.CreateObject("Looker").AddComponent<Looker>();
    const int frames = static_cast<int>(fps * 2);
    for (int i = 0; i < frames; ++i) {
      input.Keyboard().AddMouseDelta({1, 0});
      world.Tick(1.f / fps);
    }
    // All but what came after the last step (under one step's worth of frames).
    EXPECT_NEAR(looker.seen, 0.1f * static_cast<float>(frames), 0.1f * (fps * 0.02f + 1)) << fps << " frames a second";
  }
}

TEST(InputSystemWorldTest, TheWorldsInputBeginsEachFrameByItself) {
  World world;
  InputSystem& input = InputSystem::Of(world);
  EXPECT_EQ(InputSystem::Current(), &input);
  input.SetBindings(InputBindings::Parse(INPUT_BINDINGS, "test bindings"));
  input.Keyboard().SetKey("Space", true);
  world.Tick(1.0f / 60.0f);
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  world.Tick(1.0f / 60.0f);
  EXPECT_FALSE(input.GetButtonDown("Jump"));
  EXPECT_TRUE(input.GetButton("Jump"));
}

}  // namespace
// A script run by the first code that asks for a world's input (the game's input script, started
// seconds into the game) counts its times from then: its first steps are not all played at once.
TEST(InputSystemWorldTest, AScriptRunWhenTheInputIsFirstAskedForCountsFromThen) {
  World world;
  for (int i = 0; i < 180; ++i) world.Tick(1.0f / 60.0f);  // three seconds before anyone asks
  InputSystem& input = InputSystem::Of(world);
  input.SetBindings(InputBindings::Parse(INPUT_BINDINGS, "test bindings"));
  ScriptedInput script;
  script.Hold(0.5, "Jump").Release(0.9, "Jump");
  input.RunScript(script);
  std::string seen;
  for (int i = 0; i < 72; ++i) {
    world.Tick(1.0f / 60.0f);
    if (i % 12 == 11) seen += input.GetButton("Jump") ? "H" : "-";
  }
  EXPECT_EQ(seen, "--HH--") << "held from 0.5 s to 0.9 s after the script began";
}

}  // namespace drovanel
namespace drovanel {
namespace {

// What the game reads of an input in one frame (and in the physics step that may follow).
struct Reading {
  float vertical = 0, verticalRaw = 0, horizontal = 0, mouseX = 0, wheel = 0, stepMouseX = 0;
  std::string jump, aim;
  std::vector<int> keys;
  bool operator==(const Reading&) const = default;
};

Reading Read(InputSystem& in, bool step) {
  Reading r;
  r.vertical = in.GetAxis("Vertical");
  r.verticalRaw = in.GetAxisRaw("Vertical");
  r.horizontal = in.GetAxis("Horizontal");
  r.mouseX = in.GetAxis("Mouse X");
  r.wheel = in.GetAxis("Mouse ScrollWheel");
  for (const char* name : {"Jump", "Aim"}) {
    std::string& out = std::string(name) == "Jump" ? r.jump : r.aim;
    out = std::string(in.GetButtonDown(name) ? "D" : "-") + (in.GetButton(name) ? "H" : "-") +
          (in.GetButtonUp(name) ? "U" : "-");
  }
  r.keys = in.KeysWentDown();
  if (step) {
    in.BeginFixedStep();
    r.stepMouseX = in.GetAxis("Mouse X");
    in.EndFixedStep();
  }
  return r;
}

// Keys, a gamepad stick, touch, mouse motion and the wheel over a dozen frames, some with a
// physics step and some without: a second input fed only the recorded frames reads the same in
// every frame and step, whatever its own devices do meanwhile.
TEST_F(InputSystemTest, RecordedFramesPlayBackAsTheSameInput) {
  std::vector<InputFrame> recorded;
  input.SetFrameObserver([&](const InputFrame& f) { recorded.push_back(f); });
  const auto act = [](InputSystem& in, int i) {
    KeyboardMouseState& k = in.Keyboard();
    if (i == 1) k.SetKey("W", true);
    if (i == 3) in.Gamepad().SetAxis(GamepadState::AxisIndex("RightX"), -0.7f);
    if (i == 4) k.SetKey("Space", true);
    if (i == 5) k.SetKey("Space", false);
    if (i == 6) {
      k.SetKey("W", false);
      k.SetKey("Space", true);
      k.SetKey("Space", false);  // a tap within one frame
    }
    if (i == 7) in.Touch().SetButton("Jump", true);
    if (i == 8) k.SetMouseButton(1, true);
    if (i % 2 == 0) k.AddMouseDelta(Vector2(3.0f * static_cast<float>(i), 0));
    if (i == 9) k.AddWheel(2);
  };
  const auto steps = [](int i) { return i % 3 != 1; };  // some frames run no physics step
  std::vector<Reading> live;
  for (int i = 0; i < 12; ++i) {
    act(input, i);
    Frame();
    live.push_back(Read(input, steps(i)));
  }
  ASSERT_EQ(recorded.size(), 12u);

  InputSystem replayed(InputBindings::Parse(INPUT_BINDINGS, "test bindings"));
  size_t next = 0;
  replayed.SetFrameSource([&](InputFrame& f) {
    if (next >= recorded.size()) return false;
    f = recorded[next++];
    return true;
  });
  double t = 0;
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    // The replaying input's own devices are pressed all the while: they are not read.
    replayed.Keyboard().SetKey("S", true);
    replayed.Keyboard().AddMouseDelta(Vector2(-50, 0));
    t += INPUT_FRAME;
    replayed.BeginFrame(t, INPUT_FRAME);
    EXPECT_EQ(Read(replayed, steps(i)), live[static_cast<size_t>(i)]);
  }
}

// A source that has no frame, or a frame that lacks axes and buttons or names keys that don't
// exist, leaves the input at rest rather than reading past what it was given.
TEST_F(InputSystemTest, ShortOrEmptyPlaybackFramesReadAsRest) {
  struct Case {
    const char* name;
    bool answer;
    InputFrame frame;
  };
  InputFrame holdFirst;
  holdFirst.buttonsHeld = {true};
  holdFirst.keysWentDown = {-3, 500};
  const Case cases[] = {{"no frame", false, holdFirst}, {"an empty frame", true, InputFrame{}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputSystem in(InputBindings::Parse(INPUT_BINDINGS, "test bindings"));
    in.Keyboard().SetKey("W", true);
    in.Keyboard().SetKey("Mouse1", true);
    in.SetFrameSource([&](InputFrame& f) {
      f = c.frame;
      return c.answer;
    });
    in.BeginFrame(INPUT_FRAME, INPUT_FRAME);
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 0.0f);
    EXPECT_FALSE(in.GetButton("Jump"));
    EXPECT_FALSE(in.GetButton("Aim"));
    EXPECT_TRUE(in.KeysWentDown().empty());
  }
  // A frame of one button (the first bound) for an input of two: the other reads as up, though
  // its key is held on the device.
  InputSystem in(InputBindings::Parse(INPUT_BINDINGS, "test bindings"));
  ASSERT_EQ(in.Bindings().buttons.size(), 2u);
  const std::string first = in.Bindings().buttons[0].name, second = in.Bindings().buttons[1].name;
  in.Keyboard().SetKey("Space", true);
  in.Keyboard().SetKey("Mouse1", true);
  in.SetFrameSource([&](InputFrame& f) {
    f = holdFirst;
    return true;
  });
  in.BeginFrame(INPUT_FRAME, INPUT_FRAME);
  EXPECT_TRUE(in.GetButtonDown(first));
  EXPECT_FALSE(in.GetButton(second));
  EXPECT_TRUE(in.KeysWentDown().empty());  // the frame's keys don't exist
}

}  // namespace
}  // namespace drovanel
