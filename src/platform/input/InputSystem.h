#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/GamepadState.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputFrame.h"
#include "platform/input/InputRemaps.h"
#include "platform/input/InputType.h"
#include "platform/input/KeyboardMouseState.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchControls.h"

namespace drovanel {

class World;

// The game's named input: axes ("Horizontal", "Mouse X" ...) and buttons ("Jump", "Interact" ...)
// as the bindings define them, fed by the keyboard and mouse, a gamepad, the touch controls and
// a script. Everything is evaluated once, when a frame begins, so every component sees the same
// input for the whole frame: a button is down (pressed this frame), held, or up (released this
// frame). The world's own input system is made on first use with the bindings of the content
// folder, and begins each of the world's frames by itself.
//
// Asking for a name that is not bound answers 0 or false; the first time for each name is logged.
class InputSystem {
 public:
  static InputSystem& Of(World& world);
  // The input of World::Current(); null when no world exists.
  static InputSystem* Current();

  InputSystem() = default;
  explicit InputSystem(InputBindings bindings) { SetBindings(std::move(bindings)); }
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Replaces the bindings; the touch controls become those they declare, and the input type
  // theirs. Held buttons are let go without an "up".
  void SetBindings(InputBindings bindings);
  const InputBindings& Bindings() const { return _bindings; }
  // The bindings as last given to SetBindings, before any remaps.
  const InputBindings& DefaultBindings() const { return _defaults; }
  // The default bindings with the player's remaps laid over them, in force at once (what is
  // held now reads as released). Empty remaps bring the defaults back.
  void ApplyRemaps(const InputRemaps& remaps);

  // A frame begins at `time` (seconds since start, unscaled), `deltaTime` after the last one:
  // reads every source, plays the script, and clears what the sources gathered per frame.
  void BeginFrame(double time, float deltaTime);

  // A physics step begins / has ended. Within a step, mouse axes read the motion since the last
  // step instead of this frame's, so that a view turned in every step turns by all of the mouse's
  // motion whatever the frame rate: frames without a step pass their motion on, and the second
  // step of a frame reads none. The world's own input system is told by the world.
  void BeginFixedStep();
  void EndFixedStep() { _inFixedStep = false; }

  // The axis in -1..1 (keys smoothed, analogue sources as they are; mouse axes scaled deltas).
  float GetAxis(std::string_view name) const;
  // The same without smoothing: keys read -1, 0 or 1.
  float GetAxisRaw(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  bool HasAxis(std::string_view name) const { return AxisIndex(name) >= 0; }
  bool HasButton(std::string_view name) const { return ButtonIndex(name) >= 0; }

  // The sources; the window and the on-screen widgets write them between frames.
  KeyboardMouseState& Keyboard() { return _keyboard; }
  // The keys and mouse buttons that went down this frame, lowest index first (a key capture reads
  // them; the raw state is spent by the time components update).
  const std::vector<int>& KeysWentDown() const { return _keysWentDown; }
  GamepadState& Gamepad() { return _gamepad; }
  TouchControls& Touch() { return _touch; }
  // Plays `script` from the time of the frame in progress on (its steps at 0 act in the next
  // frame), in place of any script before it.
  void RunScript(ScriptedInput script);
  const ScriptedInput& Script() const { return _script; }

  // Recording: told every frame's input once it is evaluated. Empty to stop.
  void SetFrameObserver(std::function<void(const InputFrame&)> observer) { _observer = std::move(observer); }
  // Playback: asked for every frame's input in place of the devices, the touch controls and the
  // script (whatever they gathered is let go, unread). Answering false leaves the frame at rest.
  // Axes or buttons a frame lacks read as at rest. Empty to read the devices again.
  void SetFrameSource(std::function<bool(InputFrame&)> source) { _source = std::move(source); }
  // The input of the frame in progress, as a recording keeps it.
  InputFrame CurrentFrame() const;

  InputType Type() const { return _type; }
  void SetType(InputType type) { _type = type; }
  // Cursor state for the window to apply.
  CursorLockMode CursorLockState() const { return _cursorLock; }
  void SetCursorLockState(CursorLockMode mode) { _cursorLock = mode; }
  bool CursorVisible() const { return _cursorVisible; }
  void SetCursorVisible(bool visible) { _cursorVisible = visible; }

 private:
  struct AxisState {
    float raw = 0;
    float value = 0;
    float keys = 0;  // smoothed key part
    float rawBesideMouse = 0, valueBesideMouse = 0;  // every source but the mouse
    float stepRaw = 0, stepValue = 0;                // within a physics step
  };
  // Frames whose mouse motion may wait for a physics step.
  static constexpr int MAX_FRAMES_UNSTEPPED = 4;
  static float MousePart(const InputBindings::Axis& axis, const Vector3& motion);
  struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
  };
  int AxisIndex(std::string_view name) const;
  int ButtonIndex(std::string_view name) const;
  void ReportUnknown(std::string_view kind, std::string_view name) const;
  float Analog(const InputBindings::Axis& axis) const;
  // The frame's evaluation from the devices, or from the frame source.
  Vector3 EvaluateDevices(float deltaTime);
  Vector3 EvaluateSource();
  std::function<void(const InputFrame&)> _observer;
  std::function<bool(InputFrame&)> _source;
  bool Held(const InputBindings::Button& button) const;

  InputBindings _bindings;
  InputBindings _defaults;
  std::vector<int> _keysWentDown;
  std::vector<AxisState> _axes;
  std::vector<ButtonState> _buttons;
  KeyboardMouseState _keyboard;
  GamepadState _gamepad;
  TouchControls _touch;
  ScriptedInput _script;
  double _time = 0;
  double _scriptStart = 0;
  InputType _type = InputType::Standalone;
  CursorLockMode _cursorLock = CursorLockMode::None;
  bool _cursorVisible = true;
  Vector3 _unstepped{0};  // mouse motion (x, y, wheel) no physics step has read yet
  // This frame's mouse motion (x, y, wheel).
  Vector3 _frameMotion{0};
  int _framesUnstepped = 0;
  bool _inFixedStep = false;
  mutable std::vector<std::string> _reported;
};

}  // namespace drovanel
