/*
 * Plays the states of a controller on a stack of layers and writes the blended result into the
 * object and those below it. SetController builds the run-time tables: parameter values, a play
 * position per layer, and slots, where curves driving the same property of the same object meet.
 * Update then gives the scaled frame time to Advance, which moves the play heads and collects
 * events, applies the pose, tries transitions and fires the events last. Parameters set from
 * outside take effect when the transitions are tried. The tables are indexed in parallel with the
 * controller's lists, so they are only valid together with it.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

#include "platform/animation/AnimatedProperty.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationEventReceiver.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {
// A frame never plays more passes of a looping clip than this (a tiny clip under a long frame).
constexpr double MAX_PASSES_PER_FRAME = 64;

// A trigger is kept in the same flag as a bool, so SetBool and GetBool accept triggers too.
bool IsFlag(AnimatorParameterType t) { return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger; }
bool IsFloat(AnimatorParameterType t) { return t == AnimatorParameterType::Float; }
bool IsInt(AnimatorParameterType t) { return t == AnimatorParameterType::Int; }
bool IsTrigger(AnimatorParameterType t) { return t == AnimatorParameterType::Trigger; }

// Where a state's clip is after `time` seconds of it.
float ClipTime(const AnimatorState& s, double time) {
  // With a length of 2 and a time of 5.5, a looping state is at 1.5, while one that plays once
  // holds its end at 2.
  const double length = s.Length();
  if (s.IsLooping()) return static_cast<float>(std::fmod(time, length));
  return static_cast<float>(std::min(time, length));
}
}  // namespace

// A layer plays one state, or fades from current to next. Both times keep counting past the clip's
// length: that is how passes of a loop are told apart and exit times beyond the first pass are
// reached.
struct Animator::Layer {
  int32_t current = 0;
  double time = 0;  // seconds of the current state's clip played (already scaled by speeds)
  // The state being faded to, or -1 when no fade is running; the next and fade fields below mean
  // something only while it is set.
  int32_t next = -1;
  double nextTime = 0;
  float fadeElapsed = 0;
  float fadeDuration = 0;
  float weight = 1;
  // Has an entry for each state, left empty where the state has no clip.
  std::vector<std::vector<int32_t>> curveSlots;  // [state][curve of its clip] -> slot
  float Fade() const {
    return next < 0 ? 0.f : fadeDuration <= 0 ? 1.f : std::clamp(fadeElapsed / fadeDuration, 0.f, 1.f);
  }
};

// One animated property of one object below the animator, shared by every clip that drives it.
struct Animator::Slot {
  std::string path;
  const AnimatedProperty* property = nullptr;
  // Resolved by Target on first use, and looked up again once the reference yields null.
  Ref<GameObject> target;
  // Set once defaultValue has been read. It stays set when the target is looked up again, so an
  // animated value is not mistaken for the default.
  bool bound = false;
  float defaultValue = 0;  // the value before the animator first wrote it: what layers blend over
  // The result over the layers handled so far in this frame; it means something only while
  // animated is true.
  float value = 0;
  bool animated = false;
  // Per layer while blending.
  int32_t mark = -1;
  // Whether the current state (a) and the next state (b) have a curve for this property in the
  // layer that mark names.
  bool hasA = false, hasB = false;
  float a = 0, b = 0;
};

// Plain pointers into a clip owned by the controller. Advance holds that controller until the
// events have been fired.
struct Animator::Pending {
  const AnimationEvent* event;
  const AnimationClip* clip;
};

Animator::Animator() = default;
Animator::~Animator() = default;

// An empty name removes the controller quietly; a name that fails to load removes it as well, with
// an error, so the previous one does not play on.
void Animator::SetController(const std::string& name) {
  if (name.empty()) {
    SetController(std::shared_ptr<const AnimatorController>());
    return;
  }
  std::shared_ptr<const AnimatorController> controller = AnimatorController::Load(name);
  if (!controller)
    Console::Write(Console::Level::Error,
                   "Animator on \"" + Name() + "\": no usable controller \"" + name + "\"; it stays idle");
  SetController(std::move(controller));
}

// Starts afresh: parameters return to their defaults, layers to their default states, and warnings
// already given may be given again. A null controller leaves the tables empty, which makes Update
// do nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  _values.clear();
  _layers.clear();
  _slots.clear();
  _reported.clear();
  if (!_controller) return;
  for (const AnimatorParameter& p : _controller->Parameters())
    _values.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  // Maps path, component and property to a slot. The line break keeps the parts apart, so that "a"
  // with "bc" does not equal "ab" with "c". Two states, or two layers, that animate the same
  // property thus share one slot and can blend.
  std::map<std::string, int32_t> slotByKey;
  for (const AnimatorLayer& def : _controller->Layers()) {
    Layer layer;
    layer.current = def.defaultState;
    layer.weight = def.weight;
    for (const AnimatorState& state : def.states) {
      // Added before the clip check on purpose: skipping a state without a clip would shift the
      // entries of the states after it.
      std::vector<int32_t>& slots = layer.curveSlots.emplace_back();
      if (!state.clip) continue;
      for (const AnimationCurve& curve : state.clip->Curves()) {
        const std::string key = curve.path + '\n' + curve.component + '\n' + curve.property;
        auto [it, added] = slotByKey.emplace(key, static_cast<int32_t>(_slots.size()));
        if (added) {
          Slot& slot = _slots.emplace_back();
          slot.path = curve.path;
          slot.property = curve.target;
        }
        slots.push_back(it->second);
      }
    }
    _layers.push_back(std::move(layer));
  }
}

const std::vector<AnimatorParameter>& Animator::Parameters() const {
  // Gives the returned reference something lasting to refer to when there is no controller.
  static const std::vector<AnimatorParameter> none;
  return _controller ? _controller->Parameters() : none;
}

bool Animator::HasParameter(std::string_view name) const {
  return _controller && _controller->FindParameter(name) >= 0;
}

// The key decides what counts as the same problem; the message is printed only when the key is new
// since the last SetController.
void Animator::ReportOnce(const std::string& key, const std::string& message) const {
  if (_reported.insert(key).second) Console::Write(Console::Level::Warning, message);
}

// Gives the index of the parameter, valid both in the controller's list and in _values, or -1
// after a warning when the name is unknown or the type does not fit. The kind is part of the
// warning's key, so asking for one name as a float and as an int is reported separately.
int32_t Animator::ParameterFor(std::string_view name, bool (*accepts)(AnimatorParameterType), const char* kind) const {
  if (!_controller) {
    ReportOnce("no controller",
               "Animator on \"" + Name() + "\" has no controller; parameter \"" + std::string(name) + "\" is ignored");
    return -1;
  }
  const int32_t index = _controller->FindParameter(name);
  if (index < 0 || !accepts(_controller->Parameters()[static_cast<size_t>(index)].type)) {
    ReportOnce(std::string("parameter\n") + kind + '\n' + std::string(name),
               "Animator on \"" + Name() + "\": the controller \"" + _controller->Name() + "\" has no " + kind +
                   " parameter \"" + std::string(name) + "\"");
    return -1;
  }
  return index;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int32_t i = ParameterFor(name, IsFlag, "bool"); i >= 0) _values[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
  const int32_t i = ParameterFor(name, IsFlag, "bool");
  return i >= 0 && _values[static_cast<size_t>(i)].b;
}
void Animator::SetFloat(std::string_view name, float value) {
  // Infinity and NaN are dropped without a warning, and the old value stays.
  if (!std::isfinite(value)) return;
  if (int32_t i = ParameterFor(name, IsFloat, "float"); i >= 0) _values[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const int32_t i = ParameterFor(name, IsFloat, "float");
  return i >= 0 ? _values[static_cast<size_t>(i)].f : 0.f;
}
void Animator::SetInteger(std::string_view name, int32_t value) {
  if (int32_t i = ParameterFor(name, IsInt, "int"); i >= 0) _values[static_cast<size_t>(i)].i = value;
}
int32_t Animator::GetInteger(std::string_view name) const {
  const int32_t i = ParameterFor(name, IsInt, "int");
  return i >= 0 ? _values[static_cast<size_t>(i)].i : 0;
}
// The flag stays up across frames until a transition that has it among its conditions is taken, or
// until it is reset.
void Animator::SetTrigger(std::string_view name) {
  if (int32_t i = ParameterFor(name, IsTrigger, "trigger"); i >= 0) _values[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int32_t i = ParameterFor(name, IsTrigger, "trigger"); i >= 0) _values[static_cast<size_t>(i)].b = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
  const int32_t i = ParameterFor(name, IsTrigger, "trigger");
  return i >= 0 && _values[static_cast<size_t>(i)].b;
}

int32_t Animator::LayerCount() const { return static_cast<int32_t>(_layers.size()); }

int32_t Animator::GetLayerIndex(std::string_view layerName) const {
  if (!_controller) return -1;
  const auto& layers = _controller->Layers();
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == layerName) return static_cast<int32_t>(i);
  return -1;
}

// The warning's key holds only the layer number, so a second method naming the same missing layer
// adds no further message.
bool Animator::ValidLayer(int32_t layer, const char* what) const {
  if (layer >= 0 && layer < LayerCount()) return true;
  if (_controller)  // without one, the missing controller was reported already
    ReportOnce(std::string("layer\n") + std::to_string(layer),
               "Animator on \"" + Name() + "\": " + what + " names layer " + std::to_string(layer) +
                   ", which the controller \"" + _controller->Name() + "\" lacks");
  return false;
}

float Animator::GetLayerWeight(int32_t layer) const {
  if (!ValidLayer(layer, "GetLayerWeight")) return 0;
  // The bottom layer has full weight whatever the controller says, as it has no layer below to
  // blend with; Apply follows the same rule.
  return layer == 0 ? 1.f : _layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int32_t layer, float weight) {
  // NaN must be turned away here, because std::clamp would let it through into the blend. Other
  // weights are limited: 1.4 becomes 1.
  if (!ValidLayer(layer, "SetLayerWeight") || layer == 0 || std::isnan(weight)) return;
  _layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

void Animator::SetSpeed(float speed) {
  // A negative speed becomes 0, which pauses; NaN and infinity leave the speed as it was.
  if (std::isfinite(speed)) _speed = std::max(speed, 0.f);
}

void Animator::SetUpdateMode(AnimatorUpdateMode mode) {
  // A number that is neither mode, as a cast could produce, is ignored.
  if (mode == AnimatorUpdateMode::Normal || mode == AnimatorUpdateMode::UnscaledTime) _updateMode = mode;
}

bool Animator::HasState(int32_t layer, std::string_view stateName) const {
  if (!_controller || layer < 0 || layer >= LayerCount()) return false;
  return _controller->Layers()[static_cast<size_t>(layer)].FindState(stateName) >= 0;
}

// Finds the layer to play a state on: -1 searches from the bottom layer up and takes the first
// that has the name, while another number is tried alone. An unknown state is logged at each call,
// unlike the warnings that go through ReportOnce.
int32_t Animator::LayerFor(const std::string& stateName, int32_t layer, const char* what) const {
  if (!_controller) {
    ReportOnce("no controller",
               "Animator on \"" + Name() + "\" has no controller; " + what + " \"" + stateName + "\" is ignored");
    return -1;
  }
  if (layer == -1) {
    for (int32_t i = 0; i < LayerCount(); ++i)
      if (HasState(i, stateName)) return i;
  } else if (HasState(layer, stateName)) {
    return layer;
  }
  Console::Write(Console::Level::Warning, "Animator on \"" + Name() + "\": " + what + " \"" + stateName +
                                              "\": the controller \"" + _controller->Name() + "\" has no such state" +
                                              (layer == -1 ? "" : " in layer " + std::to_string(layer)) +
                                              "; it keeps playing what it played");
  return -1;
}

// Makes a layer switch to a state, at once or by a fade. Play, CrossFade and the transitions all
// end here; the indices must already be valid.
void Animator::Enter(int32_t layerIndex, int32_t state, float normalizedTime, float fadeSeconds) {
  Layer& layer = _layers[static_cast<size_t>(layerIndex)];
  const AnimatorState& def = _controller->Layers()[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
  // NaN is treated like KEEP_TIME: no start was asked for, so a state already playing carries on
  // and another begins at 0.
  const bool keep = normalizedTime == KEEP_TIME || std::isnan(normalizedTime);
  // The start is a fraction of the state's length: 0.25 of a 2 second state starts at 0.5 seconds.
  const double start = keep ? 0.0 : static_cast<double>(normalizedTime) * def.Length();
  if (fadeSeconds <= 0) {
    // Playing the state that is already current changes nothing unless a start time is given.
    // During a fade this does not hold: the fade is dropped and the state begins at 0.
    if (!(keep && state == layer.current && layer.next < 0)) layer.time = start;
    layer.current = state;
    layer.next = -1;
    return;
  }
  if (layer.next >= 0) {
    // Interrupted: the state that already dominates the blend is the one faded from.
    if (layer.Fade() >= 0.5f) {
      layer.current = layer.next;
      layer.time = layer.nextTime;
    }
    layer.next = -1;
  }
  // Tested after the interruption is settled, so asking for the state that just became current
  // lets it run on instead of fading it into itself.
  if (keep && state == layer.current) return;
  // May equal the current state when a start time was given: the state then fades into a second
  // run of itself, which is why both play heads have their own time.
  layer.next = state;
  layer.nextTime = start;
  layer.fadeElapsed = 0;
  layer.fadeDuration = fadeSeconds;
}

void Animator::Play(const std::string& stateName, int32_t layer, float normalizedTime) {
  const int32_t index = LayerFor(stateName, layer, "Play");
  if (index < 0) return;
  Enter(index, _controller->Layers()[static_cast<size_t>(index)].FindState(stateName), normalizedTime, 0);
}

void Animator::CrossFade(const std::string& stateName, float seconds, int32_t layer, float normalizedTime) {
  const int32_t index = LayerFor(stateName, layer, "CrossFade");
  if (index < 0) return;
  // A duration that is not finite counts as 0, so the switch happens at once.
  Enter(index, _controller->Layers()[static_cast<size_t>(index)].FindState(stateName), normalizedTime,
        std::isfinite(seconds) ? seconds : 0.f);
}

// The normalized time counts whole passes: 5 seconds into a 2 second state gives 2.5, which is two
// passes and a half.
AnimatorStateInfo Animator::Info(int32_t layerIndex, int32_t state, double time) const {
  const AnimatorState& s = _controller->Layers()[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
  AnimatorStateInfo info;
  info.name = s.name;
  info.length = s.Length();
  info.normalizedTime = static_cast<float>(time / s.Length());
  info.speed = s.speed;
  info.loop = s.IsLooping();
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) const {
  if (!ValidLayer(layer, "GetCurrentAnimatorStateInfo")) return {};
  const Layer& l = _layers[static_cast<size_t>(layer)];
  return Info(layer, l.current, l.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int32_t layer) const {
  if (!ValidLayer(layer, "GetNextAnimatorStateInfo")) return {};
  const Layer& l = _layers[static_cast<size_t>(layer)];
  if (l.next < 0) return {};
  return Info(layer, l.next, l.nextTime);
}

// Unlike the two queries above, a wrong layer number is answered with false and no warning.
bool Animator::IsInTransition(int32_t layer) const {
  return layer >= 0 && layer < LayerCount() && _layers[static_cast<size_t>(layer)].next >= 0;
}

void Animator::Update() {
  if (!_controller) return;
  const Clock& clock = GetWorld().GetClock();
  const float dt = _updateMode == AnimatorUpdateMode::UnscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime();
  Advance(dt * _speed);
}

// Moves one play head and appends the events it passed, without calling them. The animator's own
// speed is already part of the seconds; the state's speed is applied here.
void Animator::AdvanceState(const AnimatorState& state, double& time, float seconds,
                            std::vector<Pending>& events) const {
  const double from = time;
  const double to = time + static_cast<double>(seconds) * state.speed;
  time = to;
  // A head that stands still or moves back passes no events.
  if (!state.clip || state.clip->Events().empty() || to <= from) return;
  const auto& clipEvents = state.clip->Events();
  // Each event fires when the play head passes it: at its time in [from, to), once per pass.
  if (!state.IsLooping()) {
    // The end is left out so that an event on a frame boundary fires once: one at 0.5 is not taken
    // by the step from 0.4 to 0.5, but by the step from 0.5 to 0.6.
    for (const AnimationEvent& e : clipEvents)
      if (from <= e.time && e.time < to) events.push_back({&e, state.clip.get()});
    return;
  }
  const double length = state.clip->Length();
  // Turns the step into passes of the clip. With a length of 2, an event at 0.5 and a step from
  // 1.8 to 4.6, passes 0 to 2 put the event at 0.5, 2.5 and 4.5; the last two lie in the step, so
  // it fires twice.
  double first = std::floor(from / length);
  const double last = std::floor(to / length);
  // Only events of the earliest passes are dropped by this limit; the time itself has already
  // moved the full distance.
  first = std::max(first, last - MAX_PASSES_PER_FRAME);
  for (double pass = first; pass <= last; ++pass)
    for (const AnimationEvent& e : clipEvents) {
      const double at = pass * length + e.time;
      if (from <= at && at < to) events.push_back({&e, state.clip.get()});
    }
}

// Conditions are joined by "and"; a transition without conditions holds at once and depends on its
// exit time alone.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = _values[static_cast<size_t>(c.parameter)];
    const AnimatorParameterType type = _controller->Parameters()[static_cast<size_t>(c.parameter)].type;
    // Int parameters and floats are compared as doubles, which hold an int32 exactly. The value is
    // unused for the two flag modes.
    const double number = type == AnimatorParameterType::Int ? static_cast<double>(v.i) : static_cast<double>(v.f);
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        holds = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        holds = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        holds = number > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = number < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        holds = number == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        holds = number != c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Takes at most one transition for a layer that is not fading. previousNormalized is where the
// current state stood before this frame's step, counted in passes.
void Animator::TryTransitions(int32_t layerIndex, double previousNormalized) {
  const AnimatorLayer& def = _controller->Layers()[static_cast<size_t>(layerIndex)];
  const Layer& layer = _layers[static_cast<size_t>(layerIndex)];
  const AnimatorState& state = def.states[static_cast<size_t>(layer.current)];
  const double now = layer.time / state.Length();
  auto exitReached = [&](const AnimatorTransition& t) {
    if (!t.exitTime) return true;
    const double exit = *t.exitTime;
    // For a loop with exit time 0.75 that moved from 2.7 to 2.8, the latest exit point is
    // floor(2.05) + 0.75 = 2.75, which lies after 2.7, so it is offered. In the next frame 2.75 is
    // no longer after 2.8, and the chance returns at 3.75.
    if (now < exit) return false;
    // A looping state offers an exit time below 1 once per pass, at that point of the pass.
    if (state.IsLooping() && exit < 1) return std::floor(now - exit) + exit > previousNormalized;
    return true;
  };
  // Transitions from any state come first, then those of the current state, each in file order.
  for (int pass = 0; pass < 2; ++pass)
    for (const AnimatorTransition& t : def.transitions) {
      const bool any = t.from == AnimatorTransition::ANY_STATE;
      if (any != (pass == 0) || (!any && t.from != layer.current)) continue;
      // Without this, a transition from any state whose conditions stay true would restart its own
      // target again and again.
      if (any && !t.canTransitionToSelf && t.to == layer.current) continue;
      if (!exitReached(t) || !ConditionsHold(t)) continue;
      // Only the triggers of the transition actually taken are used up; those of rejected
      // transitions stay set for later frames.
      for (const AnimatorCondition& c : t.conditions)
        if (IsTrigger(_controller->Parameters()[static_cast<size_t>(c.parameter)].type))
          _values[static_cast<size_t>(c.parameter)].b = false;
      Enter(layerIndex, t.to, t.offset, t.duration);
      return;
    }
}

// Plays one frame: heads first, then the pose, the transitions and the events.
void Animator::Advance(float seconds) {
  const std::shared_ptr<const AnimatorController> controller = _controller;  // an event may replace it
  std::vector<Pending> events;
  std::vector<double>& before = _before;
  before.assign(_layers.size(), 0.0);
  for (size_t i = 0; i < _layers.size(); ++i) {
    Layer& layer = _layers[i];
    const AnimatorLayer& def = controller->Layers()[i];
    const AnimatorState& current = def.states[static_cast<size_t>(layer.current)];
    // Must be read before AdvanceState changes the time, since TryTransitions compares the
    // positions before and after the step.
    before[i] = layer.time / current.Length();
    AdvanceState(current, layer.time, seconds, events);
    if (layer.next < 0) continue;
    // Both states run during a fade, so both can contribute events.
    AdvanceState(def.states[static_cast<size_t>(layer.next)], layer.nextTime, seconds, events);
    layer.fadeElapsed += seconds;
    // The fade is closed before Apply runs, so this frame already shows the new state alone, at
    // the time it reached while fading in.
    if (layer.fadeElapsed >= layer.fadeDuration) {
      layer.current = layer.next;
      layer.time = layer.nextTime;
      layer.next = -1;
      before[i] = -1;  // a state just faded in takes no transition before it has played a frame
    }
  }
  // The pose of this frame comes before the transitions it leads to, so a state that ends
  // (a label fading out) is seen at its very end before the next state takes over.
  Apply();
  // A layer in the middle of a fade is skipped, so transitions do not interrupt one; CrossFade and
  // Play can.
  for (size_t i = 0; i < _layers.size(); ++i)
    if (_layers[i].next < 0 && before[i] >= 0) TryTransitions(static_cast<int32_t>(i), before[i]);
  // Comes last because a called method may set another controller, which rebuilds the layers and
  // slots used above.
  Fire(events);
}

// Finds the object a slot writes to, or null when the path or the component is absent. A failure
// is not stored, so an object added later is picked up in a following frame, though the warning
// appears once.
GameObject* Animator::Target(Slot& slot) {
  if (GameObject* go = slot.target.Get()) return go;
  GameObject* go = &Object();
  if (!slot.path.empty()) {
    Transform* t = GetTransform().Find(slot.path);
    if (!t) {
      ReportOnce("path\n" + slot.path, "Animator on \"" + Name() + "\": no object \"" + slot.path +
                                           "\" below it for the clips to animate; those curves are skipped");
      return nullptr;
    }
    go = &t->Object();
  }
  if (!slot.bound) {
    // Must happen before the first write to the property, or the default would be an animated
    // value.
    std::optional<float> value = slot.property->get(*go);
    if (!value) {
      ReportOnce("component\n" + slot.path + '\n' + slot.property->component,
                 "Animator on \"" + Name() + "\": the object \"" + (slot.path.empty() ? Name() : slot.path) +
                     "\" has no " + slot.property->component + " for the clips to animate; those curves are skipped");
      return nullptr;
    }
    slot.defaultValue = *value;
    slot.bound = true;
  }
  slot.target = go;
  return go;
}

void Animator::Apply() {
  for (Slot& s : _slots) {
    s.animated = false;
    s.mark = -1;
  }
  for (size_t i = 0; i < _layers.size(); ++i) {
    const Layer& layer = _layers[i];
    // A layer at weight 0 still writes what lies below it into the properties it animates.
    const float weight = i == 0 ? 1.f : layer.weight;
    const AnimatorLayer& def = _controller->Layers()[i];
    _touched.clear();
    // Evaluates one state's curves into the a or b side of their slots. If a clip has two curves
    // for one property, the later one wins.
    auto sample = [&](int32_t stateIndex, double time, bool isNext) {
      const AnimatorState& state = def.states[static_cast<size_t>(stateIndex)];
      if (!state.clip) return;
      const float at = ClipTime(state, time);
      const auto& curves = state.clip->Curves();
      const auto& slots = layer.curveSlots[static_cast<size_t>(stateIndex)];
      for (size_t c = 0; c < curves.size(); ++c) {
        Slot& s = _slots[static_cast<size_t>(slots[c])];
        // The first touch in this layer clears what the layer below left in a and b, and lists the
        // slot once even if both states animate it.
        if (s.mark != static_cast<int32_t>(i)) {
          s.mark = static_cast<int32_t>(i);
          s.hasA = s.hasB = false;
          _touched.push_back(slots[c]);
        }
        (isNext ? s.b : s.a) = curves[c].Evaluate(at);
        (isNext ? s.hasB : s.hasA) = true;
      }
    };
    sample(layer.current, layer.time, false);
    if (layer.next >= 0) sample(layer.next, layer.nextTime, true);
    const float fade = layer.Fade();
    for (int32_t index : _touched) {
      Slot& s = _slots[static_cast<size_t>(index)];
      if (!Target(s)) continue;
      // What this layer blends over: the result of the layers beneath, or the property's original
      // value if none has animated it.
      const float below = s.animated ? s.value : s.defaultValue;
      // A property that only one of the two states animates fades to or from the value below. With
      // 1 below, a at 0 and no b, a fade of 0.5 gives 0.5.
      const float a = s.hasA ? s.a : below;
      const float b = s.hasB ? s.b : below;
      // Flags cannot be mixed, so the fade and the weight each switch sides at one half.
      if (s.property->discrete) {
        const float mine = fade >= 0.5f ? b : a;
        s.value = weight >= 0.5f ? mine : below;
      } else {
        const float mine = a + (b - a) * fade;
        s.value = below + (mine - below) * weight;
      }
      s.animated = true;
    }
  }
  // Writing waits until the layers are combined, so the setters do not see values from halfway
  // through. The reference is asked again because earlier setters have run since it was resolved.
  for (Slot& s : _slots)
    if (s.animated)
      if (GameObject* go = s.target.Get()) s.property->set(*go, s.value);
}

// Offers an event to the enabled receivers on the animator's own object, not to those below it;
// several may take the same one.
void Animator::Fire(const std::vector<Pending>& events) {
  for (const Pending& p : events) {
    bool taken = false;
    // The list is fetched anew for each event, as an earlier event's method may have changed the
    // components.
    for (AnimationEventReceiver* receiver : Object().GetComponents<AnimationEventReceiver>()) {
      // The receiver type is not itself a component, so the enabled flag is reached by a cast
      // across the object; a receiver for which the cast gives null is called regardless.
      const auto* component = dynamic_cast<const Component*>(receiver);
      if (component && !component->Enabled()) continue;
      try {
        // The call stands before "|| taken" so that it still happens after another receiver has
        // taken the event.
        taken = receiver->ReceiveAnimationEvent(*p.event) || taken;
      } catch (const std::exception& e) {
        // A method that throws did exist, so the warning about a missing one must not follow. The
        // remaining receivers and events still get their turn.
        taken = true;
        Console::Write(Console::Level::Error, "Animator on \"" + Name() + "\": the animation event \"" +
                                                  p.event->functionName + "\" failed: " + e.what());
      }
    }
    if (!taken)
      ReportOnce("event\n" + p.event->functionName,
                 "Animator on \"" + Name() + "\": no component takes the animation event \"" + p.event->functionName +
                     "\" of the clip \"" + p.clip->Name() + "\"; it is skipped");
  }
}

void Animator::Register(ComponentRegistry& registry) {
  // SetController has two overloads; the cast picks the one by name, which suits a value written
  // as text.
  registry.Register<Animator>("Animator")
      .Setter("controller", static_cast<void (Animator::*)(const std::string&)>(&Animator::SetController))
      .Setter("speed", &Animator::SetSpeed)
      .Setter("updateMode", &Animator::SetUpdateMode);
}

}  // namespace drovanel
