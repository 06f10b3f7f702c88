// Fuzzes the reader of the input bindings (content/input/bindings.json) with arbitrary text: it
// must never crash or throw, and what it keeps must be sound: every key, gamepad control and
// touch control it refers to exists, the settings are finite and within their ranges, the touch
// controls are declared once. The input system then runs frames on those bindings with every key,
// button and touch control held and the sticks pushed all the way (then let go), and every axis
// that no mouse drives reads a finite value within -1..1.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/GamepadState.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputNames.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyboardMouseState.h"

#include "FuzzCheck.h"

namespace {

using namespace drovanel;
using drovanel::fuzz::Check;

void CheckDeclaredOnce(const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size(); ++i)
    for (size_t j = 0; j < i; ++j) Check(!input::SameName(names[i], names[j]));
}

void CheckAxis(const InputBindings& b, const InputBindings::Axis& axis) {
  for (const auto* keys : {&axis.positive, &axis.negative})
    for (int k : *keys) Check(k >= 0 && k < KeyboardMouseState::KEY_COUNT);
  for (const auto* buttons : {&axis.gamepadPositive, &axis.gamepadNegative})
    for (int g : *buttons) Check(g >= 0 && g < GamepadState::BUTTON_COUNT);
  for (const auto& g : axis.gamepad) Check(g.index >= 0 && g.index < GamepadState::AXIS_COUNT);
  for (const auto& t : axis.touch) {
    Check(t.joystick >= 0 && static_cast<size_t>(t.joystick) < b.joysticks.size());
    Check(t.component == 0 || t.component == 1);
  }
  Check(std::isfinite(axis.scale));
  Check(std::isfinite(axis.sensitivity) && axis.sensitivity >= 0);
  Check(std::isfinite(axis.gravity) && axis.gravity >= 0);
  Check(std::isfinite(axis.deadZone) && axis.deadZone >= 0 && axis.deadZone < 1);
}

void CheckButton(const InputBindings& b, const InputBindings::Button& button) {
  for (int k : button.keys) Check(k >= 0 && k < KeyboardMouseState::KEY_COUNT);
  for (int g : button.gamepadButtons) Check(g >= 0 && g < GamepadState::BUTTON_COUNT);
  for (const auto& g : button.gamepadAxes) Check(g.index >= 0 && g.index < GamepadState::AXIS_COUNT);
  for (int t : button.touch) Check(t >= 0 && static_cast<size_t>(t) < b.touchButtons.size());
}

// Every source driven to `amount` (1 pushed all the way, -1 the other way, 0 let go).
void Drive(InputSystem& input, const InputBindings& b, float amount) {
  const bool down = amount != 0;
  for (int k = 0; k < KeyboardMouseState::KEY_COUNT; ++k) input.Keyboard().SetKey(k, down);
  for (int g = 0; g < GamepadState::BUTTON_COUNT; ++g) input.Gamepad().SetButton(g, down);
  for (int a = 0; a < GamepadState::AXIS_COUNT; ++a) input.Gamepad().SetAxis(a, amount);
  for (const std::string& name : b.touchButtons) input.Touch().SetButton(name, down);
  for (const std::string& name : b.joysticks)
    if (VirtualJoystick* stick = input.Touch().Joystick(name)) stick->SetValue(Vector2(amount, -amount));
}

void CheckAxes(const InputSystem& input, const InputBindings& b) {
  for (const InputBindings::Axis& axis : b.axes) {
    if (axis.mouse != InputBindings::MouseAxis::None) continue;
    for (const float v : {input.GetAxis(axis.name), input.GetAxisRaw(axis.name)})
      Check(std::isfinite(v) && v >= -1 && v <= 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  drovanel::fuzz::QuietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const InputBindings b = InputBindings::Parse(text, "fuzz.json");
  CheckDeclaredOnce(b.joysticks);
  CheckDeclaredOnce(b.touchButtons);
  for (const auto& axis : b.axes) CheckAxis(b, axis);
  for (const auto& button : b.buttons) CheckButton(b, button);

  InputSystem input{InputBindings(b)};
  double time = 0;
  for (const float amount : {1.f, -1.f, 0.f}) {
    Drive(input, b, amount);
    for (int frame = 0; frame < 3; ++frame) {
      time += 1.0 / 60;
      input.BeginFrame(time, 1.f / 60);
      CheckAxes(input, b);
    }
  }
  return 0;
}
