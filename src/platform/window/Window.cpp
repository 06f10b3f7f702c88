/*
 * Owns an SDL window with an OpenGL 3.3 core context and gives the program its events, sizes and
 * frame times. Open does the setup and returns null when the window or context can't be made; the
 * methods that work on a window rely on the one it created. PollEvents drains SDL's queue, sums up
 * what matters to the main loop and hands each event to the listeners. Clear and Present begin and
 * end a drawn frame, and FrameSeconds measures the time between its own calls.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/log/Console.h"

namespace drovanel {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // The counter at the latest FrameSeconds call, or at the end of Open before the first one.
  Uint64 lastCounter = 0;
  // The drawable size PollEvents last saw, kept only to notice a change.
  int drawableWidth = 0;
  int drawableHeight = 0;
  std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> listeners;
  // Counts up and is not reset, so the token of a removed listener doesn't come to mean a newer
  // one.
  int nextToken = 1;
};

Window::Window() : _impl(std::make_unique<Impl>()) {}

Window::~Window() {
  // The context goes before its window. Either may be null when Open gave up halfway.
  if (_impl->context) SDL_GL_DeleteContext(_impl->context);
  if (_impl->window) SDL_DestroyWindow(_impl->window);
  // SDL's video stays up, and with it the OpenGL driver (see Open), until the process ends.
}

bool Window::DisplayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // The offscreen driver needs no display server, so it counts as available without the variables
  // below.
  if (driver && std::string(driver) == "offscreen") return true;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (wayland && *wayland);
}

void Window::ShowError(const std::string& title, const std::string& text) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // With the offscreen driver nobody could see or dismiss a message box, so none is raised
  // although a window can be opened.
  if (!DisplayAvailable() || (driver && std::string(driver) == "offscreen")) return;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0)
    Console::Write(Console::Level::Warning, std::string("The message box can't be shown: ") + SDL_GetError());
}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Console::Write(Console::Level::Error, std::string("The window can't be opened: ") + SDL_GetError());
    return nullptr;
  }
  // From here on an early return destroys this object, and its destructor frees whatever was
  // already created.
  std::unique_ptr<Window> w(new Window());
  // The OpenGL driver stays loaded until the process ends: unloading it when a window closes
  // saves nothing, and strands the driver's own allocations (leak checkers then report them).
  static const bool driverPinned = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)driverPinned;
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  w->_impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!w->_impl->window) {
    Console::Write(Console::Level::Error, std::string("The window can't be opened: ") + SDL_GetError());
    return nullptr;
  }
  w->_impl->context = SDL_GL_CreateContext(w->_impl->window);
  if (!w->_impl->context) {
    Console::Write(Console::Level::Error, std::string("No OpenGL 3.3 context: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetSwapInterval(1);
  // The version can only be asked with a current context; creating one has just made it current.
  Console::Write(Console::Level::Info, std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  // Without this start value the first FrameSeconds would measure from the counter's own zero
  // point.
  w->_impl->lastCounter = SDL_GetPerformanceCounter();
  // Recorded now so that the first PollEvents doesn't report the initial size as a resize.
  SDL_GL_GetDrawableSize(w->_impl->window, &w->_impl->drawableWidth, &w->_impl->drawableHeight);
  return w;
}

Window::Events Window::PollEvents() {
  // The flags add up over all events waiting in the queue, so minimized and restored can both be
  // set after one call.
  Events events;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) events.quit = true;
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
        events.minimized = true;
      if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
        events.restored = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.focusLost = true;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && (e.key.keysym.mod & KMOD_SHIFT))
      events.quit = true;
    // F11, or Alt+Enter: fullscreen on the desktop's resolution and back.
    if (e.type == SDL_KEYDOWN && !e.key.repeat &&
        (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
      // Key repeats were filtered out above, so holding the key down switches once instead of
      // flickering back and forth.
      const bool full = (SDL_GetWindowFlags(_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
      if (SDL_SetWindowFullscreen(_impl->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Console::Write(Console::Level::Warning, std::string("Fullscreen can't be switched: ") + SDL_GetError());
    }
    // A listener may add or remove listeners: walk a copy.
    auto listeners = _impl->listeners;
    // Listeners get every event, including those handled above. One removed by another listener
    // during this event is still in the copy and is called this last time.
    for (auto& [token, listener] : listeners) listener(e);
  }
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_impl->window, &w, &h);
  // Comparing sizes catches any cause of a change, such as a fullscreen switch, and reports
  // several changes in one call as a single resize.
  if (w != _impl->drawableWidth || h != _impl->drawableHeight) {
    events.resized = true;
    _impl->drawableWidth = w;
    _impl->drawableHeight = h;
  }
  return events;
}

void Window::Clear(const Color& color) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_impl->window, &w, &h);
  // Set on each clear, so drawing covers the whole window after a resize and after code that left
  // a smaller viewport.
  glViewport(0, 0, w, h);
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Window::Present() { SDL_GL_SwapWindow(_impl->window); }

float Window::FrameSeconds() {
  Uint64 now = SDL_GetPerformanceCounter();
  // The subtraction is done on integers first, because a large counter turned into a float would
  // lose the small difference. At 10,000,000 ticks a second, 166,667 ticks give about 0.0167 s.
  float seconds = static_cast<float>(now - _impl->lastCounter) / static_cast<float>(SDL_GetPerformanceFrequency());
  // Each call starts a new interval, so a second call within a frame would take part of that
  // frame's time.
  _impl->lastCounter = now;
  return seconds;
}

bool Window::SetFullscreen(bool fullscreen) {
  if (IsFullscreen() == fullscreen) return true;
  if (SDL_SetWindowFullscreen(_impl->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Console::Write(Console::Level::Error, std::string("The window can't change to ") +
                                              (fullscreen ? "full screen" : "a window") + ": " + SDL_GetError());
    return false;
  }
  return true;
}

bool Window::IsFullscreen() const {
  // The desktop fullscreen value also contains the plain fullscreen bit, so all its bits must be
  // present to tell the two modes apart.
  return (SDL_GetWindowFlags(_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::SetSize(int width, int height) {
  // A size that is zero or negative in either direction is ignored, and the window keeps its size
  // and place.
  if (width <= 0 || height <= 0) return;
  SDL_SetWindowSize(_impl->window, width, height);
  SDL_SetWindowPosition(_impl->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// Measured in window coordinates, the unit SetSize takes; the drawable size counts the pixels
// OpenGL draws.
int Window::Width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(_impl->window, &w, &h);
  return w;
}

int Window::Height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(_impl->window, &w, &h);
  return h;
}

// Asked from SDL each time, so it can already be the new size before PollEvents has reported the
// resize.
int Window::DrawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_impl->window, &w, &h);
  return w;
}

int Window::DrawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_impl->window, &w, &h);
  return h;
}

// Acts on the current OpenGL context: 0 presents at once, 1 waits for the display's refresh.
void Window::SetSwapInterval(int interval) { SDL_GL_SetSwapInterval(interval); }

// The returned token is what RemoveEventListener needs. A listener added from within another gets
// its first call with the next event.
int Window::AddEventListener(std::function<void(const SDL_Event&)> listener) {
  const int token = _impl->nextToken++;
  _impl->listeners.emplace_back(token, std::move(listener));
  return token;
}

void Window::RemoveEventListener(int token) {
  auto& l = _impl->listeners;
  // A token that isn't in the list removes nothing.
  l.erase(std::remove_if(l.begin(), l.end(), [token](const auto& entry) { return entry.first == token; }), l.end());
}

// The window keeps ownership; the pointer is valid only while this object lives.
SDL_Window* Window::NativeWindow() const { return _impl->window; }

void* Window::GlContext() const { return _impl->context; }

}  // namespace drovanel
