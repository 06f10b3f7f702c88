#include "meta/Rotator.h"

#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace drovanel {

DROVANEL_COMPONENT(Rotator);
void Rotator::Register(ComponentRegistry& registry) {
  registry.Register<Rotator>("Rotator").Field("_rotation", &Rotator::_rotation);
}

void Rotator::Update() {
  const float dt = GetWorld().GetClock().DeltaTime();
  // The frame's turn is applied to the world rotation as it stands rather than by adding Euler
  // angles read back from it: read back, the yaw is folded into -90..90 degrees, and a spin
  // about the vertical axis would stop at a quarter turn.
  const Quaternion step(glm::radians(_rotation * dt));
  GetTransform().SetRotation(glm::normalize(step * GetTransform().Rotation()));
}

}  // namespace drovanel
