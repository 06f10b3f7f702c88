#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

namespace detail {
struct BodyProxy;
struct PhysicsAccess;
}  // namespace detail

// How a push is applied: a force over the next physics step (Force: newtons; Acceleration:
// ignores the mass), or at once (Impulse: newton-seconds; VelocityChange: ignores the mass).
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Puts its object under the physics simulation: the colliders on the same object become the
// body's shape, gravity and contacts move it, and each physics step writes its pose back to the
// transform (moving the transform by hand places the body there). A kinematic body is not
// simulated: it follows its transform and pushes simulated bodies out of its way.
class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  float Mass() const { return _mass; }
  // A mass of zero, less, or not a number is refused (reported once).
  void SetMass(float mass);
  float Drag() const { return _drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool use);
  bool IsKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool kinematic);

  // World velocity (metres per second) and angular velocity (radians per second).
  Vector3 Velocity() const;
  void SetVelocity(const Vector3& velocity);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(const Vector3& velocity);
  // The body's pose (its object's pivot).
  Vector3 Position() const;
  Quaternion Rotation() const;
  // Centre of mass in world space (the middle of the body's colliders).
  Vector3 WorldCenterOfMass() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // A push at a world point: it also turns the body when the point is off its centre of mass.
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  // A blast at `position`: bodies within `radius` (any distance when 0) are pushed away from it,
  // less the farther their nearest point is, at that point. `upwardsModifier` lowers the blast
  // centre to lift the bodies.
  void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  // Moves the body to a pose at the next step: a kinematic body sweeps there, pushing others.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct detail::PhysicsAccess;
  bool Usable(const Vector3& v, const char* what) const;

  void Reapply(bool reshape);

  detail::BodyProxy* _proxy = nullptr;
  float _mass = 1;
  float _drag = 0;
  float _angularDrag = 0.05f;
  bool _useGravity = true;
  bool _isKinematic = false;
  // Kept while the body is not in the physics world.
  Vector3 _velocity{0};
  Vector3 _angularVelocity{0};
};

}  // namespace drovanel
