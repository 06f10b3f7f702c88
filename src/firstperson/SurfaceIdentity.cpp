#include "firstperson/SurfaceIdentity.h"

#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

void SurfaceIdentity::Register(ComponentRegistry& registry) {
  registry.Register<SurfaceIdentity>("SurfaceIdentity").Field("m_Texture", &SurfaceIdentity::m_Texture);
}

}  // namespace drovanel
