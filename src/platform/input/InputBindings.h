#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputType.h"

namespace drovanel {

// Which keys, mouse movements, gamepad controls and touch controls drive each named axis and
// button, read from content ("input/bindings.json"):
//
//   {"inputType": "Standalone",
//    "touch": {"joysticks": ["Move"], "buttons": ["Jump"]},
//    "axes": {"Horizontal": {"positive": ["D"], "negative": ["A"], "gamepad": ["LeftX"],
//                            "touch": ["Move.X"], "sensitivity": 3, "gravity": 3, "deadZone": 0.19},
//             "Mouse X": {"mouse": "X", "scale": 0.1}},
//    "buttons": {"Jump": {"keys": ["Space"], "gamepad": ["A"], "touch": ["Jump"]}}}
//
// Axes: "positive"/"negative" keys, "gamepadPositive"/"gamepadNegative" gamepad buttons,
// "gamepad" sticks or triggers, "touch" joystick axes ("<joystick>.X" or ".Y"), "mouse" ("X",
// "Y" or "Wheel") times "scale"; a "-" before a gamepad or touch name turns it round, and
// "invert": true turns the mouse round. Keys move the smoothed value towards their direction at
// "sensitivity" per second and back to rest at "gravity" per second; with "snap" (the default)
// pressing the other way starts from rest. Gamepad values within "deadZone" of rest read 0.
// Buttons: "keys", "gamepad" buttons (or triggers and sticks, pressed past half way) and
// "touch" buttons.
//
// A name that is not known (a key, a gamepad control, an undeclared touch control, a setting) is
// reported with the file and the binding, and skipped; the rest of the file still counts.
struct InputBindings {
  struct SignedRef {
    int index = -1;
    bool invert = false;
  };
  struct TouchAxisRef {
    int joystick = -1;
    int component = 0;  // 0 = X, 1 = Y
    bool invert = false;
  };
  enum class MouseAxis { None, X, Y, Wheel };
  struct Axis {
    std::string name;
    std::vector<int> positive, negative;                 // keys
    std::vector<int> gamepadPositive, gamepadNegative;   // gamepad buttons
    std::vector<SignedRef> gamepad;                      // gamepad axes
    std::vector<TouchAxisRef> touch;
    MouseAxis mouse = MouseAxis::None;
    bool invertMouse = false;
    float scale = 0.1f;
    float sensitivity = 3;
    float gravity = 3;
    float deadZone = 0.19f;
    bool snap = true;
  };
  struct Button {
    std::string name;
    std::vector<int> keys;
    std::vector<int> gamepadButtons;
    std::vector<SignedRef> gamepadAxes;
    std::vector<int> touch;
  };

  InputType type = InputType::Standalone;
  std::vector<std::string> joysticks, touchButtons;
  std::vector<Axis> axes;
  std::vector<Button> buttons;
  // One text per problem found while reading (also logged).
  std::vector<std::string> problems;

  static InputBindings Parse(std::string_view text, const std::string& file);
  // Reads the file; a missing or unreadable one gives no bindings at all (reported).
  static InputBindings Load(const std::string& path);
  // "<content>/input/bindings.json".
  static std::string DefaultPath();
};

}  // namespace drovanel
