/*
 * Keeps a collider's place in the physics scene in step with its component: enabling adds it,
 * disabling or destroying removes it, and a changed shape or trigger setting removes and adds it
 * again. The proxy stands for being in the scene, while _wantsWorld only records being enabled.
 * The hit and collision structs' lookups live here too.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace drovanel {

Collider::~Collider() {
  if (_proxy) _proxy->scene->RemoveCollider(*this);
  // Uses Find and allows for null, since there may be no physics world to clean up.
  if (PhysicsWorld* physics = PhysicsWorld::Find(GetWorld())) physics->Scene().ForgetIgnored(Id());
}

void Collider::OnEnable() {
  _wantsWorld = true;
  PhysicsWorld::Of(GetWorld()).Scene().AddCollider(*this);
}

void Collider::OnDisable() {
  _wantsWorld = false;
  if (_proxy) _proxy->scene->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (_isTrigger == trigger) return;
  _isTrigger = trigger;
  ShapeChanged();
}

// Tests _wantsWorld, not the proxy, so a collider left out for an unusable shape is tried again
// once its fields change.
void Collider::ShapeChanged() {
  if (!_wantsWorld) return;
  detail::PhysicsScene& scene = PhysicsWorld::Of(GetWorld()).Scene();
  scene.RemoveCollider(*this);
  scene.AddCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const { return _proxy && _proxy->body ? _proxy->body->rigidbody : nullptr; }

Bounds Collider::GetBounds() const {
  if (!_proxy) return Bounds(GetTransform().Position(), Vector3(0));
  btVector3 lo, hi;
  _proxy->build.shape->getAabb(_proxy->scene->ShapeWorldTransform(*_proxy), lo, hi);
  Bounds b;
  b.SetMinMax(detail::FromBt(lo), detail::FromBt(hi));
  return b;
}

// Answers null when the collider reference no longer resolves.
Transform* RaycastHit::GetTransform() const {
  Collider* c = collider.Get();
  return c ? &c->GetTransform() : nullptr;
}

Transform* Collision::GetTransform() const {
  GameObject* go = gameObject.Get();
  return go ? &go->GetTransform() : nullptr;
}

GameObject* ControllerColliderHit::GetGameObject() const {
  Collider* c = collider.Get();
  return c ? &c->Object() : nullptr;
}

Transform* ControllerColliderHit::GetTransform() const {
  GameObject* go = GetGameObject();
  return go ? &go->GetTransform() : nullptr;
}

}  // namespace drovanel
