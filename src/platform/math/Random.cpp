/*
 * Draws random numbers by stepping a PCG32 generator whose whole state is two integers in the
 * object. Each draw loads the pair, advances it once and stores it back; without the store the
 * next draw would repeat. Bounded and fractional draws rest on that same step, so calling them in
 * another order changes what a seed yields.
 */
#include "platform/math/Random.h"

#include <cstring>
#include <pcg_random.hpp>
#include <random>

namespace drovanel {
namespace {

// pcg32 is a plain state and increment; it is rebuilt from them for every draw, so the class
// stays a pair of numbers in its header.
static_assert(sizeof(pcg32) == 2 * sizeof(uint64_t), "pcg32 is expected to be a state and an increment");

pcg32 Load(uint64_t state, uint64_t increment) {
  pcg32 generator;
  uint64_t words[2] = {state, increment};
  std::memcpy(static_cast<void*>(&generator), words, sizeof(words));
  return generator;
}

void Store(const pcg32& generator, uint64_t& state, uint64_t& increment) {
  uint64_t words[2];
  std::memcpy(words, static_cast<const void*>(&generator), sizeof(words));
  state = words[0];
  increment = words[1];
}

}  // namespace

Random::Random(uint64_t seed) {
  pcg32 generator(seed);
  Store(generator, _state, _increment);
}

Random Random::FromEntropy() {
  pcg32 generator{pcg_extras::seed_seq_from<std::random_device>()};
  Random random;
  Store(generator, random._state, random._increment);
  return random;
}

uint32_t Random::Next() {
  pcg32 generator = Load(_state, _increment);
  const uint32_t value = static_cast<uint32_t>(generator());
  Store(generator, _state, _increment);
  return value;
}

uint32_t Random::Below(uint32_t bound) {
  if (bound == 0) return 0;
  // This is 2^32 mod bound. For bound 6 it is 4, so draws 0 to 3 are rejected and the 4294967292
  // left divide evenly by 6.
  const uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    const uint32_t r = Next();
    if (r >= threshold) return r % bound;
  }
}

int32_t Random::Range(int32_t lower, int32_t upper) {
  if (upper <= lower) return lower;
  // Subtracting in 64 bits keeps a range wider than INT32_MAX from overflowing.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(upper) - lower);
  return static_cast<int32_t>(static_cast<int64_t>(lower) + Below(span));
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, still below 1.
float Random::Unit() { return static_cast<float>(Next() >> 8) * (1.f / 16777216.f); }

}  // namespace drovanel
