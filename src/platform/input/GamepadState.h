#pragma once
#include <array>
#include <bitset>
#include <string_view>

namespace drovanel {

// A game controller as the window reports it: buttons down and stick and trigger positions.
// Sticks read -1 to 1 with up and right positive; triggers 0 to 1.
//
// Button names: "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick",
// "LeftShoulder", "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight".
// Axis names: "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger".
class GamepadState {
 public:
  static constexpr int BUTTON_COUNT = 15;
  static constexpr int AXIS_COUNT = 6;
  // Index of a button or axis name (letter case ignored), or -1.
  static int ButtonIndex(std::string_view name);
  static int AxisIndex(std::string_view name);

  bool SetButton(std::string_view name, bool down);
  void SetButton(int index, bool down);
  // Kept within -1..1; a value that is not a number reads as 0.
  bool SetAxis(std::string_view name, float value);
  void SetAxis(int index, float value);
  // Unplugged: every button up, every axis at rest.
  void Clear();

  bool IsDown(int index) const {
    return index >= 0 && index < BUTTON_COUNT && _down[static_cast<size_t>(index)];
  }
  bool WentDown(int index) const {
    return index >= 0 && index < BUTTON_COUNT && _wentDown[static_cast<size_t>(index)];
  }
  float Axis(int index) const { return index >= 0 && index < AXIS_COUNT ? _axes[static_cast<size_t>(index)] : 0.0f; }

  // The input system, after reading the state: forgets taps.
  void EndFrame() { _wentDown.reset(); }

 private:
  std::bitset<BUTTON_COUNT> _down, _wentDown;
  std::array<float, AXIS_COUNT> _axes{};
};

}  // namespace drovanel
