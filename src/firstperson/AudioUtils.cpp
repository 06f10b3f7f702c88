/*
 * Looks in the world's services before adding an instance, so publishers and listeners share one
 * LastGunshot.
 */
#include "firstperson/AudioUtils.h"

#include "platform/scene/ServiceRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

AudioUtils& AudioUtils::Of(World& world) {
  if (AudioUtils* found = world.Services().Find<AudioUtils>()) return *found;
  return world.Services().Emplace<AudioUtils>();
}

}  // namespace drovanel
