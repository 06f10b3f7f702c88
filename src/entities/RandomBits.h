#pragma once
#include <cstdint>
#include <functional>

namespace drovanel {

// A uniform 32-bit draw for the player's parts: from `source` when one was given (a seeded
// generator in tests), else from one generator seeded from the device's entropy on first use.
uint32_t RandomBits(const std::function<uint32_t()>& source);

}  // namespace drovanel
