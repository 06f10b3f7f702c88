#pragma once
#include "platform/graphics/CameraShake.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Plays camera shakes on its object: each added shake offsets the object's local position and
// rotation while it lasts, summed over the shakes running.
class CameraShaker : public Component {
 public:
  static void Register(ComponentRegistry& registry);
  void AddShake(const CameraShakeInstance& shake);
};

}  // namespace drovanel
