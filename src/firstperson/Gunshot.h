#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class EntityEventHandler;

// The notice of a shot: where it was fired and by whom. Creatures hear the latest one.
struct Gunshot {
  Vector3 Position{0.0f};
  Ref<EntityEventHandler> EntityThatShot;

  bool operator==(const Gunshot&) const = default;
};

}  // namespace drovanel
