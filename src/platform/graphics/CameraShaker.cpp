#include "platform/graphics/CameraShaker.h"

#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

void CameraShaker::Register(ComponentRegistry& registry) { registry.Register<CameraShaker>("CameraShaker"); }

void CameraShaker::AddShake(const CameraShakeInstance&) {}

}  // namespace drovanel
