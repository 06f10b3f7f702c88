/*
 * Turns a capsule's centre, radius, whole length and axis into a Bullet shape sized by the
 * object's scale. The setters store what they are given unchecked and call ShapeChanged; unusable
 * values are refused later, in BuildShape, which then answers false with the reason.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

void CapsuleCollider::SetCenter(const Vector3& center) {
  _center = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  _radius = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  _height = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int32_t axis) {
  _direction = axis;
  ShapeChanged();
}

bool CapsuleCollider::BuildShape(detail::ShapeBuild& out, const Vector3& scale, std::string& problem) const {
  if (_direction < 0 || _direction > 2) {
    problem = "has an axis other than 0 (X), 1 (Y) or 2 (Z)";
    return false;
  }
  const Vector3 s = glm::abs(scale);
  const int axis = _direction;
  // The cross-section has to stay round, so the larger scale across the axis wins: axis 1 at scale
  // (2, 3, 1) turns radius 0.5 into 1 and height 2 into 6.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float radius = _radius * across;
  const float height = _height * s[axis];
  if (!detail::Finite(_center) || !std::isfinite(_radius) || !std::isfinite(_height) || !(radius > 0)) {
    problem = "has a radius of zero, less, or not a number";
    return false;
  }
  // Bullet wants the length without the caps, here 6 - 2 = 4; zero leaves a ball.
  const float cylinder = std::max(0.f, height - 2 * radius);
  if (axis == 0)
    out.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
  else if (axis == 1)
    out.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
  else
    out.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
  // The signed scale is used here, so mirroring the object mirrors the centre too.
  out.offset.setOrigin(detail::ToBt(_center * scale));
  out.volume = 3.14159265f * radius * radius * (cylinder + 4.f / 3.f * radius);
  return true;
}

void CapsuleCollider::Register(ComponentRegistry& registry) {
  auto type = registry.Register<CapsuleCollider>("CapsuleCollider");
  AddColliderFields(type);
  type.Setter("center", &CapsuleCollider::SetCenter)
      .Setter("radius", &CapsuleCollider::SetRadius)
      .Setter("height", &CapsuleCollider::SetHeight)
      .Setter("direction", &CapsuleCollider::SetDirection);
}

}  // namespace drovanel
