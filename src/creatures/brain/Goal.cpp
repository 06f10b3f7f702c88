/*
 * Holds what a creature wants as a set of facts plus a priority that switches between two values
 * with what it senses. Configure reads scene data, OnStart fills in the built-in facts, and
 * ApplyFactOverrides must follow OnStart, which would otherwise clear the facts from the scene.
 * The planner then sorts by m_Priority and searches from m_GoalState.
 */
#include "creatures/brain/Goal.h"

#include <cmath>

#include "creatures/AISettings.h"
#include "creatures/brain/AIBrain.h"
#include "platform/scene/FieldValue.h"

namespace drovanel {

void Goal::OnStart() {}

void Goal::RecalculatePriority(AIBrain& brain) {
  m_Priority = Condition(brain) ? m_PriorityRange.y : m_PriorityRange.x;
}

// Goes through all members even after a bad one, so problem lists every rejected name, quoted and
// separated by commas. Members that fit are applied even when the result is false.
bool Goal::Configure(const FieldValue& spec, std::string& problem) {
  if (spec.kind == FieldValue::Kind::String) return true;
  bool ok = true;
  for (size_t i = 0; i < spec.memberNames.size(); ++i) {
    const std::string& name = spec.memberNames[i];
    const FieldValue& value = spec.memberValues[i];
    bool taken = false;
    if (name == "type") {
      taken = true;
    } else if (name == "m_PriorityRange") {
      // The size is tested before the items are indexed, and infinities and NaN are refused
      // because priorities are sorted later.
      taken = value.kind == FieldValue::Kind::Array && value.items.size() == 2 && value.items[0].IsNumeric() &&
              value.items[1].IsNumeric() && std::isfinite(value.items[0].AsNumber()) &&
              std::isfinite(value.items[1].AsNumber());
      if (taken)
        m_PriorityRange = {static_cast<float>(value.items[0].AsNumber()),
                           static_cast<float>(value.items[1].AsNumber())};
    } else if (name == "m_GoalState" && value.kind == FieldValue::Kind::Object) {
      // Facts are gathered in a local copy, so one value that is not a bool leaves any earlier
      // override untouched.
      StateData read;
      taken = true;
      for (size_t f = 0; f < value.memberNames.size() && taken; ++f) {
        taken = value.memberValues[f].kind == FieldValue::Kind::Bool;
        if (taken) read.Add(Facts::IndexOrReport(value.memberNames[f], TypeName()), value.memberValues[f].boolean);
      }
      if (taken) {
        _stateOverride = read;
        _overrideState = true;
      }
    }
    if (!taken) {
      if (!problem.empty()) problem += ", ";
      problem += "\"" + name + "\"";
      ok = false;
    }
  }
  return ok;
}

void Goal::ApplyFactOverrides() {
  if (_overrideState) m_GoalState = _stateOverride;
}

void KillPlayer::OnStart() {
  m_GoalState.Clear();
  m_GoalState.Add(Facts::IndexOf(Facts::IS_PLAYER_DEAD), true);
  // Holds until the first RecalculatePriority, which replaces it with an end of the range.
  m_Priority = 10;
}
bool KillPlayer::Condition(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  return settings && settings->Detection().HasVisibleTarget();
}

void AvoidPlayer::OnStart() {
  m_GoalState.Clear();
  m_GoalState.Add(Facts::IndexOf(Facts::PLAYER_IN_SIGHT), false);
}
// Asks for any target, where KillPlayer requires a visible one.
bool AvoidPlayer::Condition(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  return settings && settings->Detection().HasTarget();
}

void SatisfyHunger::OnStart() {
  m_GoalState.Clear();
  m_GoalState.Add(Facts::IndexOf(Facts::IS_HUNGRY), false);
}
bool SatisfyHunger::Condition(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  return settings && settings->Vitals().IsHungry();
}

// Names are matched exactly, including case; a new goal class needs its own line here.
std::unique_ptr<Goal> CreateGoal(const std::string& typeName) {
  if (typeName == "KillPlayer") return std::make_unique<KillPlayer>();
  if (typeName == "AvoidPlayer") return std::make_unique<AvoidPlayer>();
  if (typeName == "SatisfyHunger") return std::make_unique<SatisfyHunger>();
  return nullptr;
}

}  // namespace drovanel
