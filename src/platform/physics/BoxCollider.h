#pragma once
#include "platform/physics/Collider.h"

namespace drovanel {

class ComponentRegistry;

// A box: `center` and `size` in the object's space (scaled with the object).
class BoxCollider : public Collider {
 public:
  const Vector3& Center() const { return _center; }
  void SetCenter(const Vector3& center);
  const Vector3& Size() const { return _size; }
  void SetSize(const Vector3& size);

  static void Register(ComponentRegistry& registry);

 protected:
  bool BuildShape(detail::ShapeBuild& out, const Vector3& lossyScale, std::string& problem) const override;

 private:
  Vector3 _center{0};
  Vector3 _size{1};
};

}  // namespace drovanel
