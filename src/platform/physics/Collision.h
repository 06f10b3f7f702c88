#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from the collider that receives the call: the point
// lies on the other collider's surface, the normal points away from it, towards this one;
// `separation` is negative while they interpenetrate.
struct ContactPoint {
  Vector3 point{0};
  Vector3 normal{0};
  float separation = 0;
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

// A contact between a rigid body and another collider, as handed to the receivers on either
// object: `collider`, `rigidbody` and `gameObject` are the other side's.
struct Collision {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  Ref<GameObject> gameObject;
  // This side's velocity minus the other side's, at the time of the call.
  Vector3 relativeVelocity{0};
  // The total impulse the contact applied to this side in the last step.
  Vector3 impulse{0};
  std::vector<ContactPoint> contacts;

  Transform* GetTransform() const;
};

// A collider a character controller ran into while moving.
struct ControllerColliderHit {
  Ref<CharacterController> controller;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  // Where the capsule touched the collider, the collider's outward normal there, the direction of
  // the part of the move that touched it, and how far that part had gone until it did.
  Vector3 point{0};
  Vector3 normal{0};
  Vector3 moveDirection{0};
  float moveLength = 0;

  GameObject* GetGameObject() const;
  Transform* GetTransform() const;
};

}  // namespace drovanel
