#pragma once
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Stands in for the intro read-out until it exists: after m_Seconds it clears the intro flag and
// goes back to the loading scene, as the intro does when it ends, so a first run reaches the game.
class IntroPassThrough : public Component {
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  void Start() override;

 private:
  Routine C_PassThrough();
  float m_Seconds = 2.f;
};

}  // namespace drovanel
