#pragma once
#include <string_view>

namespace drovanel {

class Window;

// Carries the window's keyboard, mouse and wheel into the named input of the running world, and
// the input's cursor lock back to the window (a locked cursor turns the view by relative motion).
class WindowInput {
 public:
  explicit WindowInput(Window& window);
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  // Once a frame, before the world's frame: applies the cursor state the game asked for.
  void ApplyCursor();

  // The input's name of an SDL key code ("W", "LeftShift", "Space"...); empty when it has none.
  static std::string_view KeyName(int sdlKeycode);

 private:
  Window& _window;
  int _listener = 0;
  bool _relative = false;
};

}  // namespace drovanel
