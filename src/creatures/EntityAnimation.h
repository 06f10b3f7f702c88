#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Ref.h"

namespace drovanel {

class AIBrain;
class Animator;

// Drives a creature's animator: flags ("Walk", "Run", "Eat") and triggers ("Attack"), each used
// only when the animator has it. The parameter names are read once, at start.
class EntityAnimation {
 public:
  // Takes the animator of the brain's object (or of its children).
  void Initialize(AIBrain& brain);
  void Initialize(Animator* animator);

  bool ParameterExists(std::string_view paramName) const;
  // Nothing happens for a parameter the animator lacks.
  void ToggleBool(std::string_view paramName, bool value);
  void SetTrigger(std::string_view paramName);
  // The flag's value; a missing parameter is logged and answers false.
  bool IsBoolToggled(std::string_view paramName);

  Animator* GetAnimator() const;

 private:
  Ref<Animator> m_Animator;
  std::vector<std::string> m_paramTs;
};

}  // namespace drovanel
