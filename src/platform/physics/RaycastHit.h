#pragma once
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger volumes: as the physics world's setting (on unless changed),
// never, or always.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// A half-line: an origin and a direction (queries normalise it).
struct Ray {
  Vector3 origin{0};
  Vector3 direction{0, 0, 1};

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// What a ray or sphere cast met first.
struct RaycastHit {
  // Where the surface was touched, its outward normal there, and how far the ray (or the centre
  // of the sphere) travelled to get there.
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;
  Ref<Collider> collider;
  // The rigid body the collider moves with; empty for a static collider.
  Ref<Rigidbody> rigidbody;
  // For a triangle-mesh collider, the index of the triangle hit (its corners are entries 3t,
  // 3t + 1 and 3t + 2 of the mesh's triangle list); -1 for every other shape.
  int32_t triangleIndex = -1;

  // The transform of the hit collider's object; null when nothing is recorded.
  Transform* GetTransform() const;
};

}  // namespace drovanel
