/*
 * Forwards flags and triggers to an animator after checking their names against a list copied from
 * it. Initialize fills both the animator reference and the list, and has to run before the other
 * calls have any effect. The animator is looked up through its reference on each call, so once it
 * is gone the setters do nothing.
 */
#include "creatures/EntityAnimation.h"

#include <algorithm>

#include "creatures/brain/AIBrain.h"
#include "platform/animation/Animator.h"
#include "platform/log/Console.h"
#include "platform/scene/GameObject.h"

namespace drovanel {

void EntityAnimation::Initialize(AIBrain& brain) { Initialize(brain.Object().GetComponentInChildren<Animator>(true)); }

void EntityAnimation::Initialize(Animator* animator) {
  m_Animator = animator;
  // Cleared before the null check, so initializing again with no animator leaves no names of the
  // former one behind.
  m_paramTs.clear();
  if (!animator) return;
  for (const AnimatorParameter& parameter : animator->Parameters()) m_paramTs.push_back(parameter.name);
}

bool EntityAnimation::ParameterExists(std::string_view paramName) const {
  return std::find(m_paramTs.begin(), m_paramTs.end(), paramName) != m_paramTs.end();
}

void EntityAnimation::ToggleBool(std::string_view paramName, bool value) {
  Animator* animator = m_Animator.Get();
  if (animator && ParameterExists(paramName)) animator->SetBool(paramName, value);
}

void EntityAnimation::SetTrigger(std::string_view paramName) {
  Animator* animator = m_Animator.Get();
  if (animator && ParameterExists(paramName)) animator->SetTrigger(paramName);
}

bool EntityAnimation::IsBoolToggled(std::string_view paramName) {
  Animator* animator = m_Animator.Get();
  // A missing animator gives the same message as a missing parameter.
  if (!animator || !ParameterExists(paramName)) {
    Console::Write(Console::Level::Error, "Parameter with name " + std::string(paramName) + " does not exist.");
    return false;
  }
  return animator->GetBool(paramName);
}

Animator* EntityAnimation::GetAnimator() const { return m_Animator.Get(); }

}  // namespace drovanel
