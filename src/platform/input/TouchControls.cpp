/*
 * Stores the positions of on-screen joysticks and the state of on-screen buttons under the names
 * given to Declare. Names are resolved to indexes, and those index parallel vectors: joystick
 * names beside joysticks, button names beside the down and went-down flags. Writers go by name;
 * EndFrame clears the presses once the frame has read them.
 */
#include "platform/input/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputNames.h"

namespace drovanel {

// The axes are limited separately, so (1, 1) is kept here, while a drag is limited to the unit
// circle.
void VirtualJoystick::SetValue(const Vector2& value) {
  const auto clean = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
  _value = Vector2(clean(value.x), clean(value.y));
}

void VirtualJoystick::SetFromDrag(const Vector2& center, const Vector2& pointer, float radius) {
  // Written as a negated comparison so that a NaN radius is caught along with zero and negative
  // ones.
  if (!(radius > 0) || !std::isfinite(radius)) {
    Release();
    return;
  }
  Vector2 offset = (pointer - center) / radius;
  const float length = glm::length(offset);
  if (!std::isfinite(length)) {
    Release();
    return;
  }
  // Shortens the offset but keeps its direction: centre (100, 100), pointer (160, 180) and radius
  // 50 give (1.2, 1.6), length 2, stored as (0.6, 0.8).
  if (length > 1) offset /= length;
  SetValue(offset);
}

// Rebuilds the vectors together so that their indexes agree. Indexes and joystick pointers
// obtained earlier must be looked up again.
void TouchControls::Declare(const std::vector<std::string>& joysticks, const std::vector<std::string>& buttons) {
  _joystickNames = joysticks;
  _joysticks.clear();
  for (const std::string& name : joysticks) _joysticks.emplace_back(name);
  _buttonNames = buttons;
  _down.assign(buttons.size(), 0);
  _wentDown.assign(buttons.size(), 0);
}

int TouchControls::JoystickIndex(std::string_view name) const { return input::IndexOf(_joystickNames, name); }
int TouchControls::ButtonIndex(std::string_view name) const { return input::IndexOf(_buttonNames, name); }

VirtualJoystick* TouchControls::Joystick(std::string_view name) {
  const int index = JoystickIndex(name);
  return index < 0 ? nullptr : &_joysticks[static_cast<size_t>(index)];
}

const VirtualJoystick* TouchControls::Joystick(int index) const {
  return index >= 0 && static_cast<size_t>(index) < _joysticks.size() ? &_joysticks[static_cast<size_t>(index)]
                                                                        : nullptr;
}

bool TouchControls::SetButton(std::string_view name, bool down) {
  const int index = ButtonIndex(name);
  if (index < 0) return false;
  const auto i = static_cast<size_t>(index);
  if (down && !_down[i]) _wentDown[i] = 1;
  _down[i] = down ? 1 : 0;
  return true;
}

bool TouchControls::IsDown(int index) const {
  return index >= 0 && static_cast<size_t>(index) < _down.size() && _down[static_cast<size_t>(index)];
}

bool TouchControls::WentDown(int index) const {
  return index >= 0 && static_cast<size_t>(index) < _wentDown.size() && _wentDown[static_cast<size_t>(index)];
}

// Leaves the went-down flags alone, so a tap made earlier in the frame can still be read.
void TouchControls::ReleaseAll() {
  std::fill(_down.begin(), _down.end(), 0);
  for (VirtualJoystick& j : _joysticks) j.Release();
}

void TouchControls::EndFrame() { std::fill(_wentDown.begin(), _wentDown.end(), 0); }

}  // namespace drovanel
