#pragma once
#include <cstdint>

#include "platform/physics/Collider.h"

namespace drovanel {

class ComponentRegistry;

// A capsule along one of the object's axes (`direction` 0 = X, 1 = Y, 2 = Z): `height` is the
// whole length, caps included; a height below two radii makes a ball.
class CapsuleCollider : public Collider {
 public:
  const Vector3& Center() const { return _center; }
  void SetCenter(const Vector3& center);
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  float Height() const { return _height; }
  void SetHeight(float height);
  int32_t Direction() const { return _direction; }
  void SetDirection(int32_t axis);

  static void Register(ComponentRegistry& registry);

 protected:
  bool BuildShape(detail::ShapeBuild& out, const Vector3& lossyScale, std::string& problem) const override;

 private:
  Vector3 _center{0};
  float _radius = 0.5f;
  float _height = 2;
  int32_t _direction = 1;
};

}  // namespace drovanel
