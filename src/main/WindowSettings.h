#pragma once
#include <cstdint>

namespace drovanel {

class Window;
enum class Setting;

// Keeps the window as the player's settings say, full screen or a window of the chosen size: at
// once when made, and again whenever either setting changes, for as long as it lives.
class WindowSettings {
 public:
  explicit WindowSettings(Window& window);
  ~WindowSettings();
  WindowSettings(const WindowSettings&) = delete;
  WindowSettings& operator=(const WindowSettings&) = delete;

 private:
  void Apply();

  Window& _window;
  uint64_t _listener = 0;
};

}  // namespace drovanel
