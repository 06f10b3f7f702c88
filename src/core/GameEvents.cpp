/*
 * Passes a named event straight to the world's receiver, which is looked up afresh on each call,
 * so it may appear or go between events.
 */
#include "core/GameEvents.h"

#include "platform/scene/ServiceRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

void FireGameEvent(World& world, std::string_view name) {
  if (IGameEvents* receiver = world.Services().Find<IGameEvents>()) receiver->OnGameEvent(name);
}

}  // namespace drovanel
