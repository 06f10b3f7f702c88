#pragma once
#include "platform/physics/Collider.h"

namespace drovanel {

class ComponentRegistry;

// A ball: `center` in the object's space and `radius`, scaled by the object's largest scale.
class SphereCollider : public Collider {
 public:
  const Vector3& Center() const { return _center; }
  void SetCenter(const Vector3& center);
  float Radius() const { return _radius; }
  void SetRadius(float radius);

  static void Register(ComponentRegistry& registry);

 protected:
  bool BuildShape(detail::ShapeBuild& out, const Vector3& lossyScale, std::string& problem) const override;

 private:
  Vector3 _center{0};
  float _radius = 0.5f;
};

}  // namespace drovanel
