#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "creatures/brain/StateData.h"
#include "platform/scene/EnumNames.h"

namespace drovanel {

class AIBrain;
struct FieldValue;

enum class ActionRepeatType { Single = 0, Repetitive = 1 };
DROVANEL_ENUM_NAMES(ActionRepeatType, Single, Repetitive)

// One thing a creature can do (chase, attack, flee, eat...), with the facts it needs first
// (preconditions) and the facts it brings about (effects). Every brain works on its own copies.
// The brain is the only caller of the virtual steps.
class Action {
 public:
  virtual ~Action() = default;

  // The type name scene data uses ("Chase").
  virtual const char* TypeName() const = 0;

  virtual void OnStart(AIBrain& brain);
  virtual void OnUpdate(AIBrain& brain);
  // A Single action writes its effects into the brain's world state.
  virtual void OnCompletion(AIBrain& brain);
  virtual bool CanActivate(AIBrain& brain);
  virtual bool StillValid(AIBrain& brain);
  virtual void Activate(AIBrain& brain);
  virtual void OnDeactivation(AIBrain& brain);
  virtual bool IsDone(AIBrain& brain);
  virtual void OnBrainKilled(AIBrain& brain);
  virtual void ResetValues();

  // Takes the settings of scene data ({"type": "Chase", "m_ScreamInterval": [0.5, 1]}); answers
  // false for a member it does not know or a value that does not fit (the rest is taken).
  // "m_Preconditions" and "m_Effects" ({"Is Hungry": true}) replace what OnStart fixes.
  bool Configure(const FieldValue& spec, std::string& problem);
  // Replaces what OnStart fixed by the facts scene data gave (the brain calls it after OnStart).
  void ApplyFactOverrides();

  int32_t m_Priority = 0;
  bool m_IsInterruptable = false;
  ActionRepeatType m_RepeatType = ActionRepeatType::Single;
  bool m_IsActive = false;
  StateData m_Preconditions;
  StateData m_Effects;

 protected:
  // What every action of a kind is, fixed when it starts: its priority, whether a more urgent
  // plan may cut in, how often it runs, and the one fact it needs and the one it brings about
  // (an empty name: none).
  struct Kind {
    int32_t priority = 0;
    bool interruptable = false;
    ActionRepeatType repeat = ActionRepeatType::Single;
    std::string_view needs;
    bool needsValue = true;
    std::string_view brings;
    bool bringsValue = true;
  };
  void Define(const Kind& kind);

  // A setting of this action's own kind; false when the name is not one of them or does not fit.
  virtual bool ReadSetting(const std::string& name, const FieldValue& value);

 private:
  bool _overridePreconditions = false, _overrideEffects = false;
  StateData _preconditionOverride, _effectOverride;
};

// The action of a type name; null for a name no action has.
std::unique_ptr<Action> CreateAction(const std::string& typeName);

}  // namespace drovanel
