/*
 * Decides whether a registry entry still counts, asking the world about component-backed ones.
 */
#include "platform/scene/ServiceRegistry.h"

#include "platform/scene/World.h"

namespace drovanel {

bool ServiceRegistry::Alive(const Entry& entry) const {
  return !entry.component || (_world && _world->ResolveComponent(entry.component) != nullptr);
}

}  // namespace drovanel
