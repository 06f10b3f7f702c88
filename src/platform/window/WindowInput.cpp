/*
 * Feeds SDL events into the game's named input and the widgets' pointer. The WindowInput
 * constructor registers a listener on the window; an event goes from there through Translate,
 * which sorts keys, mouse, touches and focus loss, and then to the gamepads. Calls on the widgets
 * go out through Send, so an observer gets the same sequence as the widgets. The lock flag and the
 * list of fingers that are down persist between events and decide what becomes of later ones.
 * ApplyCursor works the other way, from the input's lock state to SDL's relative mouse mode.
 */
#include "platform/window/WindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/input/InputSystem.h"
#include "platform/input/KeyboardMouseState.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventSystem.h"
#include "platform/window/GamepadInput.h"
#include "platform/window/Window.h"

namespace drovanel {

// Letters, digits and function keys are found by their distance from the first key of their run,
// which SDL numbers without gaps: SDLK_q is 16 past SDLK_a and gives "Q". The views point at
// static strings or literals, so callers may keep them.
std::string_view WindowInput::KeyName(int code) {
  static const std::string letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const std::string digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const std::string functions[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  if (code >= SDLK_a && code <= SDLK_z) return letters[code - SDLK_a];
  if (code >= SDLK_0 && code <= SDLK_9) return digits[code - SDLK_0];
  if (code >= SDLK_F1 && code <= SDLK_F12) return functions[code - SDLK_F1];
  switch (code) {
    case SDLK_SPACE: return "Space";
    case SDLK_RETURN: return "Return";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_CAPSLOCK: return "CapsLock";
    case SDLK_LSHIFT: return "LeftShift";
    case SDLK_RSHIFT: return "RightShift";
    case SDLK_LCTRL: return "LeftControl";
    case SDLK_RCTRL: return "RightControl";
    case SDLK_LALT: return "LeftAlt";
    case SDLK_RALT: return "RightAlt";
    case SDLK_UP: return "UpArrow";
    case SDLK_DOWN: return "DownArrow";
    case SDLK_LEFT: return "LeftArrow";
    case SDLK_RIGHT: return "RightArrow";
    case SDLK_INSERT: return "Insert";
    case SDLK_DELETE: return "Delete";
    case SDLK_HOME: return "Home";
    case SDLK_END: return "End";
    case SDLK_PAGEUP: return "PageUp";
    case SDLK_PAGEDOWN: return "PageDown";
    case SDLK_MINUS: return "Minus";
    case SDLK_EQUALS: return "Equals";
    case SDLK_LEFTBRACKET: return "LeftBracket";
    case SDLK_RIGHTBRACKET: return "RightBracket";
    case SDLK_SEMICOLON: return "Semicolon";
    case SDLK_QUOTE: return "Quote";
    case SDLK_COMMA: return "Comma";
    case SDLK_PERIOD: return "Period";
    case SDLK_SLASH: return "Slash";
    case SDLK_BACKSLASH: return "Backslash";
    case SDLK_BACKQUOTE: return "BackQuote";
    case SDLK_KP_ENTER: return "KeypadEnter";
    // Keys without a name, the keypad digits among them, give an empty view, and Translate then
    // drops the event.
    default: return {};
  }
}

// Scales window units to drawn pixels and flips y. With an 800x600 window drawn at 1600x1200 both
// scales are 2, so the top-left unit (0, 0) has its middle at (1, 1199). A window size of zero
// falls back to scale 1 instead of dividing by zero.
Vector2 WindowEventTranslator::ToScreen(float x, float y, const WindowGeometry& g) {
  const float sx = g.width > 0 ? static_cast<float>(g.drawableWidth) / static_cast<float>(g.width) : 1.0f;
  const float sy = g.height > 0 ? static_cast<float>(g.drawableHeight) / static_cast<float>(g.height) : 1.0f;
  return Vector2((x + 0.5f) * sx, static_cast<float>(g.drawableHeight) - (y + 0.5f) * sy);
}

void WindowEventTranslator::SetCursorLocked(bool locked, EventSystem* events) {
  // Translate calls this for every event while there is an input, so only a change of state may go
  // further; otherwise pointers would be cancelled again and again during a lock.
  if (locked == _locked) return;
  _locked = locked;
  if (locked && events) Send(*events, {EventSystem::PointerCall::Kind::CancelAll, 0, Vector2(0)});
}

void WindowEventTranslator::Send(EventSystem& events, const EventSystem::PointerCall& call) {
  // The widgets handle the call before the observer hears of it.
  events.Apply(call);
  if (_observer) _observer(call);
}

int32_t WindowEventTranslator::FingerNumber(int64_t touchId, int64_t fingerId) const {
  for (const Finger& f : _fingers)
    if (f.touchId == touchId && f.fingerId == fingerId) return f.number;
  return -1;
}

int32_t WindowEventTranslator::TakeFingerNumber(int64_t touchId, int64_t fingerId) {
  if (const int32_t known = FingerNumber(touchId, fingerId); known >= 0) return known;
  // Takes the smallest number no finger holds: with 0 and 2 down, the next finger becomes 1.
  int32_t number = 0;
  while (std::any_of(_fingers.begin(), _fingers.end(), [&](const Finger& f) { return f.number == number; })) ++number;
  _fingers.push_back({touchId, fingerId, number});
  return number;
}

void WindowEventTranslator::ReleaseFinger(int64_t touchId, int64_t fingerId) {
  // Numbers are stored with the fingers, not taken from their place in the list, so erasing one
  // leaves the others' numbers unchanged.
  _fingers.erase(std::remove_if(_fingers.begin(), _fingers.end(),
                                [&](const Finger& f) { return f.touchId == touchId && f.fingerId == fingerId; }),
                 _fingers.end());
}

void WindowEventTranslator::Translate(const SDL_Event& e, const WindowGeometry& geometry, const Targets& targets) {
  // The lock is brought up to date before the event is looked at, so a mouse event arriving just
  // after the game locked the cursor no longer reaches the widgets. Without an input the last
  // known state stays.
  if (targets.input) SetCursorLocked(targets.input->CursorLockState() == CursorLockMode::Locked, targets.events);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A held key makes SDL repeat its key-down event; only the real press and release change the
      // state.
      if (!targets.input || e.key.repeat) break;
      if (std::string_view name = WindowInput::KeyName(e.key.keysym.sym); !name.empty())
        targets.input->Keyboard().SetKey(name, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      Mouse(e, geometry, targets);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      Touch(e, geometry, targets.events);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        if (targets.input) targets.input->Keyboard().ReleaseAll();
        // Whatever was held down will be let go of where we can't see it.
        if (targets.events) Send(*targets.events, {EventSystem::PointerCall::Kind::CancelAll, 0, Vector2(0)});
        // Fingers still on the glass are forgotten too: their later moves and lifts find no number
        // and are ignored, and the next finger down starts at 0 again.
        _fingers.clear();
      }
      break;
    default:
      break;
  }
}

void WindowEventTranslator::Mouse(const SDL_Event& e, const WindowGeometry& geometry, const Targets& targets) {
  // The device id sits in a different member of the event union for each kind of mouse event.
  const Uint32 mouse = e.type == SDL_MOUSEMOTION  ? e.motion.which
                       : e.type == SDL_MOUSEWHEEL ? e.wheel.which
                                                  : e.button.which;
  if (mouse == SDL_TOUCH_MOUSEID) return;  // made up from a touch, which counts as itself
  // A locked cursor hides the mouse from the widgets only; motion, wheel and buttons still reach
  // the input below.
  EventSystem* pointer = _locked ? nullptr : targets.events;
  if (e.type == SDL_MOUSEMOTION) {
    // In pixels, up positive: the bindings scale mouse axes themselves.
    if (targets.input)
      targets.input->Keyboard().AddMouseDelta(
          Vector2(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel)));
    if (pointer)
      Send(*pointer, {EventSystem::PointerCall::Kind::Move, 0,
                      ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), geometry)});
    return;
  }
  if (e.type == SDL_MOUSEWHEEL) {
    if (targets.input) targets.input->Keyboard().AddWheel(static_cast<float>(e.wheel.y));
    return;
  }
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  // SDL counts left 1, middle 2, right 3; the input counts left 0, right 1, middle 2.
  const int b = e.button.button;
  // Buttons past the third keep their order, shifted by one: SDL's button 4 becomes 3.
  const int index = b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : b - 1;
  if (targets.input) targets.input->Keyboard().SetMouseButton(index, down);
  // Extra buttons go to the input but not to the widgets, which get indices 0 to 2.
  if (!pointer || index > 2) return;
  const Vector2 at = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), geometry);
  Send(*pointer, {down ? EventSystem::PointerCall::Kind::Down : EventSystem::PointerCall::Kind::Up, index, at});
}

// Unlike the mouse, touches reach the widgets even while the cursor is locked. A touch at (0.25,
// 0.25) on a 1600x1200 drawable lands at (400, 900).
void WindowEventTranslator::Touch(const SDL_Event& e, const WindowGeometry& geometry, EventSystem* events) {
  const SDL_TouchFingerEvent& t = e.tfinger;
  if (t.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse, which counts as itself
  // SDL measures touches 0..1 across the window, from the top-left corner.
  const Vector2 at(t.x * static_cast<float>(geometry.drawableWidth),
                   (1.0f - t.y) * static_cast<float>(geometry.drawableHeight));
  if (e.type == SDL_FINGERDOWN) {
    // The number is taken even when there are no widgets, so the finger is known if they appear
    // before it lifts.
    const int32_t number = TakeFingerNumber(t.touchId, t.fingerId);
    if (events) Send(*events, {EventSystem::PointerCall::Kind::TouchDown, number, at});
    return;
  }
  const int32_t number = FingerNumber(t.touchId, t.fingerId);
  if (number < 0) return;  // came down before we were watching
  if (e.type == SDL_FINGERMOTION) {
    if (events) Send(*events, {EventSystem::PointerCall::Kind::TouchMove, number, at});
    return;
  }
  if (events) Send(*events, {EventSystem::PointerCall::Kind::TouchUp, number, at});
  // Freed after the lift was sent, so the number goes to another finger only once this one's touch
  // has ended.
  ReleaseFinger(t.touchId, t.fingerId);
}

WindowInput::WindowInput(Window& window) : _window(window), _gamepads(std::make_unique<GamepadInput>()) {
  // The input and the widgets are looked up anew for each event, so no pointer to them is held
  // between events. The lambda captures this object, which therefore has to stay at the same
  // address while it listens.
  _listener = window.AddEventListener([this](const SDL_Event& e) {
    InputSystem* input = InputSystem::Current();
    const WindowGeometry geometry{_window.Width(), _window.Height(), _window.DrawableWidth(), _window.DrawableHeight()};
    _translator.Translate(e, geometry, {input, EventSystem::Current()});
    _gamepads->Handle(e, input ? &input->Gamepad() : nullptr);
  });
}

WindowInput::~WindowInput() {
  // The window must still exist here, and the listener has to go before the members it uses are
  // destroyed.
  _window.RemoveEventListener(_listener);
  if (_relative) SDL_SetRelativeMouseMode(SDL_FALSE);
}

void WindowInput::ApplyCursor() {
  InputSystem* input = InputSystem::Current();
  // No current input counts as unlocked, which gives the cursor back when the input goes away.
  const bool locked = input && input->CursorLockState() == CursorLockMode::Locked;
  _translator.SetCursorLocked(locked, EventSystem::Current());
  // SDL is called only when the mode changes, although this runs once a frame.
  if (locked != _relative) {
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    _relative = locked;
  }
}

}  // namespace drovanel
