#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Collider;
class EntityEventHandler;

// The argument of an entity's ChangeHealth request: a signed change (negative for damage) and
// where and by whom it was dealt.
struct HealthEventData {
  float Delta = 0;
  Ref<EntityEventHandler> Damager;
  Vector3 HitPoint{0.0f};
  Vector3 HitDirection{0.0f};
  float HitImpulse = 0;
  Ref<Collider> AffectedCollider;

  HealthEventData() = default;
  explicit HealthEventData(float delta, Ref<EntityEventHandler> damager = {}, Vector3 hitPoint = Vector3(0.0f),
                           Vector3 hitDirection = Vector3(0.0f), float hitImpulse = 0)
      : Delta(delta), Damager(damager), HitPoint(hitPoint), HitDirection(hitDirection), HitImpulse(hitImpulse) {}
};

}  // namespace drovanel
