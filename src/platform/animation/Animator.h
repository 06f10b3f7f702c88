#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"

namespace drovanel {

class ComponentRegistry;

// What a layer of an animator is playing.
struct AnimatorStateInfo {
  std::string name;          // "" when the layer does not exist or nothing is loaded
  float normalizedTime = 0;  // passes played: 0.5 is halfway through the first, 2.25 into the third
  float length = 0;          // seconds of one pass
  float speed = 1;           // the state's speed
  bool loop = false;
  bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };
DROVANEL_ENUM_NAMES(AnimatorUpdateMode, Normal, UnscaledTime)

// Plays an animator controller on its object: keeps the parameters, runs each layer's states
// and transitions with the frame time, writes the clips' curves into the properties they name
// (layers blend over the ones below by their weight; the base layer always counts in full) and
// calls the clips' events on the object's components when the play head passes them.
// Properties no state animates are left as they are.
//
// One frame, in Update with the frame time times Speed: every layer's play heads move on (the
// events passed are noted, once per pass), the pose is written, then each layer not fading takes
// at most one transition (any-state ones first), and last the noted events are called. Play and
// CrossFade act at once; the new state's pose is written on the next frame.
class Animator : public Component {
 public:
  // Play/CrossFade: keep the time when the state is already playing, else start at 0.
  static constexpr float KEEP_TIME = -std::numeric_limits<float>::infinity();

  Animator();
  ~Animator() override;

  // Loads content/animation/controllers/NAME.json. A missing or invalid controller is logged and
  // leaves the animator idle.
  void SetController(const std::string& name);
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
  bool HasController() const { return _controller != nullptr; }

  // Parameters (none without a controller). Using a name the controller lacks, or with another
  // type, is logged once per name and otherwise ignored; getters then answer false / 0.
  const std::vector<AnimatorParameter>& Parameters() const;
  bool HasParameter(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int32_t value);
  int32_t GetInteger(std::string_view name) const;
  // A trigger stays set until a transition that tests it is taken (or it is reset).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  int32_t LayerCount() const;
  int32_t GetLayerIndex(std::string_view layerName) const;  // -1 when missing
  // 0..1. The base layer (0) always weighs 1; setting it is ignored.
  float GetLayerWeight(int32_t layer) const;
  void SetLayerWeight(int32_t layer, float weight);

  // Jumps to a state at once. `layer` -1 takes the first layer that has the state. An unknown
  // state or layer is logged and the layer keeps playing what it played.
  void Play(const std::string& stateName, int32_t layer = -1, float normalizedTime = KEEP_TIME);
  // As Play, fading from the current state over `seconds`.
  void CrossFade(const std::string& stateName, float seconds, int32_t layer = -1, float normalizedTime = KEEP_TIME);
  bool HasState(int32_t layer, std::string_view stateName) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
  // The state being faded to; an empty name when the layer is not in a transition.
  AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layer) const;
  bool IsInTransition(int32_t layer) const;

  // Multiplies the play rate of every state (0 or more).
  float Speed() const { return _speed; }
  void SetSpeed(float speed);
  AnimatorUpdateMode UpdateMode() const { return _updateMode; }
  void SetUpdateMode(AnimatorUpdateMode mode);

  static void Register(ComponentRegistry& registry);

 protected:
  void Update() override;

 private:
  struct Layer;
  struct Slot;
  struct Pending;
  void Advance(float seconds);
  void AdvanceState(const AnimatorState& state, double& time, float seconds, std::vector<Pending>& events) const;
  void TryTransitions(int32_t layerIndex, double previousNormalized);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Enter(int32_t layerIndex, int32_t state, float normalizedTime, float fadeSeconds);
  void Apply();
  GameObject* Target(Slot& slot);
  void Fire(const std::vector<Pending>& events);
  int32_t ParameterFor(std::string_view name, bool (*accepts)(AnimatorParameterType), const char* kind) const;
  int32_t LayerFor(const std::string& stateName, int32_t layer, const char* what) const;
  bool ValidLayer(int32_t layer, const char* what) const;
  void ReportOnce(const std::string& key, const std::string& message) const;
  AnimatorStateInfo Info(int32_t layerIndex, int32_t state, double time) const;

  std::shared_ptr<const AnimatorController> _controller;
  struct Value {
    float f = 0;
    int32_t i = 0;
    bool b = false;
  };
  std::vector<Value> _values;
  std::vector<Layer> _layers;
  std::vector<Slot> _slots;
  std::vector<int32_t> _touched;  // slots one layer animates, reused every frame
  std::vector<double> _before;    // each layer's normalized time before this frame
  float _speed = 1;
  AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
  mutable std::set<std::string> _reported;
};

}  // namespace drovanel
