#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

union SDL_Event;

namespace drovanel {

class GamepadState;

// The game controllers plugged into the machine, through SDL's controller layer (which knows the
// button layout of most pads). Every controller present when it starts is opened, and every one
// plugged in later; an unplugged one is closed, and once none is left the gamepad state reads as
// unplugged (nothing held, sticks at rest). All open controllers write into the same state.
class GamepadInput {
 public:
  // Starts SDL's controller support (a failure is logged; no controller is seen then).
  GamepadInput();
  ~GamepadInput();
  GamepadInput(const GamepadInput&) = delete;
  GamepadInput& operator=(const GamepadInput&) = delete;

  // Opens and closes controllers as they come and go, and writes buttons and axes into `state`
  // (which may be null when no game runs). Other events are left alone.
  void Handle(const SDL_Event& e, GamepadState* state);
  // Controllers open now.
  int ConnectedCount() const;

  // A button or axis event into `state`; false for any other event and for controls the game
  // has no name for.
  static bool Translate(const SDL_Event& e, GamepadState& state);
  // The gamepad state's names of SDL's controller buttons and axes; empty when there is none.
  static std::string_view ButtonName(int sdlButton);
  static std::string_view AxisName(int sdlAxis);
  // SDL's raw axis value as the game reads it: sticks -1..1 with up and right positive,
  // triggers 0..1.
  static float AxisValue(int sdlAxis, int32_t raw);

 private:
  bool Open(int deviceIndex);
  struct Devices;
  std::unique_ptr<Devices> _devices;
};

}  // namespace drovanel
