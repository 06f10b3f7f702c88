/*
 * Binds the texture name to the scene-data key "m_Texture", so a scene can set it without any
 * code.
 */
#include "firstperson/SurfaceIdentity.h"

#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

DROVANEL_COMPONENT(SurfaceIdentity);
void SurfaceIdentity::Register(ComponentRegistry& registry) {
  registry.Register<SurfaceIdentity>("SurfaceIdentity").Field("m_Texture", &SurfaceIdentity::m_Texture);
}

}  // namespace drovanel
