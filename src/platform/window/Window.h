#pragma once
#include <memory>
#include <string>

#include "platform/math/Math.h"

namespace drovanel {

// The desktop window with its OpenGL context (SDL2). Game code never sees SDL.
class Window {
 public:
  struct Events {
    bool quit = false;
    bool minimized = false;  // the window was minimised or hidden this frame
    bool restored = false;   // ... and came back
  };

  // Opens a resizable window; null (and logged) when there is no display or no OpenGL 3.3.
  static std::unique_ptr<Window> Open(const std::string& title, int width, int height);
  // True when a display is available to open a window on.
  static bool DisplayAvailable();
  ~Window();

  Events PollEvents();
  void Clear(const Color& color);
  void Present();
  // Seconds since the previous call (real time).
  float FrameSeconds();
  int Width() const;
  int Height() const;

  struct Impl;

 private:
  Window();
  std::unique_ptr<Impl> _impl;
};

}  // namespace drovanel
