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
  GetTransform().SetEulerAngles(GetTransform().EulerAngles() + _rotation * dt);
}

}  // namespace drovanel
