#pragma once
#include "core/hub/Attempt.h"
#include "entities/HealthData.h"
#include "entities/HealthEventData.h"
#include "core/hub/Message.h"
#include "core/hub/Value.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

// The event hub of an entity (the player, a creature, a destructible resource): the named
// channels through which its parts publish state and ask for changes. It holds no logic; every
// channel exists from construction, before any behaviour wakes.
class EntityEventHandler : public Component {
 public:
  EntityEventHandler() = default;
  ~EntityEventHandler() override;

  // Current and maximum health.
  HealthData Health;
  // Change health by a signed amount; the entity's vitals decide.
  Attempt<HealthEventData> ChangeHealth;
  BoolValue IsGrounded{true};
  Value<Vector3> Velocity{Vector3(0.0f)};
  // Landed, with the landing speed.
  Message<float> Land;
  Message<> Death;
  // Came back to life: true at the respawn point having lost what it carried, false on the spot.
  Message<bool> Respawn;
};

}  // namespace drovanel
