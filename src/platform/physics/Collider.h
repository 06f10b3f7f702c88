#pragma once
#include <string>

#include "platform/math/Math.h"
#include "platform/physics/Bounds.h"
#include "platform/scene/Component.h"

namespace drovanel {

class Rigidbody;
template <class T>
class ComponentTypeBuilder;

namespace detail {
struct ShapeBuild;
struct ColliderProxy;
struct PhysicsAccess;
}  // namespace detail

// A collision shape on a scene object. It follows the object's world pose and lossy scale; on
// an object with a Rigidbody it moves with the body, otherwise it is static (moving its object,
// or changing the object's layer, is picked up at the next physics step or at
// Physics::SyncTransforms). A trigger collider stops nothing: it reports what enters and leaves
// it. A collider whose shape is empty or not a number (a size of zero or less, a mesh that does
// not hold together) takes no part in physics; that is reported once.
class Collider : public Component {
 public:
  ~Collider() override;

  bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);
  // The rigid body this collider moves with: an enabled Rigidbody on the same object, or null.
  Rigidbody* AttachedRigidbody() const;
  // Whether the collider is in the physics world now (enabled on an active object, with a shape).
  bool InPhysicsWorld() const { return _proxy != nullptr; }
  // The world box around the shape as the physics world holds it; a zero box at the object's
  // position when the collider is not in the world.
  Bounds GetBounds() const;

  template <class T>
  static void AddColliderFields(ComponentTypeBuilder<T>& type) {
    type.template Setter<bool>("isTrigger", &Collider::SetIsTrigger);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Describes the shape at the object's lossy scale. Answers false, with `problem` saying why,
  // when there is no usable shape.
  virtual bool BuildShape(detail::ShapeBuild& out, const Vector3& lossyScale, std::string& problem) const = 0;
  // Subclasses call this after a field that shapes the collider changed.
  void ShapeChanged();
  detail::ColliderProxy* Proxy() const { return _proxy; }

 private:
  friend struct detail::PhysicsAccess;
  detail::ColliderProxy* _proxy = nullptr;
  bool _isTrigger = false;
  bool _wantsWorld = false;  // between OnEnable and OnDisable
};

}  // namespace drovanel
