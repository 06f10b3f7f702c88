#pragma once
#include "platform/scene/ServiceRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

// How game code reaches the "one per game" pieces: through the running world's services, never
// through process-wide statics, so each world (and each test) has its own set.

// The service of the running world for T, or null.
template <class T>
T* FindService() {
  World* world = World::Current();
  return world ? world->Services().template Find<T>() : nullptr;
}

// The service of the running world for T; when none was provided, the first T among the live
// objects (inactive ones too when asked) becomes it. T is a component or an interface that a
// component implements. Null when there is none.
template <class T>
T* LocateService(bool includeInactive = true) {
  World* world = World::Current();
  if (!world) return nullptr;
  if (T* found = world->Services().template Find<T>()) return found;
  T* found = world->template FindObjectOfType<T>(includeInactive);
  if (!found) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>)
    world->Services().template Provide<T>(found);
  else if (auto* component = dynamic_cast<Component*>(found))
    world->Services().template ProvideComponent<T>(found, *component);
  return found;
}

// A component that is the service for T while it lives: called from its Awake.
template <class T, class C>
void ProvideService(C& component) {
  component.GetWorld().Services().template ProvideComponent<T>(static_cast<T*>(&component), component);
}

}  // namespace drovanel
