#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

void BoxCollider::SetCenter(const Vector3& center) {
  _center = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
  _size = size;
  ShapeChanged();
}

bool BoxCollider::BuildShape(detail::ShapeBuild& out, const Vector3& scale, std::string& problem) const {
  const Vector3 size = _size * glm::abs(scale);
  if (!detail::Finite(_size) || !detail::Finite(_center) || !(size.x > 0 && size.y > 0 && size.z > 0)) {
    problem = "has a size of zero, less, or not a number";
    return false;
  }
  const Vector3 half = size * 0.5f;
  auto box = std::make_unique<btBoxShape>(detail::ToBt(half));
  // Sweeps and contacts see a box's edges rounded by its margin: keep it small (but never wider
  // than the box).
  box->setMargin(std::min(0.01f, 0.5f * std::min({half.x, half.y, half.z})));
  out.shape = std::move(box);
  out.offset.setOrigin(detail::ToBt(_center * scale));
  out.volume = size.x * size.y * size.z;
  return true;
}

void BoxCollider::Register(ComponentRegistry& registry) {
  auto type = registry.Register<BoxCollider>("BoxCollider");
  AddColliderFields(type);
  type.Setter("center", &BoxCollider::SetCenter).Setter("size", &BoxCollider::SetSize);
}

}  // namespace drovanel
