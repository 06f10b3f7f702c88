#pragma once
#include "game/GameComponents.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel::bench {

// Every component of the game, registered once per benchmark program.
inline ComponentRegistry& GameRegistry() {
  static ComponentRegistry registry = [] {
    ComponentRegistry r;
    (void)RegisterGameComponents(r);
    return r;
  }();
  return registry;
}

}  // namespace drovanel::bench
