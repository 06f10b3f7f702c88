#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/math/Math.h"

struct SDL_Window;
union SDL_Event;

namespace drovanel {

// The desktop window with its OpenGL context (SDL2). Game code never sees SDL.
class Window {
 public:
  struct Events {
    bool quit = false;
    bool minimized = false;  // the window was minimised or hidden this frame
    bool restored = false;   // ... and came back
    bool focusLost = false;  // another window took the keyboard this frame
    bool resized = false;    // the drawable size changed this frame
  };

  // Opens a resizable window; null (and logged) when there is no display or no OpenGL 3.3.
  static std::unique_ptr<Window> Open(const std::string& title, int width, int height);
  // True when a display is available to open a window on.
  static bool DisplayAvailable();
  // A box with `text` for a player who started the game from a desktop and would not see the log
  // (a game that can't start says why there). Nothing happens without a display.
  static void ShowError(const std::string& title, const std::string& text);
  ~Window();

  Events PollEvents();
  void Clear(const Color& color);
  void Present();
  // Seconds since the previous call (real time).
  float FrameSeconds();
  int Width() const;
  int Height() const;
  // The size of what is drawn, in pixels (larger than the window's size on high-density screens).
  int DrawableWidth() const;
  int DrawableHeight() const;
  // Full screen at the desktop's size, or back to a window of the size it had. False (logged) when
  // the display refuses.
  bool SetFullscreen(bool fullscreen);
  bool IsFullscreen() const;
  // The window's size in screen points, kept on the screen; ignored while full screen until the
  // window comes back. Sizes that are not positive are ignored.
  void SetSize(int width, int height);
  // 1: wait for the display between frames; 0: draw as fast as possible (benchmarks).
  void SetSwapInterval(int interval);

  // Every event PollEvents takes from SDL is passed on to the listeners, in the order they were
  // added (the screen's widget renderer, input). Answers a token for RemoveEventListener.
  int AddEventListener(std::function<void(const SDL_Event&)> listener);
  void RemoveEventListener(int token);
  // For the renderer's libraries only.
  SDL_Window* NativeWindow() const;
  void* GlContext() const;

  struct Impl;

 private:
  Window();
  std::unique_ptr<Impl> _impl;
};

}  // namespace drovanel
