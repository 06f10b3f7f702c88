#pragma once
#include <cstdint>

#include "platform/physics/Collider.h"

namespace drovanel {

class ComponentRegistry;

// Which sides of a character controller touched something during a move.
enum class CollisionFlags : int32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) { return (flags & flag) != CollisionFlags::None; }

// An upright capsule moved by its owner, not by the simulation. Move slides it along what it
// runs into, climbs steps up to `stepOffset` high and slopes up to `slopeLimit` degrees, keeps
// `skinWidth` of room around it, and tells the components of its object about every collider it
// touched (IPhysicsReceiver::OnControllerColliderHit). It is a collider too: ray casts and rigid
// bodies see it, and it sets off triggers.
class CharacterController : public Collider {
 public:
  // Moves by `motion` (world metres), answering where it touched.
  CollisionFlags Move(const Vector3& motion);
  // Whether the last move touched ground below.
  bool IsGrounded() const { return HasFlag(_flags, CollisionFlags::Below); }
  CollisionFlags GetCollisionFlags() const { return _flags; }
  // Distance actually moved by the last move over the frame time.
  const Vector3& Velocity() const { return _velocity; }

  const Vector3& Center() const { return _center; }
  void SetCenter(const Vector3& center);
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  // The whole height, caps included (at least two radii).
  float Height() const { return _height; }
  void SetHeight(float height);
  float SlopeLimit() const { return _slopeLimit; }
  void SetSlopeLimit(float degrees);
  float StepOffset() const { return _stepOffset; }
  void SetStepOffset(float offset);
  float SkinWidth() const { return _skinWidth; }
  void SetSkinWidth(float width);
  // Moves shorter than this are not made.
  float MinMoveDistance() const { return _minMoveDistance; }
  void SetMinMoveDistance(float distance);

  static void Register(ComponentRegistry& registry);

 protected:
  bool BuildShape(detail::ShapeBuild& out, const Vector3& lossyScale, std::string& problem) const override;

 private:
  friend struct detail::PhysicsAccess;
  Vector3 _center{0};
  float _radius = 0.5f;
  float _height = 2;
  float _slopeLimit = 45;
  float _stepOffset = 0.3f;
  float _skinWidth = 0.08f;
  float _minMoveDistance = 0.001f;
  CollisionFlags _flags = CollisionFlags::None;
  Vector3 _velocity{0};
  // How far above the capsule's bottom it last touched the ground (more on a slope or a rim).
  float _groundRise = 0;
};

}  // namespace drovanel
