/*
 * Feeds SDL controller events to GamepadInput and checks what reaches the game's input. The first
 * two tests make events by hand, let the static Translate write them into an InputSystem's gamepad
 * state, run BeginFrame and then read axes and buttons by their bound names. The last two attach a
 * virtual controller and pass SDL's own event queue to Handle, which opens and drops controllers
 * as they come and go. Those two skip themselves where SDL can't make such a controller, and they
 * compare connection counts with a starting count because real pads may be plugged in.
 */
#include "platform/window/GamepadInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "render/SdlTestEvents.h"

#include <string>
#include <vector>

#include "platform/input/GamepadState.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"

namespace drovanel {
namespace {

using testing::BlankEvent;
// The value is in SDL's raw range, -32768 to 32767, and has to fit it, since the cast would
// silently wrap a larger one.
SDL_Event PadAxis(int axis, int value) {
  SDL_Event e = BlankEvent(SDL_CONTROLLERAXISMOTION);
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = static_cast<Sint16>(value);
  return e;
}
SDL_Event PadButton(int button, bool down) {
  SDL_Event e = BlankEvent(down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP);
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}


// A parse problem is recorded with EXPECT because ASSERT can't be used in a function that returns
// a value. The message calls front() only when the check fails, so never on an empty list.
InputSystem BoundInput(const std::string& json) {
  InputBindings bindings = InputBindings::Parse(json, "test bindings");
  EXPECT_TRUE(bindings.problems.empty()) << bindings.problems.front();
  return InputSystem(std::move(bindings));
}

// Sticks read up and right positive, triggers 0..1, as the bindings expect them.
TEST(GamepadInputTest, SticksAndTriggersReachTheNamedAxesTheRightWayRound) {
  // Dead zones of 0 let small deflections through unchanged, so the expected values are plain
  // fractions of full scale. The right trigger feeds both the Throttle axis and the Fire button.
  const std::string json = R"({"axes": {
      "Horizontal": {"gamepad": ["LeftX"], "deadZone": 0}, "Vertical": {"gamepad": ["LeftY"], "deadZone": 0},
      "Look X": {"gamepad": ["RightX"], "deadZone": 0}, "Look Y": {"gamepad": ["RightY"], "deadZone": 0},
      "Brake": {"gamepad": ["LeftTrigger"], "deadZone": 0}, "Throttle": {"gamepad": ["RightTrigger"], "deadZone": 0}},
    "buttons": {"Fire": {"gamepad": ["RightTrigger"]}}})";
  // SDL counts a stick's y downwards, so the expected sign flips for LeftY and RightY: 8192 on
  // RightY is a quarter of the way down and reads -0.25. Halves aren't exact, as 16384 / 32767 is
  // 0.50002, which the tolerance of 1e-3 below allows for.
  const struct {
    int sdlAxis;
    int raw;
    const char* axis;
    float expected;
  } cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, "Horizontal", 1},
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, "Horizontal", -1},
      {SDL_CONTROLLER_AXIS_LEFTX, 16384, "Horizontal", 0.5f},
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, "Vertical", 1},  // pushed up
      {SDL_CONTROLLER_AXIS_LEFTY, 32767, "Vertical", -1},
      {SDL_CONTROLLER_AXIS_RIGHTX, -16384, "Look X", -0.5f},
      {SDL_CONTROLLER_AXIS_RIGHTY, -16384, "Look Y", 0.5f},
      {SDL_CONTROLLER_AXIS_RIGHTY, 8192, "Look Y", -0.25f},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "Brake", 1},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384, "Throttle", 0.5f},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0, "Throttle", 0},
  };
  double time = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.axis) + " at " + std::to_string(c.raw));
    // A new input system for each case keeps a deflection from an earlier case out of the result.
    InputSystem input = BoundInput(json);
    EXPECT_TRUE(GamepadInput::Translate(PadAxis(c.sdlAxis, c.raw), input.Gamepad()));
    input.BeginFrame(time += 0.02, 0.02f);
    EXPECT_NEAR(input.GetAxisRaw(c.axis), c.expected, 1e-3);
  }
  // A trigger pulled past half way presses a button bound to it.
  InputSystem input = BoundInput(json);
  // 20000 is about 0.61 of full travel and 10000 about 0.31, so the two events lie on either side
  // of the half-way point. The same input system is kept for both, because a release only shows
  // against the frame before it.
  GamepadInput::Translate(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000), input.Gamepad());
  input.BeginFrame(0.02, 0.02f);
  EXPECT_TRUE(input.GetButtonDown("Fire"));
  GamepadInput::Translate(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 10000), input.Gamepad());
  input.BeginFrame(0.04, 0.02f);
  EXPECT_TRUE(input.GetButtonUp("Fire"));
}

TEST(GamepadInputTest, EveryControllerButtonReachesTheButtonBoundToItsName) {
  const struct {
    int sdlButton;
    const char* name;
  } cases[] = {{SDL_CONTROLLER_BUTTON_A, "A"},
               {SDL_CONTROLLER_BUTTON_B, "B"},
               {SDL_CONTROLLER_BUTTON_X, "X"},
               {SDL_CONTROLLER_BUTTON_Y, "Y"},
               {SDL_CONTROLLER_BUTTON_BACK, "Back"},
               {SDL_CONTROLLER_BUTTON_GUIDE, "Guide"},
               {SDL_CONTROLLER_BUTTON_START, "Start"},
               {SDL_CONTROLLER_BUTTON_LEFTSTICK, "LeftStick"},
               {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "RightStick"},
               {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "LeftShoulder"},
               {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "RightShoulder"},
               {SDL_CONTROLLER_BUTTON_DPAD_UP, "DPadUp"},
               {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "DPadDown"},
               {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "DPadLeft"},
               {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "DPadRight"}};
  // One named button per controller button: "Pad A" is bound to "A", and so on.
  std::string json = R"({"buttons": {)";
  // The loop variable has to be a reference: the first entry, which gets no comma before it, is
  // recognised by its address. The text grows as "Pad A": {"gamepad": ["A"]}, "Pad B": {"gamepad":
  // ["B"]} and so on.
  for (const auto& c : cases)
    json += std::string(&c == cases ? "" : ", ") + "\"Pad " + c.name + "\": {\"gamepad\": [\"" + c.name + "\"]}";
  json += "}}";
  InputSystem input = BoundInput(json);
  double time = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(GamepadInput::Translate(PadButton(c.sdlButton, true), input.Gamepad()));
    input.BeginFrame(time += 0.02, 0.02f);
    // Reads every bound button, not just the pressed one, so a press that lands on a wrong or a
    // second name is caught. Entries are compared by address, which makes exactly one of them
    // expected to be down.
    for (const auto& other : cases)
      EXPECT_EQ(input.GetButton(std::string("Pad ") + other.name), &other == &c) << other.name;
    EXPECT_TRUE(input.GetButtonDown(std::string("Pad ") + c.name));
    // Released before the next case, or two buttons would be down there and the check of all names
    // would fail.
    GamepadInput::Translate(PadButton(c.sdlButton, false), input.Gamepad());
    input.BeginFrame(time += 0.02, 0.02f);
    EXPECT_TRUE(input.GetButtonUp(std::string("Pad ") + c.name));
  }
  // Buttons the game has no name for change nothing.
  EXPECT_FALSE(GamepadInput::Translate(PadButton(SDL_CONTROLLER_BUTTON_MISC1, true), input.Gamepad()));
  // A frame has to begin before the names are read, so that a change wrongly made by the unnamed
  // button would show.
  input.BeginFrame(time += 0.02, 0.02f);
  for (const auto& c : cases) EXPECT_FALSE(input.GetButton(std::string("Pad ") + c.name)) << c.name;
}

// Plugging in and pulling out, with SDL's virtual controller standing in for a real one.
class VirtualPad {
 public:
  // Button numbers start at 0, so the highest one used plus 1 is the number of buttons. The
  // instance id is kept because a device's index can shift when others come or go. If attaching
  // fails, the id stays -1 and Plugged() is false.
  VirtualPad() {
    _index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1, 0);
    if (_index >= 0) _id = SDL_JoystickGetDeviceInstanceID(_index);
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool Plugged() const { return _id >= 0; }
  // The pad's own joystick, open while some controller handle is.
  SDL_Joystick* Joystick() const { return SDL_JoystickFromInstanceID(_id); }
  // Looks up the device's present index by its id, as detaching needs an index. Resetting the id
  // makes a second call do nothing, so a test may unplug early and still leave the destructor to
  // run.
  void Unplug() {
    if (_id < 0) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == _id) SDL_JoystickDetachVirtual(i);
    _id = -1;
  }

 private:
  int _index = -1;
  SDL_JoystickID _id = -1;
};

TEST(GamepadInputTest, ControllersAreOpenedWhenPluggedInAndTheStateClearedWhenTheLastGoes) {
  // Built before the virtual pad, which needs SDL's controller layer to be up already.
  GamepadInput pads;
  GamepadState state;
  // Empties the whole queue into the handler. Plugging, unplugging and virtual presses show in the
  // count or the state only after such a pass.
  const auto pump = [&](GamepadInput& handler) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handler.Handle(e, &state);
  };
  // Takes in what is already queued, so the count below is a steady starting point.
  pump(pads);
  const int before = pads.ConnectedCount();  // pads really plugged into this machine

  VirtualPad pad;
  if (!pad.Plugged()) GTEST_SKIP() << "SDL can't make a virtual controller here: " << SDL_GetError();
  pump(pads);
  EXPECT_EQ(pads.ConnectedCount(), before + 1);
  // The joystick can be found by id only while a handle to it is open, so this also shows that the
  // handler opened the pad.
  ASSERT_NE(pad.Joystick(), nullptr);

  SDL_JoystickSetVirtualButton(pad.Joystick(), SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  // The axis minimum is the stick pushed fully up, which the state holds as +1.
  SDL_JoystickSetVirtualAxis(pad.Joystick(), SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);
  pump(pads);
  EXPECT_TRUE(state.IsDown(GamepadState::ButtonIndex("A")));
  EXPECT_FLOAT_EQ(state.Axis(GamepadState::AxisIndex("LeftY")), 1);

  // A press whose release never came (the pad itself lets go of what it reported when pulled out).
  pads.Handle(PadButton(SDL_CONTROLLER_BUTTON_B, true), &state);
  // Passed straight to the handler, past the virtual device, so SDL has no press or deflection of
  // its own to undo when the pad goes. Only the handler can clear these.
  pads.Handle(PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 20000), &state);
  ASSERT_TRUE(state.IsDown(GamepadState::ButtonIndex("B")));

  pad.Unplug();
  pump(pads);
  EXPECT_EQ(pads.ConnectedCount(), before);
  // The state is cleared when the last controller goes. With a real pad still connected that
  // moment doesn't come, so these checks apply only when there was none at the start.
  if (before == 0) {
    for (const char* button : {"A", "B"}) EXPECT_FALSE(state.IsDown(GamepadState::ButtonIndex(button))) << button;
    for (const char* axis : {"LeftY", "RightX"}) EXPECT_EQ(state.Axis(GamepadState::AxisIndex(axis)), 0) << axis;
  }
}

TEST(GamepadInputTest, AControllerPluggedInBeforeStartIsOpenedOnce) {
  GamepadInput earlier;  // keeps SDL's controller layer up, which the virtual pad needs
  VirtualPad pad;
  if (!pad.Plugged()) GTEST_SKIP() << "SDL can't make a virtual controller here: " << SDL_GetError();
  GamepadState state;
  // Built after the pad was attached, so it has to find the pad by itself: the count is read
  // before any event is handled.
  GamepadInput pads;
  const int atStart = pads.ConnectedCount();
  EXPECT_GE(atStart, 1);
  // SDL announces the pads present at start as added: nothing more is opened.
  SDL_Event e;
  while (SDL_PollEvent(&e)) pads.Handle(e, &state);
  // An unchanged count shows that the queued announcement didn't open the same pad a second time.
  EXPECT_EQ(pads.ConnectedCount(), atStart);
  pad.Unplug();
  while (SDL_PollEvent(&e)) pads.Handle(e, &state);
  // One removal takes away exactly one connection, and any real pads stay counted.
  EXPECT_EQ(pads.ConnectedCount(), atStart - 1);
}

}  // namespace
}  // namespace drovanel
