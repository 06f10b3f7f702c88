/*
 * Makes a Bullet sphere from a centre and a radius, reporting each change of either through
 * ShapeChanged.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

void SphereCollider::SetCenter(const Vector3& center) {
  _center = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  _radius = radius;
  ShapeChanged();
}

// A sphere can't be stretched, so the largest absolute scale is used, while the centre keeps the
// signs: radius 0.5 and centre (0, 1, 0) at scale (1, -3, 2) give radius 1.5 and offset (0, -3,
// 0). A scale of all zeros is refused.
bool SphereCollider::BuildShape(detail::ShapeBuild& out, const Vector3& scale, std::string& problem) const {
  const Vector3 s = glm::abs(scale);
  const float radius = _radius * std::max({s.x, s.y, s.z});
  if (!detail::Finite(_center) || !std::isfinite(_radius) || !(radius > 0)) {
    problem = "has a radius of zero, less, or not a number";
    return false;
  }
  out.shape = std::make_unique<btSphereShape>(radius);
  out.offset.setOrigin(detail::ToBt(_center * scale));
  out.volume = 4.f / 3.f * 3.14159265f * radius * radius * radius;
  return true;
}

void SphereCollider::Register(ComponentRegistry& registry) {
  auto type = registry.Register<SphereCollider>("SphereCollider");
  AddColliderFields(type);
  type.Setter("center", &SphereCollider::SetCenter).Setter("radius", &SphereCollider::SetRadius);
}

}  // namespace drovanel
