/*
 * Supplies the default behaviour of an action, reads its scene data and creates actions by type
 * name. Configure only stores the facts given in the data; ApplyFactOverrides puts them in place
 * later, once OnStart has set the action's own. The defaults let a subclass override just the
 * steps it needs.
 */
#include "creatures/brain/Action.h"

#include "creatures/brain/AIBrain.h"
#include "creatures/brain/Actions.h"
#include "platform/scene/FieldValue.h"

namespace drovanel {

namespace {
// {"Is Hungry": true, ...} into `out`; a value that is not a bool refuses the whole object. A
// name that is no fact is reported once and left out.
bool ReadFacts(const FieldValue& v, StateData& out, const std::string& where) {
  if (v.kind != FieldValue::Kind::Object) return false;
  // Filled first and copied at the end, so a refused object leaves `out` untouched.
  StateData read;
  for (size_t i = 0; i < v.memberNames.size(); ++i) {
    if (v.memberValues[i].kind != FieldValue::Kind::Bool) return false;
    read.Add(Facts::IndexOrReport(v.memberNames[i], where), v.memberValues[i].boolean);
  }
  out = read;
  return true;
}
}  // namespace

void Action::OnStart(AIBrain&) {}
void Action::OnUpdate(AIBrain&) {}
// A Repetitive action leaves the world state as it was.
void Action::OnCompletion(AIBrain& brain) {
  if (m_RepeatType != ActionRepeatType::Repetitive) StateData::OverrideValues(m_Effects, brain.WorldState());
}
bool Action::CanActivate(AIBrain&) { return true; }
bool Action::StillValid(AIBrain&) { return true; }
void Action::Activate(AIBrain&) {}
void Action::OnDeactivation(AIBrain&) {}
// An action that keeps this default never completes; it runs until StillValid fails or the brain
// drops it.
bool Action::IsDone(AIBrain&) { return false; }
void Action::OnBrainKilled(AIBrain&) {}
void Action::ResetValues() {}

bool Action::ReadSetting(const std::string&, const FieldValue&) { return false; }

void Action::Define(const Kind& kind) {
  m_Priority = kind.priority;
  m_IsInterruptable = kind.interruptable;
  m_RepeatType = kind.repeat;
  // Cleared first, so defining an action again does not pile up facts.
  m_Preconditions.Clear();
  m_Effects.Clear();
  if (!kind.needs.empty()) m_Preconditions.Add(Facts::IndexOf(kind.needs), kind.needsValue);
  if (!kind.brings.empty()) m_Effects.Add(Facts::IndexOf(kind.brings), kind.bringsValue);
}

bool Action::Configure(const FieldValue& spec, std::string& problem) {
  if (spec.kind != FieldValue::Kind::Object) {
    problem = "an action is an object with a \"type\"";
    return false;
  }
  bool ok = true;
  // Goes on past a refused member, so `problem` ends up listing each of them, quoted and separated
  // by commas.
  for (size_t i = 0; i < spec.memberNames.size(); ++i) {
    const std::string& name = spec.memberNames[i];
    const FieldValue& value = spec.memberValues[i];
    bool taken = true;
    if (name == "type") continue;
    // The result also lands in the override flag: a refused object leaves OnStart's facts in
    // force, while an empty one is accepted and removes them.
    if (name == "m_Preconditions")
      taken = _overridePreconditions = ReadFacts(value, _preconditionOverride, TypeName());
    else if (name == "m_Effects")
      taken = _overrideEffects = ReadFacts(value, _effectOverride, TypeName());
    else
      taken = ReadSetting(name, value);
    if (!taken) {
      if (!problem.empty()) problem += ", ";
      problem += "\"" + name + "\"";
      ok = false;
    }
  }
  return ok;
}

void Action::ApplyFactOverrides() {
  if (_overridePreconditions) m_Preconditions = _preconditionOverride;
  if (_overrideEffects) m_Effects = _effectOverride;
}

// Names must match exactly, case included. AIBrain's report of an unknown type lists the same
// names and has to be kept in step.
std::unique_ptr<Action> CreateAction(const std::string& typeName) {
  if (typeName == "Chase") return std::make_unique<Chase>();
  if (typeName == "Attack") return std::make_unique<Attack>();
  if (typeName == "Flee") return std::make_unique<Flee>();
  if (typeName == "FindFood") return std::make_unique<FindFood>();
  if (typeName == "Eat") return std::make_unique<Eat>();
  if (typeName == "Patrol") return std::make_unique<Patrol>();
  return nullptr;
}

}  // namespace drovanel
