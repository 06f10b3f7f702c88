#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Math.h"

namespace drovanel {

// An on-screen joystick: where the thumb holds it, -1 to 1 on each axis (right and up positive).
class VirtualJoystick {
 public:
  explicit VirtualJoystick(std::string name = {}) : _name(std::move(name)) {}
  const std::string& Name() const { return _name; }
  const Vector2& Value() const { return _value; }
  // Each axis kept within -1..1; a value that is not a number reads as 0.
  void SetValue(const Vector2& value);
  // From a drag: the pointer's offset from the stick's centre, `radius` pixels being full
  // deflection; further out the stick stays at full deflection in that direction.
  void SetFromDrag(const Vector2& center, const Vector2& pointer, float radius);
  void Release() { _value = Vector2(0); }

 private:
  std::string _name;
  Vector2 _value{0};
};

// The touch controls the bindings declare: named on-screen joysticks and buttons. The on-screen
// widgets write them; the input system reads them at the start of each frame.
class TouchControls {
 public:
  // Replaces the declared controls (every one at rest).
  void Declare(const std::vector<std::string>& joysticks, const std::vector<std::string>& buttons);
  const std::vector<std::string>& ButtonNames() const { return _buttonNames; }

  // Null when no joystick of that name is declared.
  VirtualJoystick* Joystick(std::string_view name);
  const VirtualJoystick* Joystick(int index) const;
  int JoystickIndex(std::string_view name) const;
  // False when no button of that name is declared.
  bool SetButton(std::string_view name, bool down);
  int ButtonIndex(std::string_view name) const;
  bool IsDown(int index) const;
  bool WentDown(int index) const;
  // Every finger lifted.
  void ReleaseAll();

  void EndFrame();

 private:
  std::vector<VirtualJoystick> _joysticks;
  std::vector<std::string> _joystickNames, _buttonNames;
  std::vector<char> _down, _wentDown;
};

}  // namespace drovanel
