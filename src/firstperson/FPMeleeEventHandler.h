#pragma once
#include "core/hub/Message.h"
#include "platform/animation/AnimationEventReceiver.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Beside the animator of a melee weapon or tool: turns the clips' events into messages the
// weapon listens to. "On_Hit" (the moment of impact in the "Hit" clip) sends Hit, "On_Woosh"
// (the swing of the "Miss" clip) sends Woosh. A blow lands only through this event.
class FPMeleeEventHandler : public Component, public AnimationEventReceiver {
 public:
  static void Register(ComponentRegistry& registry);
  FPMeleeEventHandler();

  Message<> Hit;
  Message<> Woosh;

  void On_Hit() { Hit.Send(); }
  void On_Woosh() { Woosh.Send(); }
};

}  // namespace drovanel
