#pragma once
#include <bitset>
#include <string>
#include <string_view>

#include "platform/math/Math.h"

namespace drovanel {

// What the keyboard and the mouse are doing, as the window reports it: which keys (and mouse
// buttons, named "Mouse0" to "Mouse4") are down, and how far the mouse and its wheel moved
// since the frame began. The window code translates its events into these names; the input
// system reads the state once at the start of each frame and then clears what was per frame.
//
// Key names: "A" to "Z", "0" to "9", "F1" to "F12", "Keypad0" to "Keypad9", "Space", "Return",
// "Escape", "Tab", "Backspace", "CapsLock", "LeftShift", "RightShift", "LeftControl",
// "RightControl", "LeftAlt", "RightAlt", "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
// "Insert", "Delete", "Home", "End", "PageUp", "PageDown", "Minus", "Equals", "LeftBracket",
// "RightBracket", "Semicolon", "Quote", "Comma", "Period", "Slash", "Backslash", "BackQuote",
// "KeypadEnter", "Mouse0" to "Mouse4". Names match without regard to letter case.
class KeyboardMouseState {
 public:
  static constexpr int KEY_COUNT = 128;
  // The index of a key name, or -1 when there is no such key.
  static int KeyIndex(std::string_view name);
  static std::string_view KeyName(int index);

  // A key went down or up. False (and nothing changes) for an unknown name.
  bool SetKey(std::string_view name, bool down);
  void SetKey(int index, bool down);
  void SetMouseButton(int button, bool down);  // 0 left, 1 right, 2 middle, 3 and 4 the side buttons
  void AddMouseDelta(const Vector2& delta);  // right and up positive
  void AddWheel(float notches);
  // Every key up (the window lost focus).
  void ReleaseAll() { _down.reset(); }

  bool IsDown(int index) const { return index >= 0 && index < KEY_COUNT && _down[static_cast<size_t>(index)]; }
  // Went down since the frame began, even if it is already up again (a tap shorter than a frame).
  bool WentDown(int index) const {
    return index >= 0 && index < KEY_COUNT && _wentDown[static_cast<size_t>(index)];
  }
  const Vector2& MouseDelta() const { return _mouseDelta; }
  float Wheel() const { return _wheel; }

  // The input system, after reading the state: forgets taps and movement.
  void EndFrame();

 private:
  std::bitset<KEY_COUNT> _down, _wentDown;
  Vector2 _mouseDelta{0};
  float _wheel = 0;
};

}  // namespace drovanel
