/*
 * Holds the fixed table of key names and turns reported key, button, mouse and wheel changes into
 * per-frame state. The setters that take a name or a mouse button look up an index in that table
 * and end in SetKey(int, bool), which keeps two bits per key: down now, and pressed since the last
 * EndFrame. Movement adds up until EndFrame clears it, so the state has to be read before that
 * call.
 */
#include "platform/input/KeyboardMouseState.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/input/InputNames.h"

namespace drovanel {

namespace {
// A key's index is its position here, built once on first use. "A" is 0, "0" is 26, "F1" is 36 and
// "Mouse0" is 92. The five mouse names must stay consecutive and in order, because SetMouseButton
// adds the button number to the index of "Mouse0".
const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (char c = 'A'; c <= 'Z'; ++c) k.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) k.emplace_back(1, c);
    for (int i = 1; i <= 12; ++i) k.push_back("F" + std::to_string(i));
    for (int i = 0; i <= 9; ++i) k.push_back("Keypad" + std::to_string(i));
    for (const char* name : {"Space", "Return", "Escape", "Tab", "Backspace", "CapsLock", "LeftShift", "RightShift",
                             "LeftControl", "RightControl", "LeftAlt", "RightAlt", "UpArrow", "DownArrow",
                             "LeftArrow", "RightArrow", "Insert", "Delete", "Home", "End", "PageUp", "PageDown",
                             "Minus", "Equals", "LeftBracket", "RightBracket", "Semicolon", "Quote", "Comma",
                             "Period", "Slash", "Backslash", "BackQuote", "KeypadEnter"})
      k.emplace_back(name);
    for (int i = 0; i <= 4; ++i) k.push_back("Mouse" + std::to_string(i));
    return k;
  }();
  return keys;
}
}  // namespace

int KeyboardMouseState::KeyIndex(std::string_view name) {
  // The sum is the length of the name list, 97, so that each index fits the bitsets. Adding names
  // to the list means raising it here too.
  static_assert(KEY_COUNT >= 26 + 10 + 12 + 10 + 34 + 5);
  return input::IndexOf(Keys(), name);
}

std::string_view KeyboardMouseState::KeyName(int index) {
  const auto& keys = Keys();
  return index >= 0 && static_cast<size_t>(index) < keys.size() ? std::string_view(keys[static_cast<size_t>(index)])
                                                                  : std::string_view();
}

bool KeyboardMouseState::SetKey(std::string_view name, bool down) {
  const int index = KeyIndex(name);
  if (index < 0) return false;
  SetKey(index, down);
  return true;
}

void KeyboardMouseState::SetKey(int index, bool down) {
  if (index < 0 || index >= KEY_COUNT) return;
  const auto i = static_cast<size_t>(index);
  // Just the change from up to down counts as a press; a key reported down again while held adds
  // none.
  if (down && !_down[i]) _wentDown[i] = true;
  _down[i] = down;
}

void KeyboardMouseState::SetMouseButton(int button, bool down) {
  if (button < 0 || button > 4) return;
  SetKey(KeyIndex("Mouse0") + button, down);
}

// One infinite or NaN delta would spoil the sum for the rest of the frame, so it is dropped whole.
void KeyboardMouseState::AddMouseDelta(const Vector2& delta) {
  if (std::isfinite(delta.x) && std::isfinite(delta.y)) _mouseDelta += delta;
}

void KeyboardMouseState::AddWheel(float notches) {
  if (std::isfinite(notches)) _wheel += notches;
}

void KeyboardMouseState::EndFrame() {
  _wentDown.reset();
  _mouseDelta = Vector2(0);
  _wheel = 0;
}

}  // namespace drovanel
