/*
 * Turns devices, touch and a script, or a source that supplies whole frames, into the named axes
 * and buttons of one world. BeginFrame evaluates them once per frame into state kept in the order
 * of the bindings, and the getters only read that state. Mouse motion is held apart from the other
 * sources because frames and fixed steps use it up at different rates: the frame's own motion goes
 * into the frame values, the motion gathered since the last step into the step values.
 * BeginFixedStep sets the flag that makes the axis getters answer with the latter.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "platform/input/InputNames.h"
#include "platform/log/Console.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {
// The input of each live world, owned by its frame hook (it goes with the world's hooks).
std::unordered_map<const World*, InputSystem*>& Worlds() {
  static std::unordered_map<const World*, InputSystem*> worlds;
  return worlds;
}
// The destructor body runs before `input` is destroyed, so the map never points at a dead input,
// nor offers an old one to a new world at the same address.
struct Owner {
  const World* world = nullptr;
  std::unique_ptr<InputSystem> input;
  ~Owner() { Worlds().erase(world); }
};

// Returning `to` when it is within one step prevents overshoot: from 0.9 towards 1 by 0.25 gives
// 1, not 1.15.
float MoveTowards(float from, float to, float step) {
  if (std::abs(to - from) <= step) return to;
  return from + (to > from ? step : -step);
}

// Largest in size wins; on a tie the first.
float Stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

// Rescales what lies beyond the dead zone so the result grows from 0 at its edge instead of
// jumping. With dead 0.2, -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, then the sign is put back: -0.5.
float DeadZone(float v, float dead) {
  const float size = std::abs(v);
  if (size <= dead) return 0;
  return std::copysign(std::min(1.0f, (size - dead) / (1 - dead)), v);
}
}  // namespace

InputSystem& InputSystem::Of(World& world) {
  auto& worlds = Worlds();
  if (auto it = worlds.find(&world); it != worlds.end()) return *it->second;
  auto owner = std::make_shared<Owner>();
  owner->world = &world;
  owner->input = std::make_unique<InputSystem>(InputBindings::Load(InputBindings::DefaultPath()));
  InputSystem& input = *owner->input;
  // A script run before the first frame hook counts from now, not from the world's start.
  input._time = world.GetClock().RealtimeAsDouble();
  worlds[&world] = &input;
  World* w = &world;
  // Once this function returns, the closure's `owner` is what keeps the input alive; dropping the
  // hook destroys the input and its map entry.
  world.AddFrameHook(World::FramePhase::BeginFrame, [owner, w] {
    const Clock& clock = w->GetClock();
    owner->input->BeginFrame(clock.RealtimeSinceStartup(), clock.UnscaledDeltaTime());
  });
  // The input does not own these two: they hold no share in it, and go with the world's hooks too.
  InputSystem* in = &input;
  world.AddFrameHook(World::FramePhase::FixedStep, [in] { in->BeginFixedStep(); });
  world.AddFrameHook(World::FramePhase::AfterFixedStep, [in] { in->EndFixedStep(); });
  return input;
}

// May create the world's input and read its bindings file, as Of does on first use; null only
// without a current world.
InputSystem* InputSystem::Current() {
  World* world = World::Current();
  return world ? &Of(*world) : nullptr;
}

void InputSystem::SetBindings(InputBindings bindings) {
  _defaults = bindings;
  _bindings = std::move(bindings);
  // All state restarts at rest, so a button still held through the change counts as newly pressed
  // in the next BeginFrame.
  _axes.assign(_bindings.axes.size(), {});
  _buttons.assign(_bindings.buttons.size(), {});
  _touch.Declare(_bindings.joysticks, _bindings.touchButtons);
  _type = _bindings.type;
  _reported.clear();
}

void InputSystem::ApplyRemaps(const InputRemaps& remaps) {
  // SetBindings overwrites _defaults with the remapped set, so the content's bindings are held
  // here and put back afterwards. Otherwise each remap would be laid over the previous one, and
  // removing it would not bring the content's keys back.
  InputBindings defaults = std::move(_defaults);
  SetBindings(remaps.Apply(defaults));
  _defaults = std::move(defaults);
}

void InputSystem::RunScript(ScriptedInput script) {
  _script = std::move(script);
  // _time is the time of the latest BeginFrame, so the script counts from that frame, not from the
  // moment of this call.
  _scriptStart = _time;
}

int InputSystem::AxisIndex(std::string_view name) const {
  for (size_t i = 0; i < _bindings.axes.size(); ++i)
    if (input::SameName(_bindings.axes[i].name, name)) return static_cast<int>(i);
  return -1;
}

int InputSystem::ButtonIndex(std::string_view name) const {
  for (size_t i = 0; i < _bindings.buttons.size(); ++i)
    if (input::SameName(_bindings.buttons[i].name, name)) return static_cast<int>(i);
  return -1;
}

// Getters may ask every frame, so a kind and name are reported once until SetBindings clears the
// list. Another spelling in case counts as another name.
void InputSystem::ReportUnknown(std::string_view kind, std::string_view name) const {
  const std::string key = std::string(kind) + ":" + std::string(name);
  if (std::find(_reported.begin(), _reported.end(), key) != _reported.end()) return;
  _reported.push_back(key);
  Console::Write(Console::Level::Warning,
                 "Input: no " + std::string(kind) + " named \"" + std::string(name) + "\" is bound; it reads as at rest");
}

float InputSystem::Analog(const InputBindings::Axis& axis) const {
  float v = 0;
  for (const InputBindings::SignedRef& g : axis.gamepad) {
    const float raw = _gamepad.Axis(g.index);
    // The dead zone is applied before comparing, so a drifting stick cannot win; touch and script
    // values go in without one.
    v = Stronger(v, DeadZone(g.invert ? -raw : raw, axis.deadZone));
  }
  for (const InputBindings::TouchAxisRef& t : axis.touch) {
    if (const VirtualJoystick* stick = _touch.Joystick(t.joystick)) {
      const float raw = t.component == 0 ? stick->Value().x : stick->Value().y;
      v = Stronger(v, t.invert ? -raw : raw);
    }
  }
  if (const std::optional<float> scripted = _script.Axis(axis.name)) v = Stronger(v, *scripted);
  return v;
}

// Not multiplied by frame time, since motion is already an amount. At scale 0.1 a motion of 5
// gives 0.5, or -0.5 inverted; an axis without a mouse binding gets 0, which leaves the other
// sources' value standing.
float InputSystem::MousePart(const InputBindings::Axis& axis, const Vector3& motion) {
  const float raw = axis.mouse == InputBindings::MouseAxis::X   ? motion.x
                    : axis.mouse == InputBindings::MouseAxis::Y ? motion.y
                    : axis.mouse == InputBindings::MouseAxis::Wheel ? motion.z
                                                                    : 0.0f;
  return raw * axis.scale * (axis.invertMouse ? -1.0f : 1.0f);
}

void InputSystem::BeginFixedStep() {
  // This step gets every motion no step has had yet; a second step in the same frame gets none.
  for (size_t i = 0; i < _axes.size(); ++i) {
    const InputBindings::Axis& axis = _bindings.axes[i];
    AxisState& state = _axes[i];
    const float mouse = MousePart(axis, _unstepped);
    state.stepRaw = Stronger(state.rawBesideMouse, mouse);
    state.stepValue = Stronger(state.valueBesideMouse, mouse);
  }
  _unstepped = Vector3(0);
  _framesUnstepped = 0;
  _inFixedStep = true;
}

// WentDown is asked besides IsDown so that a tap pressed and released between two frames is still
// held for one.
bool InputSystem::Held(const InputBindings::Button& button) const {
  for (int k : button.keys)
    if (_keyboard.IsDown(k) || _keyboard.WentDown(k)) return true;
  for (int b : button.gamepadButtons)
    if (_gamepad.IsDown(b) || _gamepad.WentDown(b)) return true;
  // Read without the axis dead zone; exactly 0.5 does not count as pressed.
  for (const InputBindings::SignedRef& a : button.gamepadAxes)
    if ((a.invert ? -_gamepad.Axis(a.index) : _gamepad.Axis(a.index)) > 0.5f) return true;
  for (int t : button.touch)
    if (_touch.IsDown(t) || _touch.WentDown(t)) return true;
  return _script.Held(button.name);
}

void InputSystem::BeginFrame(double time, float deltaTime) {
  _time = time;
  // A zero, negative or non-finite delta becomes 0, so smoothed key values stay put instead of
  // turning NaN and remaining so.
  const float dt = std::isfinite(deltaTime) && deltaTime > 0 ? deltaTime : 0.0f;
  _script.Advance(time - _scriptStart);
  const Vector3 frameMotion = _source ? EvaluateSource() : EvaluateDevices(dt);
  // Mouse motion reaches the physics steps in full: motion of frames without a step waits for the
  // next one (a few frames at most; longer, as while the game stands still, it is let go).
  if (++_framesUnstepped > MAX_FRAMES_UNSTEPPED) {
    _unstepped = Vector3(0);
    // Restarts at 1, not 0, because this frame's motion is added just below.
    _framesUnstepped = 1;
  }
  _unstepped += frameMotion;
  _frameMotion = frameMotion;
  for (size_t i = 0; i < _axes.size(); ++i) {
    AxisState& state = _axes[i];
    const float mouse = MousePart(_bindings.axes[i], frameMotion);
    state.raw = Stronger(state.rawBesideMouse, mouse);
    state.value = Stronger(state.valueBesideMouse, mouse);
  }
  // These must follow the evaluation, which reads the presses and mouse motion they close off.
  // They run even when a source supplied the frame.
  _keyboard.EndFrame();
  _gamepad.EndFrame();
  _touch.EndFrame();
  _script.EndFrame();
  // Comes last, so the observer sees the finished frame.
  if (_observer) _observer(CurrentFrame());
}

Vector3 InputSystem::EvaluateDevices(float dt) {
  const auto anyKey = [&](const std::vector<int>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&](int k) { return _keyboard.IsDown(k) || _keyboard.WentDown(k); });
  };
  const auto anyPad = [&](const std::vector<int>& buttons) {
    return std::any_of(buttons.begin(), buttons.end(), [&](int b) { return _gamepad.IsDown(b) || _gamepad.WentDown(b); });
  };
  for (size_t i = 0; i < _axes.size(); ++i) {
    const InputBindings::Axis& axis = _bindings.axes[i];
    AxisState& state = _axes[i];
    // Opposite directions held together cancel to 0, and the smoothed value then falls back at
    // gravity.
    const float digital = static_cast<float>((anyKey(axis.positive) || anyPad(axis.gamepadPositive) ? 1 : 0) -
                                             (anyKey(axis.negative) || anyPad(axis.gamepadNegative) ? 1 : 0));
    if (digital != 0) {
      // A negative product means the keys now point the other way. From 0.6 with sensitivity 3 and
      // dt 0.02, pressing negative gives -0.06 with snap and 0.54 without.
      if (axis.snap && state.keys * digital < 0) state.keys = 0;
      state.keys = MoveTowards(state.keys, digital, axis.sensitivity * dt);
    } else {
      state.keys = MoveTowards(state.keys, 0, axis.gravity * dt);
    }
    const float analog = Analog(axis);
    // Analog input joins after the smoothing, so only keys and gamepad buttons ramp up.
    state.rawBesideMouse = Stronger(digital, analog);
    state.valueBesideMouse = Stronger(state.keys, analog);
  }
  for (size_t i = 0; i < _buttons.size(); ++i) {
    ButtonState& state = _buttons[i];
    const bool held = Held(_bindings.buttons[i]);
    // `down` and `up` compare with the previous frame, so `held` must be overwritten last.
    state.down = held && !state.held;
    state.up = !held && state.held;
    state.held = held;
  }
  _keysWentDown.clear();
  for (int key = 0; key < KeyboardMouseState::KEY_COUNT; ++key)
    if (_keyboard.WentDown(key)) _keysWentDown.push_back(key);
  return Vector3(_keyboard.MouseDelta().x, _keyboard.MouseDelta().y, _keyboard.Wheel());
}

Vector3 InputSystem::EvaluateSource() {
  InputFrame frame;
  // A source that returns false may have filled part of the frame; that is thrown away and
  // everything reads at rest.
  if (!_source(frame)) frame = InputFrame{};
  // Keeps NaN and huge values out of the motion that adds up across frames.
  const auto finite = [](float v) { return std::isfinite(v) ? std::clamp(v, -1e6f, 1e6f) : 0.0f; };
  for (size_t i = 0; i < _axes.size(); ++i) {
    AxisState& state = _axes[i];
    // Lists shorter than the bindings leave the remaining axes at rest; extra entries are ignored.
    state.rawBesideMouse = i < frame.axisRaw.size() ? finite(frame.axisRaw[i]) : 0.0f;
    state.valueBesideMouse = i < frame.axisValue.size() ? finite(frame.axisValue[i]) : 0.0f;
    // Key smoothing carries on from here if the devices take over again.
    state.keys = state.valueBesideMouse;
  }
  for (size_t i = 0; i < _buttons.size(); ++i) {
    ButtonState& state = _buttons[i];
    const bool held = i < frame.buttonsHeld.size() && frame.buttonsHeld[i];
    state.down = held && !state.held;
    state.up = !held && state.held;
    state.held = held;
  }
  _keysWentDown.clear();
  for (int key : frame.keysWentDown)
    if (key >= 0 && key < KeyboardMouseState::KEY_COUNT) _keysWentDown.push_back(key);
  // Sorted and without repeats, the same form EvaluateDevices gives by scanning keys upwards.
  std::sort(_keysWentDown.begin(), _keysWentDown.end());
  _keysWentDown.erase(std::unique(_keysWentDown.begin(), _keysWentDown.end()), _keysWentDown.end());
  return Vector3(finite(frame.mouse.x), finite(frame.mouse.y), finite(frame.mouse.z));
}

// Axes are stored without the mouse and the motion separately, so playback can share it out among
// the fixed steps again. Merged values would repeat the frame's motion in each step.
InputFrame InputSystem::CurrentFrame() const {
  InputFrame frame;
  frame.axisRaw.reserve(_axes.size());
  frame.axisValue.reserve(_axes.size());
  for (const AxisState& state : _axes) {
    frame.axisRaw.push_back(state.rawBesideMouse);
    frame.axisValue.push_back(state.valueBesideMouse);
  }
  frame.buttonsHeld.reserve(_buttons.size());
  for (const ButtonState& state : _buttons) frame.buttonsHeld.push_back(state.held);
  frame.mouse = _frameMotion;
  frame.keysWentDown = _keysWentDown;
  return frame;
}

float InputSystem::GetAxis(std::string_view name) const {
  const int i = AxisIndex(name);
  if (i < 0) {
    ReportUnknown("axis", name);
    return 0;
  }
  const AxisState& state = _axes[static_cast<size_t>(i)];
  return _inFixedStep ? state.stepValue : state.value;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
  const int i = AxisIndex(name);
  if (i < 0) {
    ReportUnknown("axis", name);
    return 0;
  }
  const AxisState& state = _axes[static_cast<size_t>(i)];
  return _inFixedStep ? state.stepRaw : state.raw;
}

bool InputSystem::GetButton(std::string_view name) const {
  const int i = ButtonIndex(name);
  if (i < 0) {
    ReportUnknown("button", name);
    return false;
  }
  return _buttons[static_cast<size_t>(i)].held;
}

// Buttons have no separate step state: two fixed steps in one frame both see the same press, and a
// frame without a step shows it to none.
bool InputSystem::GetButtonDown(std::string_view name) const {
  const int i = ButtonIndex(name);
  if (i < 0) {
    ReportUnknown("button", name);
    return false;
  }
  return _buttons[static_cast<size_t>(i)].down;
}

bool InputSystem::GetButtonUp(std::string_view name) const {
  const int i = ButtonIndex(name);
  if (i < 0) {
    ReportUnknown("button", name);
    return false;
  }
  return _buttons[static_cast<size_t>(i)].up;
}

}  // namespace drovanel
