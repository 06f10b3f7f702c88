/*
 * Hands out one shared generator per world, created at the first request unless seeded earlier, so
 * successive draws continue a single sequence.
 */
#include "core/RandomBits.h"

#include "platform/math/Random.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {

// The generator as a service of the world.
struct GameRandomSource {
  Random random;
};

}  // namespace

Random& GameRandom() {
  World* world = World::Current();
  if (!world) {
    // Seeded once, at the first call without a world, then kept for the process.
    static Random outsideWorlds = Random::FromEntropy();
    return outsideWorlds;
  }
  if (GameRandomSource* source = world->Services().Find<GameRandomSource>()) return source->random;
  return world->Services().Emplace<GameRandomSource>(GameRandomSource{Random::FromEntropy()}).random;
}

void SeedGameRandom(World& world, uint64_t seed) {
  world.Services().Emplace<GameRandomSource>(GameRandomSource{Random(seed)});
}

uint32_t RandomBits(const std::function<uint32_t()>& source) {
  // An empty function counts as no source.
  if (source) return source();
  return GameRandom().Next();
}

}  // namespace drovanel
