/*
 * Passes settings, velocities and pushes from a scene component to a Bullet body, and reads the
 * body's motion back. While `_proxy` is set the body is in a physics scene and Bullet holds the
 * current velocities; without it the getters answer from the component's own fields. Enabling adds
 * the body; disabling saves its velocities and removes it. Settings are stored before they are
 * passed on, but pushes are not: given without a body, or to a kinematic one, they are dropped.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {
btVector3 Bt(const Vector3& v) { return detail::ToBt(v); }
}  // namespace

Rigidbody::~Rigidbody() {
  if (_proxy) _proxy->scene->RemoveBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(GetWorld()).Scene().AddBody(*this); }

// The velocities are read before the removal, since the getters ask the Bullet body while there is
// one.
void Rigidbody::OnDisable() {
  if (!_proxy) return;
  _velocity = Velocity();
  _angularVelocity = AngularVelocity();
  _proxy->scene->RemoveBody(*this);
}

// Guards vector input: one NaN handed to Bullet would spread through the body's motion. `what`
// names the calling method in the message.
bool Rigidbody::Usable(const Vector3& v, const char* what) const {
  if (detail::Finite(v)) return true;
  detail::LogOnce(_proxy ? _proxy->scene : nullptr,
                  detail::Describe(*this) + ": " + what + " was given a value that is not a finite number; ignored");
  return false;
}

void Rigidbody::Reapply(bool reshape) {
  if (!_proxy) return;
  if (reshape) {
    // Being kinematic or not changes how Bullet holds the body: rebuild it.
    detail::PhysicsScene& scene = *_proxy->scene;
    // Both velocities are read while the old body exists and stored after its removal, so that the
    // fields hold the current motion when AddBody runs.
    const Vector3 v = Velocity(), w = AngularVelocity();
    scene.RemoveBody(*this);
    _velocity = v;
    _angularVelocity = w;
    scene.AddBody(*this);
  } else {
    _proxy->scene->ApplyBodySettings(*_proxy);
  }
}

void Rigidbody::SetMass(float mass) {
  if (!std::isfinite(mass) || !(mass > 0)) {
    detail::LogOnce(_proxy ? _proxy->scene : nullptr,
                    detail::Describe(*this) + ": a mass of zero, less, or not a number was refused");
    return;
  }
  _mass = mass;
  if (_proxy && !_isKinematic) {
    _proxy->scene->ApplyBodySettings(*_proxy);
  }
}

void Rigidbody::SetDrag(float drag) {
  if (!std::isfinite(drag)) return;
  // A negative drag becomes 0, while NaN and infinity leave the old value in place.
  _drag = std::max(0.f, drag);
  Reapply(false);
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!std::isfinite(drag)) return;
  _angularDrag = std::max(0.f, drag);
  Reapply(false);
}

void Rigidbody::SetUseGravity(bool use) {
  _useGravity = use;
  Reapply(false);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Without this check, setting the same value again would take the body out and add it anew.
  if (_isKinematic == kinematic) return;
  _isKinematic = kinematic;
  Reapply(true);
}

Vector3 Rigidbody::Velocity() const { return _proxy ? detail::FromBt(_proxy->body->getLinearVelocity()) : _velocity; }

void Rigidbody::SetVelocity(const Vector3& velocity) {
  if (!Usable(velocity, "SetVelocity")) return;
  _velocity = velocity;
  if (_proxy && !_isKinematic) {
    _proxy->body->setLinearVelocity(Bt(velocity));
    // Bullet does not move a sleeping body, so it has to be woken for the new velocity to show.
    _proxy->body->activate(true);
  }
}

Vector3 Rigidbody::AngularVelocity() const {
  return _proxy ? detail::FromBt(_proxy->body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
  if (!Usable(velocity, "SetAngularVelocity")) return;
  _angularVelocity = velocity;
  if (_proxy && !_isKinematic) {
    _proxy->body->setAngularVelocity(Bt(velocity));
    _proxy->body->activate(true);
  }
}

Vector3 Rigidbody::Position() const { return GetTransform().Position(); }
Quaternion Rigidbody::Rotation() const { return GetTransform().Rotation(); }

Vector3 Rigidbody::WorldCenterOfMass() const {
  if (!_proxy) return Position();
  return detail::FromBt(_proxy->body->getCenterOfMassPosition());
}

// Force and Acceleration gather in Bullet until the step; Impulse and VelocityChange alter the
// velocity at once. Bullet divides by the mass, so the mass-free modes multiply by it first: an
// acceleration of 3 on a mass of 2 is applied as a force of 6 and comes out as 3 again.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!Usable(force, "AddForce") || !_proxy || _isKinematic) return;
  btRigidBody& b = *_proxy->body;
  switch (mode) {
    case ForceMode::Force:
      b.applyCentralForce(Bt(force));
      break;
    case ForceMode::Acceleration:
      b.applyCentralForce(Bt(force * _mass));
      break;
    case ForceMode::Impulse:
      b.applyCentralImpulse(Bt(force));
      break;
    case ForceMode::VelocityChange:
      b.applyCentralImpulse(Bt(force * _mass));
      break;
  }
  b.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!Usable(torque, "AddTorque") || !_proxy || _isKinematic) return;
  btRigidBody& b = *_proxy->body;
  // The mass-free modes scale by the body's inertia, so that the change of spin is as given.
  const btVector3 t = Bt(torque);
  const btVector3 scaled = (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange)
                               ? b.getInvInertiaTensorWorld().inverse() * t
                               : t;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    b.applyTorque(scaled);
  else
    b.applyTorqueImpulse(scaled);
  b.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  if (!Usable(force, "AddForceAtPosition") || !Usable(position, "AddForceAtPosition") || !_proxy || _isKinematic)
    return;
  btRigidBody& b = *_proxy->body;
  // Bullet wants the point relative to the centre of mass, in world axes. With `rel` (1, 0, 0), a
  // force of (0, 0, 10) adds a torque of (0, -10, 0).
  const btVector3 rel = Bt(position) - b.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      b.applyForce(Bt(force), rel);
      break;
    case ForceMode::Acceleration:
      b.applyForce(Bt(force * _mass), rel);
      break;
    case ForceMode::Impulse:
      b.applyImpulse(Bt(force), rel);
      break;
    case ForceMode::VelocityChange:
      b.applyImpulse(Bt(force * _mass), rel);
      break;
  }
  b.activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
      !Usable(position, "AddExplosionForce") || !_proxy || _isKinematic || radius < 0)
    return;
  btVector3 lo, hi;
  _proxy->body->getAabb(lo, hi);
  Bounds box;
  box.SetMinMax(detail::FromBt(lo), detail::FromBt(hi));
  const Vector3 centre = position - Vector3(0, upwardsModifier, 0);
  const Vector3 nearest = box.ClosestPoint(position);
  // Distance and falloff use the real blast position; only the direction uses the lowered centre.
  // At distance 4 with radius 10 the falloff is 0.6, at 10 it is 0, and a radius of 0 gives the
  // full force anywhere.
  const float distance = glm::length(nearest - position);
  if (radius > 0 && distance > radius) return;
  const float falloff = radius > 0 ? 1.f - distance / radius : 1.f;
  Vector3 dir = nearest - centre;
  const float len = glm::length(dir);
  // Dividing by a length near 0 would give no usable direction, so the push then goes straight up.
  dir = len > 1e-6f ? dir / len : Vector3(0, 1, 0);
  AddForceAtPosition(dir * (force * falloff), nearest, mode);
}

// Only the transform is written here; the body follows when the physics picks up moved transforms.
void Rigidbody::MovePosition(const Vector3& position) {
  if (!Usable(position, "MovePosition")) return;
  GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (!detail::Finite(rotation)) return;
  GetTransform().SetRotation(rotation);
}

bool Rigidbody::IsSleeping() const { return _proxy && !_isKinematic && !_proxy->body->isActive(); }

void Rigidbody::Sleep() {
  if (!_proxy || _isKinematic) return;
  _proxy->body->setLinearVelocity(btVector3(0, 0, 0));
  _proxy->body->setAngularVelocity(btVector3(0, 0, 0));
  _proxy->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (_proxy && !_isKinematic) _proxy->body->activate(true);
}

// Values set by name go through the public setters, so the same checks hold: a mass of 0 is
// refused and a drag of -1 becomes 0.
void Rigidbody::Register(ComponentRegistry& registry) {
  registry.Register<Rigidbody>("Rigidbody")
      .Setter("mass", &Rigidbody::SetMass)
      .Setter("drag", &Rigidbody::SetDrag)
      .Setter("angularDrag", &Rigidbody::SetAngularDrag)
      .Setter("useGravity", &Rigidbody::SetUseGravity)
      .Setter("isKinematic", &Rigidbody::SetIsKinematic);
}

}  // namespace drovanel
