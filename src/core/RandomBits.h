#pragma once
#include <cstdint>
#include <functional>

namespace drovanel {

class Random;
class World;

// The game's random source: one generator per world (a service of the world), seeded from the
// device's entropy unless SeedGameRandom gave it a seed; outside any world, one for the process.
Random& GameRandom();
// Seeds `world`'s generator, so a headless run is repeatable for a seed.
void SeedGameRandom(World& world, uint64_t seed);

// A uniform 32-bit draw for the game's parts: from `source` when one was given (a seeded
// generator in tests), else from GameRandom().
uint32_t RandomBits(const std::function<uint32_t()>& source);

}  // namespace drovanel
