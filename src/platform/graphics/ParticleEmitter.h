#pragma once
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Billboard particles emitted from its object (sparks, dust, a muzzle flash).
class ParticleEmitter : public Component {
 public:
  static void Register(ComponentRegistry& registry);
  // Starts emitting: a burst, then the continuous rate while it plays.
  void Play();
  void Stop();
  // Emits `count` particles at once.
  void Emit(int count);
};

}  // namespace drovanel
