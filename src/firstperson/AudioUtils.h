#pragma once
#include "core/hub/Value.h"
#include "firstperson/Gunshot.h"

namespace drovanel {

class World;

// The game's sounds that matter to more than the ear: the world's latest gunshot, which firearms
// publish and creatures listen to. One per world, a service of it.
class AudioUtils {
 public:
  // Every shot is told, even one fired from the same spot by the same shooter as the last.
  Value<Gunshot> LastGunshot;

  // The world's audio utilities, made on first use.
  static AudioUtils& Of(World& world);
};

}  // namespace drovanel
