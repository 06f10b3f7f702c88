#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Turns its object by `_rotation` degrees per second about the world's x, y and z axes,
// independent of the frame rate.
class Rotator : public Component {
  DROVANEL_COMPONENT_CLASS(Rotator, Component)
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  void Update() override;

 private:
  Vector3 _rotation{0, 0, 0};
};

}  // namespace drovanel
