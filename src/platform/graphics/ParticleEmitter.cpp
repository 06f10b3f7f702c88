#include "platform/graphics/ParticleEmitter.h"

#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

void ParticleEmitter::Register(ComponentRegistry& registry) {
  registry.Register<ParticleEmitter>("ParticleEmitter");
}

void ParticleEmitter::Play() {}
void ParticleEmitter::Stop() {}
void ParticleEmitter::Emit(int) {}

}  // namespace drovanel
