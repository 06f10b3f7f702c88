/*
 * Draws from the caller's source if it holds a function, otherwise from one shared, lazily built
 * generator.
 */
#include "entities/RandomBits.h"

#include <pcg_random.hpp>
#include <random>

namespace drovanel {

uint32_t RandomBits(const std::function<uint32_t()>& source) {
  if (source) return source();
  static pcg32 generator{pcg_extras::seed_seq_from<std::random_device>()};
  return static_cast<uint32_t>(generator());
}

}  // namespace drovanel
