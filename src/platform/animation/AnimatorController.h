#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovanel {

class AnimationClip;

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int32_t defaultInt = 0;
  bool defaultBool = false;
};

// How a transition's condition tests its parameter: a bool or trigger is set (If) or not
// (IfNot); a number is above, below, equal to or different from the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int32_t parameter = 0;  // index into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorState {
  std::string name;
  std::string clipName;                       // "" for a state that plays nothing
  std::shared_ptr<const AnimationClip> clip;  // null when there is none or it failed to load
  float speed = 1;
  // Seconds of one pass: the clip's length, or 1 for a state without a clip.
  float Length() const;
  bool IsLooping() const;
};

struct AnimatorTransition {
  static constexpr int32_t ANY_STATE = -1;
  int32_t from = ANY_STATE;  // state index, or any state
  int32_t to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  std::optional<float> exitTime;              // normalized time the source must reach first
  float duration = 0;                         // seconds of cross-fade
  float offset = 0;                           // normalized time the destination starts at
  bool canTransitionToSelf = true;            // any-state transitions only
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;
  int32_t defaultState = 0;
  std::vector<AnimatorState> states;
  // In the file's order; the animator tries the any-state ones first.
  std::vector<AnimatorTransition> transitions;
  int32_t FindState(std::string_view stateName) const;  // -1 when missing
};

// The state machine an animator runs: parameters, and layers of states joined by transitions.
// Controllers are data, content/animation/controllers/NAME.json (the format is in docs/content.md).
class AnimatorController {
 public:
  AnimatorController(std::string name, std::vector<AnimatorParameter> parameters, std::vector<AnimatorLayer> layers);

  const std::string& Name() const { return _name; }
  const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
  const std::vector<AnimatorLayer>& Layers() const { return _layers; }
  int32_t FindParameter(std::string_view parameterName) const;  // -1 when missing

  // The controller of content/animation/controllers/NAME.json, read once and shared (with the
  // clips its states name). Null when the file is missing or invalid; the error is logged.
  static std::shared_ptr<const AnimatorController> Load(const std::string& name);
  // Reads a controller document; `source` names it in error messages. Null (error logged) when invalid.
  static std::shared_ptr<const AnimatorController> Parse(std::string_view text, const std::string& name,
                                                         const std::string& source);
  static void ClearCache();

 private:
  std::string _name;
  std::vector<AnimatorParameter> _parameters;
  std::vector<AnimatorLayer> _layers;
};

}  // namespace drovanel
