/*
 * Passes one registry to each graphics component class in turn, and each class adds its own entry
 * to it. A new component class needs its own call here to be registered along with the others.
 */
#include "platform/graphics/GraphicsComponents.h"

#include "platform/graphics/Camera.h"
#include "platform/graphics/CameraShaker.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/Terrain.h"

namespace drovanel {
void RegisterGraphicsComponents(ComponentRegistry& registry) {
  MeshFilter::Register(registry);
  MeshRenderer::Register(registry);
  Camera::Register(registry);
  Light::Register(registry);
  RenderSettings::Register(registry);
  Terrain::Register(registry);
  CameraShaker::Register(registry);
  ParticleEmitter::Register(registry);
}
}  // namespace drovanel
