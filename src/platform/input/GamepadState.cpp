/*
 * Records button and axis values by index, with overloads by name that look up the index and
 * return false for an unknown name. Presses are also latched until EndFrame, so the state has to
 * be read before that call.
 */
#include "platform/input/GamepadState.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/input/InputNames.h"

namespace drovanel {

namespace {
// A name's place in this list is its index in the bitsets, so the length must match BUTTON_COUNT;
// the axis list pairs with AXIS_COUNT likewise.
const std::vector<std::string>& Buttons() {
  static const std::vector<std::string> names = {"A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick",
                                                 "RightStick", "LeftShoulder", "RightShoulder", "DPadUp",
                                                 "DPadDown", "DPadLeft", "DPadRight"};
  return names;
}
const std::vector<std::string>& Axes() {
  static const std::vector<std::string> names = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
  return names;
}
}  // namespace

int GamepadState::ButtonIndex(std::string_view name) { return input::IndexOf(Buttons(), name); }
int GamepadState::AxisIndex(std::string_view name) { return input::IndexOf(Axes(), name); }

bool GamepadState::SetButton(std::string_view name, bool down) {
  const int index = ButtonIndex(name);
  if (index < 0) return false;
  SetButton(index, down);
  return true;
}

void GamepadState::SetButton(int index, bool down) {
  if (index < 0 || index >= BUTTON_COUNT) return;
  const auto i = static_cast<size_t>(index);
  // Only the change from up to down counts as a press. Release leaves the mark, so a tap that
  // starts and ends within one frame is still seen.
  if (down && !_down[i]) _wentDown[i] = true;
  _down[i] = down;
}

bool GamepadState::SetAxis(std::string_view name, float value) {
  const int index = AxisIndex(name);
  if (index < 0) return false;
  SetAxis(index, value);
  return true;
}

void GamepadState::SetAxis(int index, float value) {
  if (index < 0 || index >= AXIS_COUNT) return;
  _axes[static_cast<size_t>(index)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void GamepadState::Clear() {
  _down.reset();
  _wentDown.reset();
  _axes.fill(0);
}

}  // namespace drovanel
