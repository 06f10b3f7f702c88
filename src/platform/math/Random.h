#pragma once
#include <cstdint>

namespace drovanel {

// The engine's random number generator (PCG32, the same sequence on every platform for a seed).
// Distributions are our own, because the standard library's differ between implementations and
// would break seeded tests and generated content.
class Random {
 public:
  explicit Random(uint64_t seed);
  // Seeded from the device's entropy.
  static Random FromEntropy();

  // A uniform 32-bit draw.
  uint32_t Next();
  // A number in [0, bound), every one equally likely (bound > 0); draws that would favour the
  // low results are drawn again.
  uint32_t Below(uint32_t bound);
  // A number in [lower, upper), or `lower` when the range is empty.
  int32_t Range(int32_t lower, int32_t upper);
  // A number in [0, 1).
  float Unit();
  // A number in [lower, upper).
  float Uniform(float lower, float upper) { return lower + (upper - lower) * Unit(); }

 private:
  Random() = default;
  // The generator's state, kept here so that no library header reaches the game's code.
  uint64_t _state = 0;
  uint64_t _increment = 0;
};

}  // namespace drovanel
