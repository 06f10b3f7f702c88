#include "platform/window/WindowInput.h"

#include <SDL.h>

#include <string>

#include "platform/input/InputSystem.h"
#include "platform/input/KeyboardMouseState.h"
#include "platform/window/Window.h"

namespace drovanel {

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
    default: return {};
  }
}

WindowInput::WindowInput(Window& window) : _window(window) {
  _listener = window.AddEventListener([](const SDL_Event& e) {
    InputSystem* input = InputSystem::Current();
    if (!input) return;
    KeyboardMouseState& keys = input->Keyboard();
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat) break;
        if (std::string_view name = KeyName(e.key.keysym.sym); !name.empty()) keys.SetKey(name, e.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEMOTION:
        // In pixels, up positive: the bindings scale mouse axes themselves.
        keys.AddMouseDelta(Vector2(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // SDL counts left 1, middle 2, right 3; the input counts left 0, right 1, middle 2.
        const int b = e.button.button;
        const int index = b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : b - 1;
        keys.SetMouseButton(index, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL:
        keys.AddWheel(static_cast<float>(e.wheel.y));
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) keys.ReleaseAll();
        break;
      default:
        break;
    }
  });
}

WindowInput::~WindowInput() {
  _window.RemoveEventListener(_listener);
  if (_relative) SDL_SetRelativeMouseMode(SDL_FALSE);
}

void WindowInput::ApplyCursor() {
  InputSystem* input = InputSystem::Current();
  const bool locked = input && input->CursorLockState() == CursorLockMode::Locked;
  if (locked != _relative) {
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    _relative = locked;
  }
}

}  // namespace drovanel
