#pragma once
#include <memory>
#include <string>

#include "creatures/brain/StateData.h"
#include "platform/math/Math.h"

namespace drovanel {

class AIBrain;
struct FieldValue;

// Something a creature wants (the player dead, the player out of sight, no hunger), with a
// priority recomputed from what it senses: m_PriorityRange.y while its condition holds, else .x.
class Goal {
 public:
  virtual ~Goal() = default;
  virtual const char* TypeName() const = 0;

  // Fills m_GoalState.
  virtual void OnStart();
  virtual void RecalculatePriority(AIBrain& brain);

  // {"type": "KillPlayer", "m_PriorityRange": [0, 5], "m_GoalState": {"Is Player Dead": true}},
  // or just the type name. False for a member it does not know or a value that does not fit.
  bool Configure(const FieldValue& spec, std::string& problem);
  // Puts the facts scene data gave in place of those OnStart filled.
  void ApplyFactOverrides();

  float m_Priority = 0;
  Vector2 m_PriorityRange{0, 1};
  StateData m_GoalState;

 protected:
  virtual bool Condition(AIBrain& brain) = 0;

 private:
  bool _overrideState = false;
  StateData _stateOverride;
};

// Wants the player dead; on while the creature sees a target. Starts at priority 10. A creature
// that sees the player hunts (10) before it eats (5); one that avoids the player flees (12).
class KillPlayer : public Goal {
 public:
  KillPlayer() { m_PriorityRange = {0, 10}; }
  const char* TypeName() const override { return "KillPlayer"; }
  void OnStart() override;

 protected:
  bool Condition(AIBrain& brain) override;
};

// Wants the player out of sight; on while the creature has a target.
class AvoidPlayer : public Goal {
 public:
  AvoidPlayer() { m_PriorityRange = {0, 12}; }
  const char* TypeName() const override { return "AvoidPlayer"; }
  void OnStart() override;

 protected:
  bool Condition(AIBrain& brain) override;
};

// Wants hunger gone; on while the creature is hungry.
class SatisfyHunger : public Goal {
 public:
  SatisfyHunger() { m_PriorityRange = {0, 5}; }
  const char* TypeName() const override { return "SatisfyHunger"; }
  void OnStart() override;

 protected:
  bool Condition(AIBrain& brain) override;
};

// The goal of a type name; null for a name no goal has.
std::unique_ptr<Goal> CreateGoal(const std::string& typeName);

}  // namespace drovanel
