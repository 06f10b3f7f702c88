#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/EventSystem.h"

union SDL_Event;

namespace drovanel {

class GamepadInput;
class InputSystem;
class Window;

// The window's size in its own units (what SDL's mouse positions are measured in) and in drawn
// pixels (what the screen and the widgets are measured in; more of them on high-density screens).
struct WindowGeometry {
  int width = 0;
  int height = 0;
  int drawableWidth = 0;
  int drawableHeight = 0;
};

// Turns one window event at a time into the game's input: keys, mouse buttons, mouse motion and
// the wheel into the named input's keyboard and mouse state; the mouse into the widgets' pointer
// while the cursor is free, and touches into the widgets' fingers. Screen positions are drawn
// pixels from the bottom-left corner, y up.
//
// Mouse events SDL makes up from touches, and touches it makes up from the mouse, are dropped, so
// that a touch is not seen twice. Fingers go by small numbers (0, 1, 2...) for as long as they are
// down; a lifted finger's number is given to the next finger that comes down.
class WindowEventTranslator {
 public:
  // Where the input goes; either may be null.
  struct Targets {
    InputSystem* input = nullptr;
    EventSystem* events = nullptr;
  };

  void Translate(const SDL_Event& e, const WindowGeometry& geometry, const Targets& targets);

  // The cursor lock as the game asked for it: while locked, the mouse turns the view and the
  // widgets don't see it. Locking lets go of every pointer once, so that nothing stays mid-drag.
  // Translate follows the input's lock state by itself; the window also tells it when it applies
  // the lock.
  void SetCursorLocked(bool locked, EventSystem* events);
  bool CursorLocked() const { return _locked; }

  // The number a finger of a touch device goes by while it is down; -1 when it is not down.
  int32_t FingerNumber(int64_t touchId, int64_t fingerId) const;

  // A point in window units (top-left origin, y down) in screen pixels; the point is taken as
  // the middle of the window unit it names.
  static Vector2 ToScreen(float x, float y, const WindowGeometry& geometry);

  // Told every call made on the widgets' pointer (a recording keeps them). Empty for none.
  void SetPointerObserver(std::function<void(const EventSystem::PointerCall&)> observer) {
    _observer = std::move(observer);
  }

 private:
  void Send(EventSystem& events, const EventSystem::PointerCall& call);
  std::function<void(const EventSystem::PointerCall&)> _observer;
  struct Finger {
    int64_t touchId = 0;
    int64_t fingerId = 0;
    int32_t number = 0;
  };
  void Mouse(const SDL_Event& e, const WindowGeometry& geometry, const Targets& targets);
  void Touch(const SDL_Event& e, const WindowGeometry& geometry, EventSystem* events);
  int32_t TakeFingerNumber(int64_t touchId, int64_t fingerId);
  void ReleaseFinger(int64_t touchId, int64_t fingerId);

  std::vector<Finger> _fingers;
  bool _locked = false;
};

// Carries the window's keyboard, mouse, wheel, touches and game controllers into the named input
// and the widgets of the running world, and the input's cursor lock back to the window (a locked
// cursor turns the view by relative motion).
class WindowInput {
 public:
  explicit WindowInput(Window& window);
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  // Once a frame, before the world's frame: applies the cursor state the game asked for.
  void ApplyCursor();
  // See WindowEventTranslator::SetPointerObserver.
  void SetPointerObserver(std::function<void(const EventSystem::PointerCall&)> observer) {
    _translator.SetPointerObserver(std::move(observer));
  }

  // The input's name of an SDL key code ("W", "LeftShift", "Space"...); empty when it has none.
  static std::string_view KeyName(int sdlKeycode);

 private:
  Window& _window;
  WindowEventTranslator _translator;
  std::unique_ptr<GamepadInput> _gamepads;
  int _listener = 0;
  bool _relative = false;
};

}  // namespace drovanel
