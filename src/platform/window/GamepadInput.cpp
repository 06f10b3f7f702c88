/*
 * Opens game controllers through SDL and turns their button and axis events into named values in a
 * gamepad state. The constructor opens the controllers already present, then Handle follows those
 * that come and go and passes other events to Translate, which looks up the control's name and
 * scales axis readings. The open controllers sit in one map by instance id, which keeps a
 * controller from being opened twice and tells the destructor what to close.
 */
#include "platform/window/GamepadInput.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/input/GamepadState.h"
#include "platform/log/Console.h"

namespace drovanel {

struct GamepadInput::Devices {
  // True only once SDL's controller support has started; Open refuses without it, and the
  // destructor then has nothing to shut down.
  bool ready = false;
  // By joystick instance id, which stays the same while the controller is plugged in.
  std::map<SDL_JoystickID, SDL_GameController*> open;
};

GamepadInput::GamepadInput() : _devices(std::make_unique<Devices>()) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Console::Write(Console::Level::Warning, std::string("Game controllers can't be used: ") + SDL_GetError());
    return;
  }
  _devices->ready = true;
  // SDL announces these again as added; Open sees they are open already.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

GamepadInput::~GamepadInput() {
  if (!_devices->ready) return;
  // Controllers are closed before the subsystem they belong to is shut down.
  for (auto& [id, controller] : _devices->open) SDL_GameControllerClose(controller);
  _devices->open.clear();
  // SDL counts the starts of a subsystem, so this pairs with the one successful start in the
  // constructor.
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int GamepadInput::ConnectedCount() const { return static_cast<int>(_devices->open.size()); }

bool GamepadInput::Open(int deviceIndex) {
  if (!_devices->ready || !SDL_IsGameController(deviceIndex)) return false;
  // The device index is only a place in SDL's current list and shifts as controllers come and go,
  // so the lasting id is the key.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // SDL answers -1 for an index that is no longer valid. Opening an open controller again would
  // raise SDL's reference count, and the single close on removal would not release it.
  if (id < 0 || _devices->open.count(id)) return false;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Console::Write(Console::Level::Warning, std::string("A game controller can't be opened: ") + SDL_GetError());
    return false;
  }
  _devices->open[id] = controller;
  // SDL may have no name and return null, which must not be appended to a string.
  const char* name = SDL_GameControllerName(controller);
  Console::Write(Console::Level::Info, std::string("Game controller connected: ") + (name ? name : "(no name)"));
  return true;
}

void GamepadInput::Handle(const SDL_Event& e, GamepadState* state) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // In an added event `which` is a device index, while in a removed event it is the instance
      // id.
      Open(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = _devices->open.find(e.cdevice.which);
      // A controller that was never opened has no entry here.
      if (it == _devices->open.end()) break;
      SDL_GameControllerClose(it->second);
      _devices->open.erase(it);
      Console::Write(Console::Level::Info, "Game controller disconnected");
      // Cleared only when the last one goes, because the remaining controllers write into the same
      // state.
      if (_devices->open.empty() && state) state->Clear();
      break;
    }
    default:
      if (state) Translate(e, *state);
      break;
  }
}

bool GamepadInput::Translate(const SDL_Event& e, GamepadState& state) {
  if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) {
    const std::string_view name = ButtonName(e.cbutton.button);
    // A control without a name never reaches the state; for a named one the answer is the one
    // SetButton gives.
    return !name.empty() && state.SetButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
  }
  if (e.type == SDL_CONTROLLERAXISMOTION) {
    const std::string_view name = AxisName(e.caxis.axis);
    return !name.empty() && state.SetAxis(name, AxisValue(e.caxis.axis, e.caxis.value));
  }
  return false;
}

// The names are string literals, so the returned views stay valid for the whole run.
std::string_view GamepadInput::ButtonName(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return "A";
    case SDL_CONTROLLER_BUTTON_B: return "B";
    case SDL_CONTROLLER_BUTTON_X: return "X";
    case SDL_CONTROLLER_BUTTON_Y: return "Y";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "Guide";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "LeftStick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "RightStick";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "DPadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "DPadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "DPadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "DPadRight";
    default: return {};
  }
}

std::string_view GamepadInput::AxisName(int a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return "LeftX";
    case SDL_CONTROLLER_AXIS_LEFTY: return "LeftY";
    case SDL_CONTROLLER_AXIS_RIGHTX: return "RightX";
    case SDL_CONTROLLER_AXIS_RIGHTY: return "RightY";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "LeftTrigger";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "RightTrigger";
    default: return {};
  }
}

float GamepadInput::AxisValue(int axis, int32_t raw) {
  // SDL reads sticks -32768..32767 with down positive, and triggers 0..32767.
  const float v = static_cast<float>(raw) / static_cast<float>(SDL_JOYSTICK_AXIS_MAX);
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTY:
    case SDL_CONTROLLER_AXIS_RIGHTY:
      // Negated to make up positive: a raw -16384 gives about 0.5. The lowest reading, -32768,
      // gives slightly more than 1 and is clamped.
      return std::clamp(-v, -1.0f, 1.0f);
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return std::clamp(v, 0.0f, 1.0f);
    default:
      // The negative side reaches one step further than the positive, so -32768 / 32767 falls just
      // below -1 before the clamp.
      return std::clamp(v, -1.0f, 1.0f);
  }
}

}  // namespace drovanel
