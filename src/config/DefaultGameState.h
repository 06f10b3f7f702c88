#pragma once
#include <cstdint>

#include "config/GameStateDto.h"

namespace drovanel {

// Seed of the ranged pack counts in the shipped document; keep it, so regenerating the document
// changes nothing unless the tables did.
inline constexpr uint64_t DEFAULT_GAMESTATE_SEED = 20240611;

// The default configuration document, built from the game's tables of default values. Counts
// given as a range (lower included, upper excluded) are drawn per entry from a pcg32 seeded
// with `seed`.
GameStateDto BuildDefaultGameState(uint64_t seed);

}  // namespace drovanel
